// SDL events as the window backend turns them into the engine's input events: mouse
// and fingers into touches, Escape and the Back key into the back key, minimise and
// restore into background and foreground. Runs on SDL's offscreen video driver.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "engine/Backend.h"

using engine::InputEvent;
using engine::InputEventType;

namespace {

// The helpers push hand-made events into SDL's queue, and drain() has the backend turn the queue
// into engine events. A test pushes a whole sequence and then compares the drained list, so events
// that should be ignored show up as a wrong count.
class SdlInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL picks its video driver when video is initialised, so this has to come before the
        // window is created. The last argument, 0, keeps a driver that is already set in the
        // environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        m_backend = engine::Backend::createWindow(200, 300, "input test");
        ASSERT_TRUE(m_backend) << SDL_GetError();
        // The mouse, key and window events made below carry this id, as real ones for this window
        // would.
        m_windowId = SDL_GetWindowID(static_cast<SDL_Window*>(m_backend->nativeWindow()));
        // Creating a window can queue events of its own; they are thrown away here so that a test
        // sees only what it pushed.
        drain();
    }
    void TearDown() override { m_backend.reset(); }

    std::vector<InputEvent> drain()
    {
        std::vector<InputEvent> out;
        SDL_PumpEvents();
        m_backend->pollEvents(out);
        return out;
    }
    // SDL copies the event into its queue, so a local one is enough. It returns 1 when the event
    // was queued, 0 when a filter dropped it and a negative number on an error.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // which names the mouse the event comes from. SDL_TOUCH_MOUSEID there marks a mouse event that
    // SDL has made from a finger.
    void mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = m_windowId;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    void mouseMotion(int x, int y, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = m_windowId;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels like the
    // mouse.
    void finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    void key(SDL_Keycode sym, SDL_Scancode code, Uint8 repeat = 0)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = m_windowId;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        push(e);
    }
    void window(SDL_WindowEventID what)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = m_windowId;
        e.window.event = what;
        push(e);
    }

    std::unique_ptr<engine::Backend> m_backend;
    Uint32 m_windowId = 0;
};

::testing::AssertionResult is(const InputEvent& e, InputEventType type, int id, float x, float y)
{
    // Finger positions are multiplied up from fractions, so they are compared with a tolerance of
    // a hundredth of a pixel and not for equality.
    if (e.type == type && e.id == id && std::abs(e.x - x) < 0.01f && std::abs(e.y - y) < 0.01f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got type " << int(e.type) << " id " << e.id << " at " << e.x << ", "
                                         << e.y;
}

}  // namespace

TEST_F(SdlInput, TheLeftMouseButtonDrivesTouchZero)
{
    mouseMotion(5, 5);  // hovering is no touch
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT);
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    mouseMotion(30, 40);
    mouseMotion(31, 41, SDL_TOUCH_MOUSEID);  // SDL's copy of a finger: the finger counts, not this
    mouseButton(SDL_MOUSEBUTTONUP, 50, 60);
    mouseMotion(70, 80);                     // after release: no touch
    mouseButton(SDL_MOUSEBUTTONUP, 50, 60);  // a second release is not a second end
    std::vector<InputEvent> events = drain();
    // Eight events go in and three come out: the hover, the right button, the finger's copy, the
    // motion after release and the second release leave nothing.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(is(events[0], InputEventType::TouchDown, 0, 10, 20));
    EXPECT_TRUE(is(events[1], InputEventType::TouchMove, 0, 30, 40));
    EXPECT_TRUE(is(events[2], InputEventType::TouchUp, 0, 50, 60));
}

TEST_F(SdlInput, FingersBecomeTouchesInWindowPixels)
{
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f);
    finger(SDL_FINGERMOTION, 77, 0.75f, 0.5f);
    finger(SDL_FINGERUP, 77, 0.75f, 0.5f);
    finger(SDL_FINGERMOTION, 99, 0.2f, 0.2f);  // never went down: ignored
    finger(SDL_FINGERUP, 78, 0.1f, 0.1f);
    std::vector<InputEvent> events = drain();
    ASSERT_EQ(events.size(), 5u);
    // The ids are read from the result, since the backend chooses them; what counts is that they
    // differ and that each finger keeps its own until it is lifted.
    int first = events[0].id, second = events[1].id;
    EXPECT_NE(first, 0) << "finger ids never clash with the mouse";
    EXPECT_NE(first, second);
    // The window is 200 by 300, so 0.5 of the width is 100 and 0.25 of the height is 75.
    EXPECT_TRUE(is(events[0], InputEventType::TouchDown, first, 100, 75));
    EXPECT_TRUE(is(events[1], InputEventType::TouchDown, second, 20, 30));
    EXPECT_TRUE(is(events[2], InputEventType::TouchMove, first, 150, 150));
    EXPECT_TRUE(is(events[3], InputEventType::TouchUp, first, 150, 150));
    EXPECT_TRUE(is(events[4], InputEventType::TouchUp, second, 20, 30));
}

TEST_F(SdlInput, KeysWindowStatesAndQuit)
{
    key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1);  // auto-repeat is not a second press
    key(SDLK_AC_BACK, SDL_SCANCODE_AC_BACK);
    key(SDLK_MENU, SDL_SCANCODE_MENU);
    key(SDLK_a, SDL_SCANCODE_A);
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_MINIMIZED);  // already in the background
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_RESTORED);  // a restore of a shown window changes nothing
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    std::vector<InputEvent> events = drain();
    // Ten events leave six. Escape and the Back key both give KeyBack, while the auto-repeat, the
    // letter key and the second minimise and restore give nothing.
    const InputEventType expected[] = {InputEventType::KeyBack,    InputEventType::KeyBack,    InputEventType::KeyMenu,
                                       InputEventType::Background, InputEventType::Foreground, InputEventType::Quit};
    // A fatal check, because the loop below uses the same index for both lists and a longer result
    // would read past the end of expected.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i].type, expected[i]) << i;
}

TEST(SdlHeadless, HasNoEventsAndRefusesBadSizes)
{
    auto backend = engine::Backend::createHeadless(16, 16);
    ASSERT_TRUE(backend);
    std::vector<InputEvent> events;
    backend->pollEvents(events);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(backend->isHeadless());
    // A width or height of zero or less gives a null backend, which the caller has to test for
    // before using it.
    EXPECT_FALSE(engine::Backend::createHeadless(0, 100));
    EXPECT_FALSE(engine::Backend::createHeadless(100, -1));
}
