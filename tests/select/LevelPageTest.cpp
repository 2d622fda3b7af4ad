// The level page over small databases made for each case: lock states and the start
// page from the category's progress, the grid, taps on open and locked levels, the
// unlock notice from a pass under the page, and leaving it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/LevelManager.h"
#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Texture.h"
#include "game/DralGamePage.h"
#include "select/DralLevelButton.h"
#include "select/DralLevelPage.h"
#include "select/GVPageView.h"
#include "select/QZPageIndicator.h"
#include "services/DralMusic.h"
#include "services/QZTipLabel.h"
#include "support/HeadlessGame.h"
#include "LevelPackSql.h"

using namespace engine;

namespace {

const char* const kUnlocked = "a/level_page/level_btn_unlocked.png";
const char* const kLocked = "a/level_page/level_btn_locked.png";

class LevelPageTest : public HeadlessGame {
protected:
    // A base scene under the level page, as the main menu is in the game.
    DralLevelPage* open(int levels, int progress, int catid = 1)
    {
        useDatabase(makeDatabase(levelPackSql({1, catid == 1 ? levels : 3, catid == 1 ? progress : 1}, {2, 3, 1},
                                              {4, catid == 4 ? levels : 3, catid == 4 ? progress : 1})));
        runScene(Scene::create());
        pushScene(DralLevelPage::scene(catid));
        return find<DralLevelPage>();
    }

    static std::string image(DralLevelButton* b)
    {
        Texture* t = b->getPicture()->getTexture();
        return t ? t->getPath() : "";
    }

    static int unlockedCount(DralLevelPage* page)
    {
        int n = 0;
        for (DralLevelButton* b : page->getButtons())
            n += image(b) == kUnlocked;
        return n;
    }

    static int redDot(QZPageIndicator* indicator)
    {
        for (size_t i = 0; i < indicator->getDots().size(); ++i) {
            Texture* t = indicator->getDots()[i]->getTexture();
            if (t && t->getPath() == "a/level_page/page_red_dot.png")
                return static_cast<int>(i);
        }
        return -1;
    }

    // The number's centre in window pixels (the button layer's origin is its centre).
    void tapNumber(DralLevelButton* b) { tap(windowPosition(b).x, windowPosition(b).y); }

    std::vector<QZTipLabel*> tips()
    {
        std::vector<QZTipLabel*> out;
        for (Node* n : runningScene()->getChildren()) {
            if (auto* tip = dynamic_cast<QZTipLabel*>(n))
                out.push_back(tip);
        }
        return out;
    }
};

struct LockCase {
    int levels, progress;
    int unlocked, pages, startPage;
};

TEST_F(LevelPageTest, ProgressDecidesLocksAndTheStartPage)
{
    const LockCase cases[] = {
        {60, 0, 1, 3, 0},  // a stored 0 would lock the category: read as 1
        {60, 1, 1, 3, 0},
        {60, 25, 25, 3, 1},
        // The page of the newest open level (index progress - 1), the last page at most.
        {60, 20, 20, 3, 0},
        {60, 21, 21, 3, 1},
        {40, 40, 40, 2, 1},
        {40, 55, 40, 2, 1},
        {20, 3, 3, 1, 0},
        {21, 3, 3, 2, 0},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels, progress " + std::to_string(c.progress));
        DralLevelPage* page = open(c.levels, c.progress);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->getButtons().size(), static_cast<size_t>(c.levels));
        EXPECT_EQ(unlockedCount(page), c.unlocked);
        // Open levels are exactly the first ones, as many as are unlocked.
        for (int i = 0; i < c.levels; ++i) {
            ASSERT_EQ(image(page->getButtons()[i]), i < c.unlocked ? kUnlocked : kLocked) << i;
        }
        GVPageView* view = find<GVPageView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getPageCount(), c.pages);
        EXPECT_EQ(view->getCurrentPage(), c.startPage);
        EXPECT_FLOAT_EQ(view->getScrollView()->getScrollOffset().x, -640.0f * c.startPage);
        QZPageIndicator* dots = find<QZPageIndicator>();
        EXPECT_EQ(dots->getDots().size(), static_cast<size_t>(c.pages));
        EXPECT_EQ(redDot(dots), c.startPage);
    }
}

TEST_F(LevelPageTest, ButtonsFillRowsFromTheTopLeftOfEachPage)
{
    DralLevelPage* page = open(21, 1);
    const auto& b = page->getButtons();
    // 640 wide, 136-point tiles: margin 48, columns at 116, 252, 388, 524; rows from
    // the top of a 680-point page: 612, 476, ...
    EXPECT_EQ(b[0]->getPosition(), Vec2(116, 612));
    EXPECT_EQ(b[3]->getPosition(), Vec2(524, 612));
    EXPECT_EQ(b[4]->getPosition(), Vec2(116, 476));
    EXPECT_EQ(b[19]->getPosition(), Vec2(524, 68));
    EXPECT_EQ(b[20]->getPosition(), Vec2(116, 612));  // alone on the second page
    EXPECT_FLOAT_EQ(b[20]->getParent()->getPosition().x, 640);
    EXPECT_EQ(b[20]->getTag(), 20);
    auto* number = dynamic_cast<PushButton*>(b[20]->getChildren().back());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getTitle(), "21");
}

TEST_F(LevelPageTest, TilesAndNumbersAreDrawnOnTheirPage)
{
    DralLevelPage* page = open(60, 1);
    advance(0.1f);
    Rgba empty = pixelAt(320, 1100);  // below the grid, above the dots
    auto differs = [&](Rgba c) {
        return std::abs(c.r - empty.r) + std::abs(c.g - empty.g) + std::abs(c.b - empty.b) > 60;
    };
    for (int i : {0, 1, 19}) {
        SCOPED_TRACE(i);
        Vec2 centre = windowPosition(page->getButtons()[i]);
        // The tile beside its number, and the number's stroke colour somewhere on it.
        EXPECT_TRUE(differs(pixelAt(int(centre.x) - 50, int(centre.y) + 30)));
        bool numberSeen = false;
        for (int dx = -20; dx <= 20 && !numberSeen; dx += 2) {
            Rgba c = pixelAt(int(centre.x) + dx, int(centre.y));
            numberSeen = c.r > 180 && c.g < 90 && c.b > 110;  // (216, 15, 162)
        }
        EXPECT_TRUE(numberSeen);
    }
}

TEST_F(LevelPageTest, LockedLevelShowsTheTipAndOpensNothing)
{
    DralLevelPage* page = open(60, 1);
    tapNumber(page->getButtons()[1]);
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_EQ(tips()[0]->getText(), "请先完成前面的关卡");
    EXPECT_TRUE(logContains(" option button selected 1 "));
    EXPECT_EQ(audioCount("playEffect", "a/music/btn.wav"), 1);
    advance(1.0f);
    EXPECT_EQ(theatre()->getSceneCount(), 2u);
    advance(2.0f);
    EXPECT_TRUE(tips().empty());  // gone after 2.7 s
}

TEST_F(LevelPageTest, OpenLevelPushesItsGamePage)
{
    DralLevelPage* page = open(60, 3);
    tapNumber(page->getButtons()[2]);
    advance(1.0f);
    EXPECT_EQ(theatre()->getSceneCount(), 3u);
    EXPECT_NE(find<DralGamePage>(), nullptr);
    EXPECT_TRUE(tips().empty());
}

TEST_F(LevelPageTest, TapBesideTheNumberOpensNothing)
{
    DralLevelPage* page = open(60, 3);
    Vec2 centre = windowPosition(page->getButtons()[0]);
    tap(centre.x + 58, centre.y + 58);  // on the tile's corner, off the number
    advance(1.0f);
    EXPECT_EQ(theatre()->getSceneCount(), 2u);
    EXPECT_FALSE(logContains("option button selected"));
}

TEST_F(LevelPageTest, PassUnderThePageUnlocksTheNextButton)
{
    DralLevelPage* page = open(60, 5);
    tapNumber(page->getButtons()[4]);
    advance(1.0f);
    ASSERT_NE(find<DralGamePage>(), nullptr);
    LevelManager::sharedManager()->setLevelPassed(1, 4);
    EXPECT_EQ(image(page->getButtons()[5]), kUnlocked);
    EXPECT_EQ(image(page->getButtons()[6]), kLocked);
    EXPECT_TRUE(logContains(" level passed:1,4"));

    // Back on the level page the button is open and leads to its level.
    theatre()->popScene();
    advance(0.5f);
    clearSpies();
    tapNumber(page->getButtons()[5]);
    advance(1.0f);
    EXPECT_NE(find<DralGamePage>(), nullptr);
}

TEST_F(LevelPageTest, PassingTheLastLevelChangesNoButton)
{
    DralLevelPage* page = open(20, 20);
    LevelManager::sharedManager()->setLevelPassed(1, 19);
    EXPECT_EQ(unlockedCount(page), 20);
    EXPECT_FALSE(logContains(" level passed:"));
}

TEST_F(LevelPageTest, EmptyCategoryShowsOnlyTheBackButtonAndTheTitle)
{
    DralLevelPage* page = open(0, 0, 4);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->getButtons().empty());
    EXPECT_EQ(find<GVPageView>(), nullptr);
    EXPECT_EQ(find<QZPageIndicator>(), nullptr);
    auto* title = find<TextLabel>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getText(), "cat4") << "the category as the file names it";
    EXPECT_EQ(page->getCounter()->getText(), "0 / 0");
    EXPECT_EQ(page->getChildCount(), 3u) << "back, title and counter";
}

TEST_F(LevelPageTest, SwipeOnANumberKeepsThePageSwipeBesideItTurnsIt)
{
    DralLevelPage* page = open(60, 1);
    GVPageView* view = find<GVPageView>();
    Vec2 number = windowPosition(page->getButtons()[1]);
    drag(number.x, number.y, number.x - 200, number.y, 8);
    advance(0.5f);
    EXPECT_EQ(view->getCurrentPage(), 0);

    drag(number.x + 58, number.y + 58, number.x - 142, number.y + 58, 8);
    advance(0.5f);
    EXPECT_EQ(view->getCurrentPage(), 1);
    EXPECT_EQ(redDot(find<QZPageIndicator>()), 1);
    EXPECT_TRUE(logContains(" -- on page view changed -- "));
}

TEST_F(LevelPageTest, BackPopsThePageAndItStopsListening)
{
    open(60, 5);
    tap(48, 44);  // the back button in the top-left corner
    advance(0.5f);
    EXPECT_TRUE(logContains(" == back toggled == "));
    EXPECT_EQ(theatre()->getSceneCount(), 1u);
    EXPECT_EQ(find<DralLevelPage>(), nullptr);
    step(2);
    // A pass after the page is gone must not reach it.
    LevelManager::sharedManager()->setLevelPassed(1, 4);
    EXPECT_FALSE(logContains(" level passed:"));
}

class LevelPageEnglishTest : public LevelPageTest {
protected:
    GameConfig config() const override { return GameConfig().withSize(720, 1280).withLang("en"); }
};

TEST_F(LevelPageEnglishTest, EnglishTextsAndWiderTiles)
{
    DralLevelPage* page = open(60, 1);
    EXPECT_EQ(page->getTitle()->getText(), "Classic") << "the category, in the interface's language";
    // Tiles grow by the damped area scale (1.09 at 720), not by the width.
    EXPECT_NEAR(page->getButtons()[0]->getSize().width, 136 * 1.09f, 0.01);
    tapNumber(page->getButtons()[3]);
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_EQ(tips()[0]->getText(), "Please pass the front levels first!");
}

}  // namespace
