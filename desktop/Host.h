#pragma once
// The desktop host: makes the surface (a window, or an offscreen one when headless),
// hands the director its view and backend, starts the one application object and
// runs the loop: events, director steps, draw, present. A frame in which the tree did
// not change (the director is not dirty) is neither drawn nor presented; a window is
// still redrawn once a second.
//
// In a window the real time since the last frame becomes fixed steps of the
// director's frame interval (at most a few at once after a stall, see
// engine/FixedStepClock.h), and the loop keeps its pace by the display's vsync, or by
// sleeping until the next step is due where there is none. Headless, every frame is
// one step of 1/60 s of game time and no clock is read, so the same script gives the
// same frames. A script, when given, feeds input lines and takes screenshots and
// dumps instead of (or on top of) the window's events.
#include <memory>
#include <string>

#include "HostOptions.h"
#include "HostScript.h"
#include "engine/FixedStepClock.h"

namespace engine {
class Backend;
class View;
struct InputEvent;
}  // namespace engine
class DralApp;

class Host {
public:
    explicit Host(const HostOptions& options);
    ~Host();
    // The process exit code.
    int run();

private:
    bool setUp();
    void openExtraScenes();
    void frame();
    int stepsThisFrame();
    void dispatch(const engine::InputEvent& event);
    bool execute(const ScriptCommand& command);
    // Plug-in folders and the configuration file, before the application starts.
    void setUpServices();
    // ads ... and share TEXT lines.
    bool executeService(const ScriptCommand& command);
    void draw();
    bool needsFrame();
    void pace(bool presented);
    bool vsyncHolds();
    void tearDown();
    bool quitting();
    static void installQuitSignals();

    HostOptions m_options;
    HostScript m_script;
    std::unique_ptr<engine::Backend> m_backend;
    std::unique_ptr<engine::View> m_view;
    std::unique_ptr<DralApp> m_app;
    bool m_quit = false;
    bool m_drawn = false;
    int m_framesSinceDraw = 0;  // host frames since the last draw  // a frame is on the surface
    // Window mode: real time into steps; the last frame's time in seconds, < 0 when
    // the loop starts or returns from a pause (then the frame takes one step).
    engine::FixedStepClock m_clock;
    double m_lastFrameAt = -1;
    double m_lastElapsed = 0;  // real seconds between the last two frames
    bool m_vsync = false;      // present() is believed to wait for the display
    int m_fastFrames = 0;      // frames in a row that came too fast for that
};
