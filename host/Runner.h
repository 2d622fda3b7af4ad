#pragma once
// The runner every host drives the game through: the desktop window, headless runs, the
// browser, the tests' fixtures and the benchmarks. It binds one backend (its surface,
// renderer, image loader and text rasterizer) to the theatre behind one view, hands the
// backend's input events to the game, and turns real time into fixed theatre steps.
// What is left to a host is where the backend comes from, who reads the clock, and how
// the loop waits between frames.
//
// Input: touches go to the view; Escape gives up the focused edit box's keyboard, or is
// the back key; typed text, Return and Backspace go to the focused edit box; the menu key
// to the keypad handlers; background and foreground to the application object (each
// once: a second background before the foreground changes nothing); a window closed asks
// the host to quit.
//
// Time: in a live loop the real seconds between frames become steps of the theatre's
// frame interval (engine/FixedStepClock.h: at most five at once, a longer stall is
// dropped). With fixed steps (headless, tests) every frame is one step of 1/60 s and no
// clock is read, so the same input gives the same frames.
//
// A frame in which the tree did not change is neither drawn nor presented; a window is
// still redrawn once a second, in case whatever covered it left a mark.
//
// Pace (a blocking loop's wait between frames, the desktop's), one way only (FramePacer):
// where presenting waits for a display that names its refresh rate, the present is the
// pace; otherwise the present's wait is turned off and the loop waits until the next step
// is due or input comes, whichever is first, so a touch is drawn at once rather than at
// the next step. The choice is made at the first pace(), so a host that never blocks (the
// browser's) leaves the renderer as it is.
#include <memory>
#include <optional>

#include "FramePacer.h"
#include "engine/FixedStepClock.h"

namespace engine {
class Application;
class Backend;
class View;
struct InputEvent;
}  // namespace engine

class Runner {
public:
    // Binds backend to the theatre; a null backend leaves nothing bound (ready() false).
    explicit Runner(std::unique_ptr<engine::Backend> backend);
    // The sound closes first (its device opener joined), then scenes and textures go
    // while the backend that made them is still there.
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    bool ready() const { return m_backend != nullptr; }
    engine::Backend& backend() { return *m_backend; }
    engine::View& view() { return *m_view; }
    // Where background and foreground go; not owned, null for none.
    void setApplication(engine::Application* app) { m_app = app; }

    // Every frame one step of 1/60 s, whatever the clock says (headless runs and tests).
    void setFixedSteps(bool fixed) { m_fixedSteps = fixed; }
    bool fixedSteps() const { return m_fixedSteps; }

    void dispatch(const engine::InputEvent& event);
    // The backend's pending events, in order.
    void dispatchPending();

    // One pass of a loop at nowSeconds (any monotonic clock; ignored with fixed steps):
    // pending input, the steps the elapsed time asks for, and a frame drawn and presented
    // when the tree changed. True when a frame was presented.
    bool frame(double nowSeconds);
    // Draws the current scene into the backend (not presented).
    void draw();
    // Forgets the time since the last frame, as after a pause.
    void resetClock();
    // After frame(), in a blocking loop: waits for the next frame (nothing headless).
    void pace(bool presented);

    // Game time taken so far, in steps; a pass while drawing is stopped counts one step,
    // so a loop that waits an interval a pass keeps time in the background too.
    long long ticks() const { return m_ticks; }
    double untilNextStep() const { return m_clock.untilNextStep(); }
    double interval() const { return m_clock.interval(); }
    // The window was closed: the loop should end.
    bool quitRequested() const { return m_quit; }
    // Whether the loop keeps its pace by the present's wait for the display (else, and
    // before the first pace(), by waiting for the next step).
    bool pacedByPresent() const { return m_pacer && m_pacer->pacedByPresent(); }
    // Whether any frame is on the surface yet.
    bool drawn() const { return m_drawn; }

private:
    int stepsFor(double nowSeconds);
    bool needsFrame();
    void startPacing();
    void stopPresentWaiting(const char* why);
    void enterBackground();
    void enterForeground();

    std::unique_ptr<engine::Backend> m_backend;
    std::unique_ptr<engine::View> m_view;
    engine::Application* m_app = nullptr;  // not owned
    engine::FixedStepClock m_clock;
    bool m_fixedSteps = false;
    double m_lastFrameAt = -1;  // seconds; < 0 at the start and after a pause
    double m_lastElapsed = 0;
    long long m_ticks = 0;
    int m_framesSinceDraw = 0;
    bool m_drawn = false;
    bool m_inBackground = false;
    bool m_quit = false;
    std::optional<FramePacer> m_pacer;  // from the first pace()
};
