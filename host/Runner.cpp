#include "Runner.h"

#include <vector>

#include "engine/Application.h"
#include "engine/AudioPlayer.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/TextBox.h"
#include "engine/KeyRouter.h"
#include "engine/View.h"
#include "engine/platform/Log.h"

namespace {

const float kFixedStep = 1.0f / 60;
const int kWindowRefreshFrames = 60;
const int kFastFramesBeforeSleeping = 10;

engine::Director* director()
{
    return engine::Director::shared();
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
    m_vsync = m_backend->presentWaitsForVsync();
    m_view = std::make_unique<engine::View>(engine::Size(float(m_backend->width()), float(m_backend->height())));
    director()->setView(m_view.get());
    director()->setImageLoader(m_backend->imageLoader());
    director()->setTextRasterizer(m_backend->textRasterizer());
}

Runner::~Runner()
{
    if (!m_backend)
        return;
    // The sound before the backend: shutting it down joins the thread that opens the
    // audio device, which works in SDL while the backend's end does too.
    engine::AudioPlayer::shared()->shutdown();
    director()->reset();
    director()->setImageLoader(nullptr);
    director()->setTextRasterizer(nullptr);
    director()->setView(nullptr);
}

void Runner::dispatch(const engine::InputEvent& event)
{
    using engine::InputEventType;
    if (m_view->handleTouchEvent(event))
        return;
    switch (event.type) {
        case InputEventType::TouchBegan:
        case InputEventType::TouchMoved:
        case InputEventType::TouchEnded:
        case InputEventType::TouchCancelled:
            break;  // the view took them above
        case InputEventType::KeyBack:
            if (focusedBox())
                focusedBox()->endEditing();
            else if (!director()->hasEnded())
                director()->getKeyRouter()->dispatchKey(engine::Key::Back);
            break;
        case InputEventType::KeyMenu:
            director()->getKeyRouter()->dispatchKey(engine::Key::Menu);
            break;
        case InputEventType::TextInput:
            if (focusedBox())
                focusedBox()->typeText(event.text);
            break;
        case InputEventType::KeyReturn:
            if (focusedBox())
                focusedBox()->returnKey();
            break;
        case InputEventType::KeyBackspace:
            if (focusedBox())
                focusedBox()->deleteBackward();
            break;
        case InputEventType::Background:
            enterBackground();
            break;
        case InputEventType::Foreground:
            enterForeground();
            break;
        case InputEventType::Quit:
            m_quit = true;
            break;
    }
}

void Runner::enterBackground()
{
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
    m_lastFrameAt = -1;
    m_clock.reset();
}

int Runner::stepsFor(double nowSeconds)
{
    if (m_fixedSteps)
        return 1;
    m_clock.setInterval(director()->getFrameInterval());
    m_lastElapsed = m_lastFrameAt < 0 ? m_clock.interval() : nowSeconds - m_lastFrameAt;
    m_lastFrameAt = nowSeconds;
    return m_clock.advance(m_lastElapsed);
}

bool Runner::needsFrame()
{
    ++m_framesSinceDraw;
    if (!m_drawn || director()->isDirty())
        return true;
    return !m_backend->isHeadless() && m_framesSinceDraw >= kWindowRefreshFrames;
}

void Runner::draw()
{
    director()->drawScene(m_backend->renderer());
    m_drawn = true;
    m_framesSinceDraw = 0;
}

bool Runner::frame(double nowSeconds)
{
    dispatchPending();
    if (!director()->isDrawing() || director()->hasEnded()) {
        // Time spent stopped (in the background) is not caught up on return.
        resetClock();
        ++m_ticks;
        return false;
    }
    const int steps = stepsFor(nowSeconds);
    const float dt = m_fixedSteps ? kFixedStep : float(m_clock.interval());
    for (int i = 0; i < steps && !director()->hasEnded(); ++i) {
        director()->step(dt);
        ++m_ticks;
    }
    if (director()->hasEnded() || !needsFrame())
        return false;
    draw();
    m_backend->present();
    return true;
}

void Runner::pace(bool presented)
{
    if (m_backend->isHeadless())
        return;
    if (presented && m_vsync && vsyncHolds())
        return;
    m_backend->waitForInput(m_clock.untilNextStep());
}

bool Runner::vsyncHolds()
{
    const bool fast = m_lastElapsed < m_clock.interval() / 2;
    m_fastFrames = fast ? m_fastFrames + 1 : 0;
    if (m_fastFrames < kFastFramesBeforeSleeping)
        return true;
    m_vsync = false;
    engine::log("onestroke: presenting does not wait for the display; pacing by the frame interval");
    return false;
}
