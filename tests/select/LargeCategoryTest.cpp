// The level page over categories of a thousand levels and more: buttons exist for the
// pages in view and come with the same locks when the player turns on, passes reach
// buttons not built yet, pages far from the window go and come back as they were, what
// the page makes does not grow with the category, and the row of dots stays on screen
// with the current page in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LevelManager.h"
#include "engine/Theatre.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Texture.h"
#include "select/DralLevelButton.h"
#include "select/DralLevelPage.h"
#include "select/GVPageView.h"
#include "select/QZPageIndicator.h"
#include "support/HeadlessGame.h"
#include "LevelPackSql.h"

using namespace engine;

namespace {

const char* const kUnlocked = "a/level_page/level_btn_unlocked.png";
const char* const kLocked = "a/level_page/level_btn_locked.png";
const char* const kRedDot = "a/level_page/page_red_dot.png";

class LargeCategoryTest : public HeadlessGame {
protected:
    DralLevelPage* open(int levels, int progress)
    {
        useDatabase(makeDatabase(levelPackSql({1, levels, progress})));
        runScene(Scene::create());
        pushScene(DralLevelPage::scene(1));
        return find<DralLevelPage>();
    }

    static std::string image(DralLevelButton* b)
    {
        Texture* t = b->getPicture()->getTexture();
        return t ? t->getPath() : "";
    }

    size_t buttonsInTree() { return findAllByClass("DralLevelButton").size(); }

    // Swipes one page on (dx < 0) or back, starting beside a number on screen so the
    // page view takes the touch.
    void swipeLeft() { swipe(-200); }
    void swipeRight() { swipe(200); }
    void swipe(float dx)
    {
        Vec2 number(0, 0);
        for (Node* b : findAllByClass("DralLevelButton")) {
            Vec2 p = windowPosition(b);
            if (p.x > 0 && p.x < 400) {
                number = p;
                break;
            }
        }
        ASSERT_GT(number.x, 0) << "no number on screen";
        drag(number.x + 58, number.y + 58, number.x + 58 + dx, number.y + 58, 8);
        advance(0.5f);
    }

    // The button of a level while its page exists, else null.
    DralLevelButton* builtButton(int index)
    {
        for (Node* b : findAllByClass("DralLevelButton"))
            if (b->getTag() == index)
                return static_cast<DralLevelButton*>(b);
        return nullptr;
    }

    // What a tile shows: its picture, then the visible images over it.
    static std::vector<std::string> looks(DralLevelButton* b)
    {
        std::vector<std::string> shown = {image(b)};
        for (Node* child : b->getChildren())
            if (child != b->getPicture() && child->isVisible() && !child->dumpTexture().empty())
                shown.push_back(child->dumpTexture());
        return shown;
    }

    static int nodesUnder(const Node* node)
    {
        int count = 1;
        for (const Node* child : node->getChildren())
            count += nodesUnder(child);
        return count;
    }
};

TEST_F(LargeCategoryTest, PagesGetTheirButtonsWhenTheyComeIntoViewWithTheLocksOfTheStart)
{
    DralLevelPage* page = open(1000, 30);
    ASSERT_NE(page, nullptr);
    GVPageView* view = find<GVPageView>();
    EXPECT_EQ(view->getPageCount(), 50);
    EXPECT_EQ(view->getCurrentPage(), 1);
    EXPECT_EQ(buttonsInTree(), 60u) << "the page shown and one on either side";

    swipeLeft();
    ASSERT_EQ(view->getCurrentPage(), 2);
    EXPECT_EQ(buttonsInTree(), 80u);

    // A pass for a level whose page is not built yet still opens the next one.
    LevelManager::sharedManager()->setLevelPassed(1, 99);
    EXPECT_TRUE(logContains(" level passed:1,99"));
    const auto& buttons = page->getButtons();
    ASSERT_EQ(buttons.size(), 1000u);
    EXPECT_EQ(buttonsInTree(), 1000u);
    const struct {
        int index;
        const char* picture;
    } expected[] = {{0, kUnlocked},   {29, kUnlocked}, {30, kLocked}, {99, kLocked},
                    {100, kUnlocked}, {101, kLocked},  {999, kLocked}};
    for (const auto& e : expected) {
        EXPECT_EQ(image(buttons[size_t(e.index)]), e.picture) << e.index;
        EXPECT_EQ(buttons[size_t(e.index)]->getTag(), e.index);
    }
    EXPECT_FLOAT_EQ(buttons[999]->getParent()->getPosition().x, 49 * 640.0f);
}

TEST_F(LargeCategoryTest, TappingANumberOnALaterPageOpensOrRefusesAsOnTheFirst)
{
    open(1000, 45);
    GVPageView* view = find<GVPageView>();
    ASSERT_EQ(view->getCurrentPage(), 2);
    swipeLeft();
    ASSERT_EQ(view->getCurrentPage(), 3);
    DralLevelPage* page = find<DralLevelPage>();
    // Page 3 was built by the turn; its first number (61) is locked.
    tap(windowPosition(page->getButtons()[60]).x, windowPosition(page->getButtons()[60]).y);
    EXPECT_TRUE(logContains(" option button selected 60 "));
    EXPECT_EQ(theatre()->getSceneCount(), 2u);
}

TEST_F(LargeCategoryTest, PagesFarFromTheWindowGoAndComeBackAsTheyWere)
{
    open(1000, 30);
    GVPageView* view = find<GVPageView>();
    ASSERT_EQ(view->getCurrentPage(), 1);
    // Level 30 passed under the page: its tick, and level 31 open with the newest frame.
    LevelManager::sharedManager()->setLevelPassed(1, 29);
    std::vector<std::vector<std::string>> before;
    for (int index = 20; index < 40; ++index) {
        ASSERT_NE(builtButton(index), nullptr) << index;
        before.push_back(looks(builtButton(index)));
    }
    EXPECT_EQ(before[9], (std::vector<std::string>{kUnlocked, "a/level_page/level_mark_passed.png"}));
    EXPECT_EQ(before[10], (std::vector<std::string>{kUnlocked, "a/level_page/level_frame_newest.png"}));
    EXPECT_EQ(before[11], (std::vector<std::string>{kLocked}));

    for (int turn = 0; turn < 4; ++turn)
        swipeLeft();
    drawFrame();  // the page at rest as the game shows it: what a frame no longer meets goes
    ASSERT_EQ(view->getCurrentPage(), 5);
    EXPECT_EQ(buttonsInTree(), 80u) << "pages 3 to 6: the shown one, one before it and two after";
    EXPECT_EQ(builtButton(39), nullptr) << "page 1 is gone";
    EXPECT_EQ(view->getScrollView()->getContainer()->getChildCount(), 4u);

    for (int turn = 0; turn < 4; ++turn)
        swipeRight();
    ASSERT_EQ(view->getCurrentPage(), 1);
    for (int index = 20; index < 40; ++index) {
        ASSERT_NE(builtButton(index), nullptr) << index;
        EXPECT_EQ(looks(builtButton(index)), before[size_t(index - 20)]) << index;
        EXPECT_FLOAT_EQ(builtButton(index)->getParent()->getPosition().x, 640.0f);
    }
    // And it still opens what it shows.
    tap(windowPosition(builtButton(30)).x, windowPosition(builtButton(30)).y);
    EXPECT_TRUE(logContains(" option button selected 30 "));
}

TEST_F(LargeCategoryTest, WhatThePageMakesDoesNotGrowWithTheCategory)
{
    // 400 levels are 20 pages, already more dots than the row shows.
    open(400, 30);
    const int small = nodesUnder(runningScene());
    open(10000, 30);
    EXPECT_EQ(nodesUnder(runningScene()), small);
    QZPageIndicator* dots = find<QZPageIndicator>();
    EXPECT_EQ(dots->getChildCount(), 18u) << "the dots the row shows";
    EXPECT_EQ(find<GVPageView>()->getScrollView()->getContainer()->getChildCount(), 3u);
    dots->setPageSelected(499);
    dots->setPageSelected(250);
    EXPECT_EQ(dots->getChildCount(), 18u);
}

struct WindowCase {
    int levels, progress, currentPage;
};

TEST_F(LargeCategoryTest, RowOfDotsStaysOnScreenAndHoldsTheCurrentPage)
{
    const WindowCase cases[] = {{1000, 0, 0}, {1000, 500, 24}, {1000, 999, 49}, {10000, 5010, 250}, {10000, 9999, 499}};
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels, progress " + std::to_string(c.progress));
        open(c.levels, c.progress);
        QZPageIndicator* dots = find<QZPageIndicator>();
        ASSERT_NE(dots, nullptr);
        ASSERT_EQ(dots->getDots().size(), size_t(c.levels / 20));
        EXPECT_EQ(find<GVPageView>()->getCurrentPage(), c.currentPage);
        for (int selected : {c.currentPage, 0, c.levels / 20 - 1, c.levels / 40}) {
            dots->setPageSelected(selected);
            int shown = 0, red = -1;
            for (size_t i = 0; i < dots->getDots().size(); ++i) {
                Sprite* dot = dots->getDots()[i];
                if (dot->getTexture() && dot->getTexture()->getPath() == kRedDot)
                    red = int(i);
                if (!isShown(dot))
                    continue;
                ++shown;
                Rect box = windowBox(dot);
                EXPECT_GE(box.getMinX(), 0) << "dot " << i;
                EXPECT_LE(box.getMaxX(), 640) << "dot " << i;
            }
            EXPECT_EQ(red, selected);
            EXPECT_TRUE(isShown(dots->getDots()[size_t(selected)]));
            // 640 / 32 dots fit; one dot's room is kept free on either side.
            EXPECT_EQ(shown, 18);
        }
    }
}

TEST_F(LargeCategoryTest, RowThatFitsIsShownWhole)
{
    open(360, 0);  // 18 pages: 576 of 640 points
    QZPageIndicator* dots = find<QZPageIndicator>();
    ASSERT_EQ(dots->getDots().size(), 18u);
    for (Sprite* dot : dots->getDots())
        EXPECT_TRUE(isShown(dot));
    EXPECT_FLOAT_EQ(dots->getDots()[17]->getPosition().x, 17 * 32);
    EXPECT_EQ(dots->getSize(), Size(576, 24));
}

}  // namespace
