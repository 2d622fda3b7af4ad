#pragma once
// The game on the runner: the one application object, started on the backend a host
// made, with the ways in both hosts share: open design mode or a level on top of the
// first scene, the end of the run, and the services closed when the runner goes.
//
//   GameRunner game(engine::Backend::createHeadless(720, 1280));
//   game.runner().setFixedSteps(true);
//   if (!game.start()) return 1;
//   game.openLevel(1, 0);
//   while (...) game.runner().frame(now);
//   game.finish();
#include <memory>

#include "Runner.h"

namespace engine {
class Backend;
}
class DralApp;

class GameRunner {
public:
    explicit GameRunner(std::unique_ptr<engine::Backend> backend);
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    Runner& runner() { return *m_runner; }
    // Null before start().
    DralApp* app() { return m_app.get(); }

    // The application's start, then a step of no time so the first frame drawn and the
    // first input meet the first scene. False (with log lines) when there is no backend
    // or the start failed.
    bool start();
    // The same start a part a call (DralApp::startNextPart), for a host that gives its
    // thread back between parts; the step of no time follows the last part.
    enum class StartProgress { More, Done, Failed };
    StartProgress startNextPart();
    // Design mode, through the main menu's design handler.
    void openDesign();
    // The game page of that level over whatever runs; a log line when there is none.
    void openLevel(int catid, int index);
    // The end of the run: what is only in memory is written.
    void finish();

private:
    std::unique_ptr<Runner> m_runner;
    std::unique_ptr<DralApp> m_app;
};
