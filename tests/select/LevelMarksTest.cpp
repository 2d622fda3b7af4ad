// What the level page shows of the player's progress, on the three widths a phone
// gives (640, 720 and the 1170 of a large phone): the marks on passed levels, the
// newest open level, the counter under the title, and numbers of one to four digits
// inside their tiles, narrow enough to stay between the corner badges.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LevelPackSql.h"
#include "data/DralLevel.h"
#include "data/LevelManager.h"
#include "engine/PushButton.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "select/DralLevelButton.h"
#include "select/DralLevelPage.h"
#include "select/GVPageView.h"
#include "support/HeadlessGame.h"

using namespace engine;

namespace {

const char* const kPassed = "a/level_page/level_mark_passed.png";
const char* const kNoHint = "a/level_page/level_mark_nohint.png";
const char* const kNewest = "a/level_page/level_frame_newest.png";

class LevelMarksTest : public HeadlessGame, public ::testing::WithParamInterface<int> {
protected:
    GameConfig config() const override
    {
        GameConfig c = GameConfig().withDatabase("none");
        const int w = GetParam();
        return c.withSize(w, w * 16 / 9);
    }

    // Category 1 of 1,010 levels with 1,002 open: 1,001 passed, every third of them
    // without a hint.
    DralLevelPage* open()
    {
        useDatabase(makeDatabase(levelPackSql({1, 1010, 1002})));
        for (int i = 0; i < 1001; ++i) {
            DralLevel* level = LevelManager::sharedManager()->getLevelWithIndex(1, i);
            level->passed = 1;
            level->nohint = i % 3 == 0 ? 1 : 0;
        }
        runScene(Scene::create());
        pushScene(DralLevelPage::scene(1));
        return find<DralLevelPage>();
    }

    // The visible images over a tile's picture.
    static std::vector<std::string> marks(DralLevelButton* b)
    {
        std::vector<std::string> images;
        for (Node* child : b->getChildren())
            if (child != b->getPicture() && child->isVisible() && !child->dumpTexture().empty())
                images.push_back(child->dumpTexture());
        return images;
    }
    static bool inside(const Rect& inner, const Rect& outer)
    {
        return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
               inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
    }
};

INSTANTIATE_TEST_SUITE_P(Widths, LevelMarksTest, ::testing::Values(640, 720, 1170),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

TEST_P(LevelMarksTest, MarksTheNewestLevelAndTheCounter)
{
    DralLevelPage* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(find<GVPageView>()->getCurrentPage(), 50) << "the page of level 1002, the newest open";
    EXPECT_EQ(page->getNewest(), 1001);
    EXPECT_EQ(page->getCounter()->getText(), "1001 / 1010");
    EXPECT_EQ(page->getTitle()->getText(), "cat1");

    const std::vector<DralLevelButton*>& buttons = page->getButtons();
    EXPECT_EQ(marks(buttons[0]), (std::vector<std::string>{kPassed, kNoHint}));
    EXPECT_EQ(marks(buttons[1]), (std::vector<std::string>{kPassed}));
    EXPECT_EQ(marks(buttons[1001]), (std::vector<std::string>{kNewest}));
    EXPECT_TRUE(marks(buttons[1002]).empty()) << "locked";

    // The counter sits between the title and the first row of tiles.
    const Rect counter = windowBox(page->getCounter()), title = windowBox(page->getTitle());
    const Rect topRow = windowBox(buttons[1000]->getPicture());
    EXPECT_GE(counter.getMinY(), title.getMaxY() - 1);
    EXPECT_LE(counter.getMaxY(), topRow.getMinY());
    EXPECT_GE(counter.getMinX(), 0);
    EXPECT_LE(counter.getMaxX(), float(GetParam()));
}

TEST_P(LevelMarksTest, NumbersOfEveryLengthFitTheirTiles)
{
    DralLevelPage* page = open();
    const std::vector<DralLevelButton*>& buttons = page->getButtons();
    for (int index : {0, 9, 99, 999, 1001, 1009}) {
        SCOPED_TRACE("number " + std::to_string(index + 1));
        DralLevelButton* b = buttons[size_t(index)];
        const Rect tile = windowBox(b->getPicture());
        const Rect number = windowBox(b->getNumber()->getTitleLabel());
        EXPECT_TRUE(inside(number, tile));
        EXPECT_LE(number.size.width, tile.size.width / 2 + 0.5f) << "between the corner badges";
        for (Node* mark : b->getChildren()) {
            if (mark != b->getPicture() && mark->isVisible()) {
                EXPECT_TRUE(inside(windowBox(mark), tile)) << mark->dumpTexture();
            }
        }
    }
}

// The numbers of one page share one size, that of the number that had to shrink most
// ("41", narrow, once stood larger than "42" beside it); the widest of them is shrunk no
// more than it must, and the part of a tile that takes a tap follows its number (the
// number and the button's margins, 12 beside and 6 above and below).
TEST_P(LevelMarksTest, NumbersOfAPageShareOneSize)
{
    DralLevelPage* page = open();
    const std::vector<DralLevelButton*>& buttons = page->getButtons();
    // 70 at the area scale: 1 at 640, 1.09 at 720, 1.59625 at 1170.
    const float full = GetParam() == 640 ? 70.0f : GetParam() == 720 ? 76.3f : 111.7375f;
    for (int first : {0, 40, 100, 1000}) {
        SCOPED_TRACE("the page from " + std::to_string(first + 1));
        const float size = buttons[size_t(first)]->getNumberFontSize();
        EXPECT_LT(size, full) << "two digits and more do not fit at the full size";
        float widest = 0, half = 0;
        for (size_t i = size_t(first); i < size_t(first) + 20 && i < buttons.size(); ++i) {
            DralLevelButton* b = buttons[i];
            TextLabel* number = b->getNumber()->getTitleLabel();
            EXPECT_FLOAT_EQ(b->getNumberFontSize(), size) << number->getText();
            widest = std::max(widest, number->getSize().width);
            half = b->getPicture()->getSize().width * b->getPicture()->getScale() / 2;
            EXPECT_FLOAT_EQ(b->getNumber()->getSize().width, number->getSize().width + 24) << number->getText();
            EXPECT_FLOAT_EQ(b->getNumber()->getSize().height, number->getSize().height + 12) << number->getText();
        }
        EXPECT_LE(widest, half + 0.5f);
        EXPECT_GT(widest, half * 0.85f) << "shrunk no more than it must";
    }
}

// Passes made on game pages above the level page (a run of "next" from level 19 on):
// the page moves its marks, its frame and its counter along, and turns to the page of
// the level just passed, where the pass panel's menu button brings the player back.
TEST_P(LevelMarksTest, FollowsARunOfPassesAbove)
{
    useDatabase(makeDatabase(levelPackSql({1, 60, 19})));
    runScene(Scene::create());
    pushScene(DralLevelPage::scene(1));
    DralLevelPage* page = find<DralLevelPage>();
    GVPageView* view = find<GVPageView>();
    ASSERT_EQ(view->getCurrentPage(), 0);
    EXPECT_EQ(page->getNewest(), 18);
    pushScene(Scene::create());  // the game page's place
    LevelManager* manager = LevelManager::sharedManager();
    manager->recordPass(1, 18, {}, true);
    manager->recordPass(1, 19, {}, false);
    manager->recordPass(1, 20, {}, true);
    EXPECT_EQ(view->getCurrentPage(), 1) << "the page of level 21, the one just passed";
    EXPECT_EQ(page->getNewest(), 21);
    EXPECT_EQ(page->getCounter()->getText(), "3 / 60");
    const std::vector<DralLevelButton*>& buttons = page->getButtons();
    EXPECT_EQ(marks(buttons[18]), (std::vector<std::string>{kPassed, kNoHint}));
    EXPECT_EQ(marks(buttons[19]), (std::vector<std::string>{kPassed}));
    EXPECT_EQ(marks(buttons[20]), (std::vector<std::string>{kPassed, kNoHint}));
    EXPECT_EQ(marks(buttons[21]), (std::vector<std::string>{kNewest}));
    EXPECT_TRUE(marks(buttons[17]).empty()) << "open, never passed";
}

}  // namespace
