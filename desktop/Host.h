#pragma once
// The desktop host: makes the surface (a window, or an offscreen one when headless) and
// plays the game on it through the shared runner (host/GameRunner.h), with what only the
// desktop has: the command line, SDL's window, the quit signals, and the loop's pace.
//
// In a window the runner turns the real time between frames into fixed steps and keeps
// the loop's pace (the display's vsync, or a wait to the next step that input cuts
// short). Headless, every frame is one step of 1/60 s of game time and no
// clock is read, so the same script gives the same frames. A script, when given, feeds
// input lines and takes screenshots and dumps instead of (or on top of) the window's
// events.
#include <memory>

#include "HostOptions.h"
#include "host/HostScript.h"

class GameRunner;

class Host {
public:
    explicit Host(const HostOptions& options);
    ~Host();
    // The process exit code.
    int run();

    // SIGTERM and SIGINT end the run cleanly (the application told, its data written,
    // exit code 0) rather than where they strike. main installs this first of all.
    static void installQuitSignals();

private:
    bool setUp();
    // Plug-in folders and the configuration file, before the application starts.
    void setUpServices();
    void fixToday();
    void makeScreenshotDir();
    // One pass of the loop: a frame, then the wait for the next.
    void pass();
    double now() const;
    bool quitting();

    HostOptions m_options;
    HostScript m_script;
    std::unique_ptr<GameRunner> m_game;
    bool m_quit = false;
};
