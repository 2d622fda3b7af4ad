// The scroll view (clipping, offsets, its own dragging) and the push button (touch
// bounds with margins, keeping, highlight, events), on the headless renderer.
#include <gtest/gtest.h>

#include "engine/PushButton.h"
#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "support/HeadlessGame.h"

using namespace engine;

namespace {

// The window is read top-down and the scene bottom-up, so a scene y is flipped through wy() before
// it is handed to a touch or pixel call. The button tests skip this: they use 568 both as scene
// and as window y, which names the same point only on a surface 1136 high, where 1136 - 568 = 568.
class WidgetTest : public HeadlessGame {
protected:
    GameConfig config() const override { return GameConfig::engineOnly(); }
    // Window y (top-down) of a scene y.
    float wy(float sceneY) const { return height() - sceneY; }
};

// --- scroll view -----------------------------------------------------------------------

// A 200×200 window at (100, 100) over a 600-wide strip: red, green, blue thirds.
ScrollView* stripView()
{
    auto* view = ScrollView::create(Size(200, 200));
    view->setPosition(100, 100);
    const Rgba colors[3] = {Rgba(255, 0, 0, 255), Rgba(0, 255, 0, 255), Rgba(0, 0, 255, 255)};
    for (int i = 0; i < 3; ++i) {
        auto* part = ColorLayer::create(colors[i], 200, 200);
        part->setPosition(200 * i, 0);
        view->getContainer()->addChild(part);
    }
    // The content is 400 wider than the window, so horizontal offsets run from 0 down to 200 - 600
    // = -400.
    view->resizeContent(Size(600, 200));
    return view;
}

TEST_F(WidgetTest, ScrollViewDrawsOnlyInsideItsWindow)
{
    Scene* scene = Scene::create();
    ScrollView* view = stripView();
    scene->addChild(view);
    runScene(scene);
    EXPECT_EQ(pixelAt(150, wy(150)).r, 255);  // inside: the red third
    // Window x 350 would be content x 250, in the green third, so without clipping this would read
    // 255.
    EXPECT_EQ(pixelAt(350, wy(150)).g, 0);    // right of the window: green is clipped
    EXPECT_EQ(pixelAt(50, wy(150)).r, 0);

    // The offset is where the content's left edge sits relative to the window: at -200, pixel 150
    // shows content x 50 + 200 = 250, which is green.
    view->setScrollOffset(Vec2(-200, 0));
    Rgba inside = pixelAt(150, wy(150));
    EXPECT_EQ(inside.g, 255);
    EXPECT_EQ(inside.r, 0);
    EXPECT_EQ(pixelAt(50, wy(150)).r, 0);  // the red third, now left of the window
    EXPECT_EQ(pixelAt(350, wy(150)).b, 0);
    // resizeContent() changes the container only; the visible window keeps the size it was created
    // with.
    EXPECT_EQ(view->getSize(), Size(200, 200));
    EXPECT_EQ(view->getContainer()->getSize(), Size(600, 200));
}

TEST_F(WidgetTest, TimedOffsetMovesLinearlyAndADirectSetStopsIt)
{
    Scene* scene = Scene::create();
    ScrollView* view = stripView();
    scene->addChild(view);
    runScene(scene);
    view->scrollTo(Vec2(-400, 0), 1.0f);
    EXPECT_TRUE(view->isScrolling());
    // A quarter of the one-second move to -400 gives -100, which an eased move would miss.
    advance(0.25f);
    EXPECT_NEAR(view->getScrollOffset().x, -100, 0.01);
    advance(0.25f);
    EXPECT_NEAR(view->getScrollOffset().x, -200, 0.01);
    view->setScrollOffset(Vec2(-50, 0));  // the last call wins
    // A full second would have carried the old move to -400, so staying at -50 proves that it was
    // stopped and not just overridden for one step.
    advance(1.0f);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_FLOAT_EQ(view->getScrollOffset().x, -50);

    view->setScrollOffset(Vec2(-300, 0), true);  // a short animated move
    advance(0.5f);
    EXPECT_FLOAT_EQ(view->getScrollOffset().x, -300);
}

TEST_F(WidgetTest, ScrollViewDragsAlongItsDirectionWithinTheContent)
{
    Scene* scene = Scene::create();
    ScrollView* view = stripView();
    view->setDirection(ScrollView::Direction::Horizontal);
    scene->addChild(view);
    runScene(scene);
    drag(250, wy(200), 150, wy(230), 5);  // left 100, up 30
    EXPECT_EQ(view->getScrollOffset(), Vec2(-100, 0));
    // Unclamped, the 500 pixels would lead from -100 to -600. The finger ends far outside the
    // window, yet the drag still counts because it began inside.
    drag(250, wy(200), -250, wy(200), 10);  // far left: stops at the content's end
    EXPECT_EQ(view->getScrollOffset(), Vec2(-400, 0));
    // If the view took this touch, its 270 pixels to the right would pull the offset back from
    // -400 to -130.
    drag(20, wy(200), 290, wy(200), 5);  // begins outside the window: not ours
    EXPECT_EQ(view->getScrollOffset(), Vec2(-400, 0));

    view->setTakesTouches(false);
    // This drag starts inside the window and would move the offset to -260, so only the
    // switched-off touches can explain an unchanged value.
    drag(150, wy(200), 290, wy(200), 5);
    EXPECT_EQ(view->getScrollOffset(), Vec2(-400, 0));
}

// --- push button -----------------------------------------------------------------------

// Records every touch that reaches the multi-touch handlers below the buttons.
class TouchRecorder : public Layer {
public:
    static TouchRecorder* create()
    {
        auto* r = new TouchRecorder();
        if (!adoptOrDelete(r, r->init()))
            return nullptr;
        r->setTakesTouches(true);
        return r;
    }
    // Adds one per call, whatever the number of touches in the vector; the tests here use one
    // finger at a time.
    void onTouchesDown(const std::vector<Touch*>&) override { ++began; }
    int began = 0;
};

struct ButtonWorld {
    PushButton* button;
    TouchRecorder* below;
    std::vector<ButtonEvent> events;
};

class PushButtonTest : public WidgetTest {
protected:
    // Must run first in each test: the pointers in w have no value before it, and title is
    // measured here. The recorder lies under the button, so it hears just the touches the button
    // lets through.
    void build()
    {
        Scene* scene = Scene::create();
        w.below = TouchRecorder::create();
        scene->addChild(w.below);
        w.button = PushButton::create("12", "fonts/Piximisa.ttf", 70);
        w.button->setTitleColor(Rgb(216, 15, 162), ButtonState::Normal);
        w.button->setTitleColor(Rgb(255, 255, 255), ButtonState::Highlighted);
        w.button->setPosition(320, 568);
        auto all = ButtonEvent::Down | ButtonEvent::MoveInside | ButtonEvent::MoveOutside | ButtonEvent::MoveIn |
                   ButtonEvent::MoveOut | ButtonEvent::Tap | ButtonEvent::UpOutside | ButtonEvent::Cancel;
        // Bound to all eight events, so the exact lists compared in the tests also prove that no
        // other event was raised. The button serves as its own target, the same one
        // removeHandler() is given in the last test.
        w.button->addHandler(
            w.button, [this](RefCounted*, ButtonEvent e) { w.events.push_back(e); }, all);
        scene->addChild(w.button);
        runScene(scene);
        title = w.button->getTitleLabel()->getSize();
    }
    ButtonWorld w;
    Size title;
};

TEST_F(PushButtonTest, MarginsWidenTheTouchBounds)
{
    build();
    ASSERT_GT(title.width, 0);
    EXPECT_EQ(w.button->getSize(), Size(title.width + 24, title.height + 12));
    // Window y grows downwards, so the title's upper edge is the centre minus half the height.
    const float right = 320 + title.width / 2, top = 568 - title.height / 2;  // window pixels
    // The button is 24 wider and 12 higher than its title, half of it on each side. The probes
    // straddle those edges: 10 and 14 around the 12, 5 and 8 around the 6.
    struct Probe {
        float x, y;
        bool claimed;
    } probes[] = {
        {320, 568, true},         {right + 10, 568, true},  // inside the 12-point side margin
        {right + 14, 568, false}, {320, top - 5, true},     // inside the 6-point top margin
        {320, top - 8, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        w.events.clear();
        int before = w.below->began;
        tap(p.x, p.y);
        EXPECT_EQ(!w.events.empty(), p.claimed);
        // A claimed touch is kept; any other goes on to the handlers below.
        EXPECT_EQ(w.below->began - before, p.claimed ? 0 : 1);
    }
}

TEST_F(PushButtonTest, TapRaisesDownThenUpInside)
{
    build();
    tap(320, 568);
    EXPECT_EQ(w.events, (std::vector<ButtonEvent>{ButtonEvent::Down, ButtonEvent::Tap}));
}

TEST_F(PushButtonTest, HighlightFollowsTheFingerAndReleaseOutsideDoesNotFire)
{
    build();
    touchDown(320, 568);
    EXPECT_TRUE(w.button->isHighlighted());
    EXPECT_EQ(w.button->getTitleLabel()->getColor(), Rgb(255, 255, 255));
    touchMove(320, 400);  // off the button
    EXPECT_FALSE(w.button->isHighlighted());
    EXPECT_EQ(w.button->getTitleLabel()->getColor(), Rgb(216, 15, 162));
    // Coming back raises MoveIn alone; the list below has no MoveInside for this step.
    touchMove(322, 568);  // back on
    EXPECT_TRUE(w.button->isHighlighted());
    touchMove(320, 300);
    touchUp(320, 300);
    EXPECT_EQ(w.events, (std::vector<ButtonEvent>{ButtonEvent::Down, ButtonEvent::MoveOut, ButtonEvent::MoveIn,
                                                  ButtonEvent::MoveOut, ButtonEvent::UpOutside}));
    // The button keeps its claim for the whole touch, even while the finger is away from it.
    EXPECT_EQ(w.below->began, 0);
}

TEST_F(PushButtonTest, HiddenOrDisabledButtonsClaimNothing)
{
    build();
    w.button->setVisible(false);
    tap(320, 568);
    // Shown again before it is disabled, so that the second tap tests the disabled state alone.
    w.button->setVisible(true);
    w.button->setEnabled(false);
    tap(320, 568);
    EXPECT_TRUE(w.events.empty());
    EXPECT_EQ(w.below->began, 2);
    w.button->setEnabled(true);
    tap(320, 568);
    // Down and Tap: neither state leaves anything behind that blocks a later touch.
    EXPECT_EQ(w.events.size(), 2u);
}

TEST_F(PushButtonTest, CancelledTouchUnhighlightsAndTheNextTapWorks)
{
    build();
    touchDown(320, 568);
    touchCancel(320, 568);
    EXPECT_FALSE(w.button->isHighlighted());
    EXPECT_EQ(w.events.back(), ButtonEvent::Cancel);
    // Emptied so that back() can only be an event of the new tap.
    w.events.clear();
    tap(320, 568);
    EXPECT_EQ(w.events.back(), ButtonEvent::Tap);
}

TEST_F(PushButtonTest, UnboundTargetHearsNothing)
{
    build();
    // Removes the binding for Tap only; the same handler still hears Down.
    w.button->removeHandler(w.button, ButtonEvent::Tap);
    tap(320, 568);
    EXPECT_EQ(w.events, std::vector<ButtonEvent>{ButtonEvent::Down});
}

}  // namespace
