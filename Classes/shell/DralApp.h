#pragma once
// The game's application object: brings the services up in their fixed order at
// start, shows the main menu, and pauses and resumes drawing, background music and
// the analytics session when the application goes to the background and returns.
#include "engine/Application.h"

namespace engine {
class View;
}

class DralApp : public engine::Application {
public:
    // view: the drawing surface the host made (attached to the theatre at start);
    // null keeps whatever view the theatre already has.
    explicit DralApp(engine::View* view = nullptr);
    ~DralApp() override;

    // The whole start at once: startNextPart until none is left.
    bool onStart() override;
    // The same start, in the same order, a part a call, for a host that gives its thread
    // back between parts (the browser, where one long task holds every tap and paint):
    // the plug-ins; the database; the level data; the session, the seed, the theatre
    // and the main menu. True while a part is left.
    bool startNextPart();
    void onBackground() override;
    void onForeground() override;
    // Writes the settings and any pass the database refused earlier.
    void onQuit() override;

    // Design mode, through the main menu's design handler; false when the main menu is
    // not the current scene (before the start's first step, or under another page).
    bool openDesign();
    // Pushes the game page of that level; false when there is no such level.
    bool openLevel(int catid, int index);
    // Hands the ad classes their lookup into the build's configuration (start does it;
    // so do tests that make the ad classes without a start).
    static void configureAds();

private:
    engine::View* m_view;  // the host's, not owned
    int m_startPartsDone = 0;
};
