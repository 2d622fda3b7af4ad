// The paged view's snapping rules and the page dots, driven by real touches through
// the dispatcher on a headless 640-wide window.
#include <gtest/gtest.h>

#include "engine/Theatre.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "select/GVPageView.h"
#include "select/QZPageIndicator.h"
#include "support/HeadlessGame.h"

using namespace engine;

namespace {

constexpr float kPageW = 640, kPageH = 400;
constexpr float kRowY = 568;  // window y (top-down) through the middle of the strip

class PageViewTest : public HeadlessGame {
protected:
    GameConfig config() const override { return GameConfig::engineOnly(); }

    GVPageView* makeView(int pages)
    {
        Scene* scene = Scene::create();
        GVPageView* view = GVPageView::create(Size(kPageW, kPageH));
        for (int i = 0; i < pages; ++i) {
            view->addPage(ColorLayer::create(Rgba(40 * i, 80, 160, 255), kPageW, kPageH));
        }
        view->setPosition(0, height() - kRowY);
        Node* target = Node::create();
        scene->addChild(target);
        view->setTarget(target, [this](GVPageView* v) { notices.push_back(v->getCurrentPage()); });
        scene->addChild(view);
        runScene(scene);
        return view;
    }

    float offsetX(GVPageView* view) { return view->getScrollView()->getScrollOffset().x; }

    // Drags by dx along the strip's middle and lifts, then lets the slide finish.
    void swipe(float dx)
    {
        float fromX = dx < 0 ? 630 : 10;
        drag(fromX, kRowY, fromX + dx, kRowY, 8);
        advance(0.5f);
    }

    std::vector<int> notices;  // current page at each change notice
};

struct SwipeCase {
    int startPage;
    float dx;  // net finger travel; negative = to the left
    int endPage;
    bool notified;
};

TEST_F(PageViewTest, NetTravelDecidesThePage)
{
    const SwipeCase cases[] = {
        {0, -52.0f, 1, true},                                                 // 52 / 640 > 0.08
        {0, -51.9f, 0, false},                                                // truncated to 51: 0.0797
        {1, 52.0f, 0, true},    {1, 51.9f, 1, false}, {0, 300.0f, 0, false},  // no page before the first
        {4, -300.0f, 4, false},                                               // none after the last
        {2, -600.0f, 3, true},                                                // one page per swipe however far
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.startPage) + " dx " + std::to_string(c.dx));
        notices.clear();
        GVPageView* view = makeView(5);
        view->setSelectedPage(c.startPage);
        swipe(c.dx);
        EXPECT_EQ(view->getCurrentPage(), c.endPage);
        EXPECT_FLOAT_EQ(offsetX(view), -kPageW * c.endPage);
        EXPECT_EQ(notices.size(), c.notified ? 1u : 0u);
    }
}

TEST_F(PageViewTest, OnlyTheNetDistanceCounts)
{
    GVPageView* view = makeView(3);
    touchDown(400, kRowY);
    for (float x = 380; x >= 60; x -= 20)
        touchMove(x, kRowY);  // far to the left...
    for (float x = 80; x <= 380; x += 20)
        touchMove(x, kRowY);  // ...and nearly back
    touchUp(390, kRowY);
    advance(0.5f);
    EXPECT_EQ(view->getCurrentPage(), 0);
    EXPECT_FLOAT_EQ(offsetX(view), 0);
    EXPECT_TRUE(notices.empty());
}

TEST_F(PageViewTest, NoticeComesWhenTheSlideStartsAndTheSlideIsTimed)
{
    GVPageView* view = makeView(3);
    drag(400, kRowY, 300, kRowY, 4);
    ASSERT_EQ(notices, std::vector<int>{1});
    EXPECT_GT(offsetX(view), -kPageW);  // still on its way
    advance(0.18f);
    EXPECT_NEAR(offsetX(view), -kPageW / 2 - 50, 12);  // linear from -100 to -640
    advance(0.2f);
    EXPECT_FLOAT_EQ(offsetX(view), -kPageW);
    EXPECT_TRUE(logContains("sn xxxx content offset:-640.00 xxxx"));
}

TEST_F(PageViewTest, DragPastTheFirstPageStopsAtAQuarterPage)
{
    GVPageView* view = makeView(3);
    touchDown(100, kRowY);
    for (float x = 110; x <= 400; x += 10)
        touchMove(x, kRowY);  // +300
    // The bound is 0.24 × 640 = 153.6: the last step inside it was +150.
    EXPECT_FLOAT_EQ(offsetX(view), 150);
    touchMove(200, kRowY);  // back to +100: the content follows again
    EXPECT_FLOAT_EQ(offsetX(view), 100);
    touchUp(200, kRowY);
    advance(0.5f);
    EXPECT_FLOAT_EQ(offsetX(view), 0);
    EXPECT_TRUE(notices.empty());
}

TEST_F(PageViewTest, DragPastTheLastPageShowsUpToOnePointTwoFourPages)
{
    // The far bound counts the page count, not the last page: with 2 pages the row
    // may go to -(2 + 0.24) × 640 = -1433.6.
    GVPageView* view = makeView(2);
    view->setSelectedPage(1);
    touchDown(620, kRowY);
    for (float x = 600; x >= 0; x -= 20)
        touchMove(x, kRowY);  // -620
    EXPECT_FLOAT_EQ(offsetX(view), -640 - 620);
    touchUp(0, kRowY);
    advance(0.5f);
    EXPECT_EQ(view->getCurrentPage(), 1);
    EXPECT_FLOAT_EQ(offsetX(view), -640);
}

TEST_F(PageViewTest, DragFollowsTheFingerFromTheSelectedPage)
{
    GVPageView* view = makeView(5);
    view->setSelectedPage(3);
    touchDown(300, kRowY);
    touchMove(285, kRowY);
    touchMove(270, kRowY);
    EXPECT_FLOAT_EQ(offsetX(view), -3 * kPageW - 30);
}

TEST_F(PageViewTest, SelectedPageIgnoresPagesOutOfRange)
{
    GVPageView* view = makeView(5);
    view->setSelectedPage(2);
    for (int bad : {5, -1, 99}) {
        view->setSelectedPage(bad);
        EXPECT_EQ(view->getCurrentPage(), 2);
        EXPECT_FLOAT_EQ(offsetX(view), -2 * kPageW);
    }
    EXPECT_TRUE(notices.empty());  // setSelectedPage never notifies
}

TEST_F(PageViewTest, TouchDuringASlideCatchesTheRowWhereItIs)
{
    GVPageView* view = makeView(3);
    drag(400, kRowY, 300, kRowY, 4);  // slide to page 1 starts
    advance(0.1f);
    float caught = offsetX(view);
    ASSERT_LT(caught, -100);
    ASSERT_GT(caught, -kPageW);
    touchDown(300, kRowY);
    advance(0.2f);  // the slide would have finished by now
    EXPECT_FLOAT_EQ(offsetX(view), caught);
    touchMove(310, kRowY);
    EXPECT_FLOAT_EQ(offsetX(view), caught + 10);  // no jump: the drag goes on from there
    touchUp(310, kRowY);                          // a 10-point swipe: back to the page already chosen
    advance(0.5f);
    EXPECT_EQ(view->getCurrentPage(), 1);
    EXPECT_FLOAT_EQ(offsetX(view), -kPageW);
    EXPECT_EQ(notices, std::vector<int>{1});
}

TEST_F(PageViewTest, CancelledTouchLeavesTheContentWhereTheFingerLeftIt)
{
    GVPageView* view = makeView(3);
    touchDown(300, kRowY);
    touchMove(260, kRowY);
    touchCancel(260, kRowY);
    advance(0.5f);
    EXPECT_FLOAT_EQ(offsetX(view), -40);
    EXPECT_EQ(view->getCurrentPage(), 0);
    // The next touch picks the row up from there and settles it.
    tap(300, kRowY);
    advance(0.5f);
    EXPECT_FLOAT_EQ(offsetX(view), 0);
}

TEST_F(PageViewTest, CancelledDragPastTheEndKeepsItsOffsetForTheNextTouch)
{
    GVPageView* view = makeView(3);
    touchDown(100, kRowY);
    for (float x = 110; x <= 400; x += 10)
        touchMove(x, kRowY);  // offset +300, content +150
    touchCancel(400, kRowY);
    ASSERT_FLOAT_EQ(offsetX(view), 150);
    // The next finger still carries the +300: the row waits until it is back in range.
    touchDown(400, kRowY);
    touchMove(350, kRowY);  // +250
    EXPECT_FLOAT_EQ(offsetX(view), 150);
    touchMove(240, kRowY);  // +140
    EXPECT_FLOAT_EQ(offsetX(view), 140);
}

// --- page dots -------------------------------------------------------------------------

class PageIndicatorTest : public PageViewTest {};

int redDot(QZPageIndicator* indicator, int* redCount)
{
    int red = -1;
    *redCount = 0;
    const auto& dots = indicator->getDots();
    for (size_t i = 0; i < dots.size(); ++i) {
        if (dots[i]->getTexture() && dots[i]->getTexture()->getPath() == "a/level_page/page_red_dot.png") {
            red = static_cast<int>(i);
            ++*redCount;
        }
    }
    return red;
}

TEST_F(PageIndicatorTest, ExactlyOneDotIsRed)
{
    QZPageIndicator* indicator = QZPageIndicator::create(4);
    int reds = 0;
    EXPECT_EQ(redDot(indicator, &reds), 0);
    EXPECT_EQ(reds, 1);
    for (int page : {3, 1, 2}) {
        indicator->setPageSelected(page);
        EXPECT_EQ(redDot(indicator, &reds), page);
        EXPECT_EQ(reds, 1);
    }
    for (int bad : {4, -1}) {
        indicator->setPageSelected(bad);
        EXPECT_EQ(redDot(indicator, &reds), 2);
        EXPECT_EQ(reds, 1);
    }
}

TEST_F(PageIndicatorTest, DotsTouchAndTheRowIsSizedByThem)
{
    QZPageIndicator* indicator = QZPageIndicator::create(3);
    const auto& dots = indicator->getDots();
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_FLOAT_EQ(dots[1]->getPosition().x - dots[0]->getPosition().x, 32);
    EXPECT_FLOAT_EQ(dots[2]->getPosition().x, 64);
    EXPECT_EQ(indicator->getSize(), Size(96, 24));
}

TEST_F(PageIndicatorTest, NoPagesNoDots)
{
    QZPageIndicator* indicator = QZPageIndicator::create(0);
    EXPECT_TRUE(indicator->getDots().empty());
    EXPECT_EQ(indicator->getSize(), Size(0, 0));
    indicator->setPageSelected(0);  // nothing to select, nothing breaks
}

class PageIndicatorWideTest : public HeadlessGame {
protected:
    GameConfig config() const override { return GameConfig::engineOnly().withSize(720, 1280); }
};

TEST_F(PageIndicatorWideTest, DotsScaleWithTheWidth)
{
    QZPageIndicator* indicator = QZPageIndicator::create(2);
    EXPECT_FLOAT_EQ(indicator->getDots()[0]->getScale(), 1.125f);
    EXPECT_FLOAT_EQ(indicator->getDots()[1]->getPosition().x, 36);
    EXPECT_EQ(indicator->getSize(), Size(72, 27));
}

}  // namespace
