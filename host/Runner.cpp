/*
 * Drives the shared theatre from a backend. One frame() call dispatches the pending input, turns
 * the given time into steps of game time, runs them, and draws and presents only when needed.
 * pace() then takes that result and waits for the next step unless the present already held the
 * loop; it uses the clock and elapsed time left by stepsFor(). Without a backend the constructor
 * sets nothing up, and frame() and pace() must not be called, as they use the backend unchecked.
 */
#include "Runner.h"

#include <vector>

#include "engine/Application.h"
#include "engine/AudioPlayer.h"
#include "engine/Backend.h"
#include "engine/Theatre.h"
#include "engine/TextBox.h"
#include "engine/KeyRouter.h"
#include "engine/View.h"
#include "engine/platform/Log.h"

namespace {

const float kFixedStep = 1.0f / 60;
// Counted in needsFrame() calls without a drawing, not in seconds: at 60 calls a second, one
// redraw a second.
const int kWindowRefreshFrames = 60;

engine::Theatre* theatre()
{
    return engine::Theatre::shared();
}

engine::TextBox* focusedBox()
{
    return engine::TextBox::focused();
}

}  // namespace

Runner::Runner(std::unique_ptr<engine::Backend> backend) : m_backend(std::move(backend))
{
    if (!m_backend)
        return;
    m_view = std::make_unique<engine::View>(engine::Size(float(m_backend->width()), float(m_backend->height())));
    theatre()->setView(m_view.get());
    theatre()->setImageLoader(m_backend->imageLoader());
    theatre()->setTextRasterizer(m_backend->textRasterizer());
}

Runner::~Runner()
{
    if (!m_backend)
        return;
    // The sound before the backend: shutting it down joins the thread that opens the
    // audio device, which works in SDL while the backend's end does too.
    engine::AudioPlayer::shared()->shutdown();
    // The theatre is shared and outlives this runner, so its pointers to the view and to the
    // backend's parts are cleared before those objects are destroyed.
    theatre()->reset();
    theatre()->setImageLoader(nullptr);
    theatre()->setTextRasterizer(nullptr);
    theatre()->setView(nullptr);
}

void Runner::dispatch(const engine::InputEvent& event)
{
    using engine::InputEventType;
    // An event the view handles goes no further.
    if (m_view->handleTouchEvent(event))
        return;
    switch (event.type) {
        case InputEventType::TouchDown:
        case InputEventType::TouchMove:
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel:
            break;  // the view took them above
        case InputEventType::KeyBack:
            // A focused text box takes Back first and only its editing ends; the router gets the
            // key when no box has focus and the theatre has not ended.
            if (focusedBox())
                focusedBox()->endEditing();
            else if (!theatre()->hasEnded())
                theatre()->getKeyRouter()->dispatchKey(engine::Key::Back);
            break;
        case InputEventType::KeyMenu:
            theatre()->getKeyRouter()->dispatchKey(engine::Key::Menu);
            break;
        case InputEventType::TextInput:
            if (focusedBox())
                focusedBox()->typeText(event.text);
            break;
        case InputEventType::KeyReturn:
            if (focusedBox())
                focusedBox()->pressReturn();
            break;
        case InputEventType::KeyBackspace:
            if (focusedBox())
                focusedBox()->deleteLastCharacter();
            break;
        case InputEventType::Background:
            enterBackground();
            break;
        case InputEventType::Foreground:
            enterForeground();
            break;
        case InputEventType::Quit:
            // Only noted here; the remaining events of the same batch are still dispatched.
            m_quit = true;
            break;
    }
}

void Runner::enterBackground()
{
    // A repeated Background event is ignored, so the application hears of each trip away once.
    if (m_inBackground)
        return;
    m_inBackground = true;
    if (m_app)
        m_app->onBackground();
}

void Runner::enterForeground()
{
    if (!m_inBackground)
        return;
    m_inBackground = false;
    resetClock();  // the time away is no game time
    if (m_app)
        m_app->onForeground();
}

void Runner::dispatchPending()
{
    std::vector<engine::InputEvent> events;
    m_backend->pollEvents(events);
    for (const engine::InputEvent& event : events)
        dispatch(event);
}

void Runner::resetClock()
{
    // A negative time means no earlier frame, which stepsFor() counts as one interval.
    m_lastFrameAt = -1;
    m_clock.reset();
}

int Runner::stepsFor(double nowSeconds)
{
    // One step a call whatever the time, so a run does not depend on the real clock; m_lastElapsed
    // is left as it was.
    if (m_fixedSteps)
        return 1;
    m_clock.setInterval(theatre()->getFrameInterval());
    // With the last frame at 10.00 s and now at 10.05 s, the clock gets 0.05 s.
    m_lastElapsed = m_lastFrameAt < 0 ? m_clock.interval() : nowSeconds - m_lastFrameAt;
    m_lastFrameAt = nowSeconds;
    return m_clock.advance(m_lastElapsed);
}

bool Runner::needsFrame()
{
    ++m_framesSinceDraw;
    if (!m_drawn || theatre()->isDirty())
        return true;
    // A headless backend draws only the first frame and changed scenes; a window is also redrawn
    // now and then with nothing changed.
    return !m_backend->isHeadless() && m_framesSinceDraw >= kWindowRefreshFrames;
}

void Runner::draw()
{
    theatre()->drawScene(m_backend->renderer());
    m_drawn = true;
    m_framesSinceDraw = 0;
}

bool Runner::frame(double nowSeconds)
{
    // Input comes before the steps, so a touch acts in this very frame, and before the check
    // below, since an event may stop the theatre.
    dispatchPending();
    if (!theatre()->isDrawing() || theatre()->hasEnded()) {
        // Time spent stopped (in the background) is not caught up on return.
        resetClock();
        // A stopped pass counts as one tick, though no game time passes.
        ++m_ticks;
        return false;
    }
    const int steps = stepsFor(nowSeconds);
    const float dt = m_fixedSteps ? kFixedStep : float(m_clock.interval());
    // A step may end the theatre, so this is asked before each one and the steps left over are
    // skipped.
    for (int i = 0; i < steps && !theatre()->hasEnded(); ++i) {
        theatre()->step(dt);
        ++m_ticks;
    }
    if (theatre()->hasEnded() || !needsFrame())
        return false;
    draw();
    m_backend->present();
    return true;
}

void Runner::pace(bool presented)
{
    if (m_backend->isHeadless())
        return;
    // Made once, on the first call with a window, so that the pacer keeps its count of fast frames
    // between passes.
    if (!m_pacer)
        startPacing();
    const FramePacer::Decision decision = m_pacer->afterPass(presented, m_lastElapsed);
    // The decision is already made, so this pass still waits below even if vsync turns out to stay
    // on.
    if (decision.stopPresentWaiting)
        stopPresentWaiting("presenting does not wait for the display");
    if (decision.wait)
        m_backend->waitForInput(m_clock.untilNextStep());
}

void Runner::startPacing()
{
    const bool waits = m_backend->presentWaitsForVsync();
    const int refresh = m_backend->displayRefreshRate();
    m_pacer.emplace(waits, refresh);
    if (m_pacer->pacedByPresent())
        engine::log("onestroke: frames paced by the present, which waits for the display (%d Hz)", refresh);
    else if (waits)
        stopPresentWaiting("the display names no refresh rate");
    else
        engine::log("onestroke: the present does not wait for the display; frames paced by the frame interval");
}

// The present stops being the pace: its wait goes, so that only the wait for the next
// step is left.
void Runner::stopPresentWaiting(const char* why)
{
    if (m_backend->setPresentWaits(false)) {
        engine::log("onestroke: %s; vsync off, frames paced by the frame interval", why);
        return;
    }
    // Without this the loop would sleep to the next step and then wait again in the present.
    m_pacer->keepPresentPace();
    engine::log("onestroke: %s, but vsync cannot be turned off; frames paced by the present", why);
}
