#pragma once
// The browser host: the same game on a canvas, through the runner both hosts share
// (host/GameRunner.h). The page (web/index.html) sizes the canvas to 9:16 at the device's
// pixel ratio and mounts the data folder from IndexedDB before main runs; this host makes
// the backend at that size, starts the game and hands the browser one frame function
// (emscripten_set_main_loop). Each animation frame the runner turns the real time since
// the last one into the same fixed steps as the desktop. There is no blocking loop and no
// thread: the start reads the level data before it makes the main menu, as on the desktop.
//
// The page calls in for what SDL does not bring: the browser's back button, the tab
// being hidden or shown, a new canvas size, and (for tests) the current scene's dump.
#include <memory>
#include <string>

class GameRunner;

class WebHost {
public:
    static WebHost* instance();
    ~WebHost();

    // Makes the surface and starts the game; false (with log lines) when it cannot.
    bool start(int width, int height);
    void frame(double nowMs);

    void back();
    void setHidden(bool hidden);
    void resize(int width, int height);
    // The current scene's node tree as JSON text (the desktop dump's format).
    std::string dump() const;

private:
    WebHost() = default;
    void reportEnd();

    std::unique_ptr<GameRunner> m_game;
    bool m_firstFrameShown = false;
    bool m_endReported = false;
};
