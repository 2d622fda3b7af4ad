#pragma once
// The browser host: the same game on a canvas, through the runner both hosts share
// (host/GameRunner.h). The page (web/index.html) sizes the canvas to 9:16 at the device's
// pixel ratio and mounts the data folder from IndexedDB before main runs; in the tasks
// after main this host makes the backend at that size, then starts the game a part a
// task, in the start's order (the page's thread is never held for the whole start, so
// a tap or a paint waits one part at most), and hands the browser one frame function
// (emscripten_set_main_loop). Each animation frame the runner turns the real time since
// the last one into the same fixed steps as the desktop. There is no blocking loop and no
// thread: the start reads the level data before it makes the main menu, as on the desktop.
//
// The page calls in for what SDL does not bring: the browser's back button, the tab
// being hidden or shown, a new canvas size, and (for tests) the current scene's dump.
#include <memory>
#include <string>

#include "host/GameRunner.h"

class WebHost {
public:
    static WebHost* instance();
    ~WebHost();

    // Makes the surface; false (with log lines) when it cannot.
    bool open(int width, int height);
    // The next part of the game's start on it, in the start's order, to the main menu;
    // Failed (with log lines) when it cannot start. Until Done the page's calls in do
    // nothing.
    GameRunner::StartProgress startNextPart();
    void frame(double nowMs);

    void back();
    void setHidden(bool hidden);
    void resize(int width, int height);
    // The current scene's node tree as JSON text (the desktop dump's format).
    std::string dump() const;

private:
    WebHost() = default;
    void reportEnd();

    bool started() const;

    std::unique_ptr<GameRunner> m_game;
    bool m_started = false;
    bool m_firstFrameShown = false;
    bool m_endReported = false;
};
