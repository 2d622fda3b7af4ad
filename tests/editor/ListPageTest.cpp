// The level list of design mode over small databases: the category it opens on and
// the toggle's cycle, rows and their texts, taps that open the edit page, the add
// button's new level from creation to the game, and what the list shows with fewer
// than two categories.
#include <gtest/gtest.h>

#include <string>

#include "data/DralLevel.h"
#include "data/LevelManager.h"
#include "editor/DralEditPage.h"
#include "editor/DralLevelCell.h"
#include "editor/DralListPage.h"
#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/ListView.h"
#include "engine/Transition.h"
#include "game/DralGamePage.h"
#include "game/DralLineView.h"
#include "game/GameLevels.h"
#include "support/HeadlessGame.h"

using namespace engine;
using gamelevels::Level;

namespace {

// Category 1: levels 7 (seq 1) and 3 (seq 2); category 2: three levels; category 4: none.
std::string listSql()
{
    // One small figure serves for each level, as these tests look at ids, order and counts and not
    // at the drawing.
    const std::vector<gamelevels::Dot> dots = {{0, 200, 200}, {1, 400, 200}};
    const std::vector<gamelevels::Line> lines = {{0, 0, 1}};
    // Ids and order are set against each other on purpose: in category 1 level 7 has seq 1 and
    // level 3 has seq 2, so sorting by id would swap the rows. The last category has id 4 but
    // stands at position 2, so an id used as a position would show up too.
    return gamelevels::databaseSql({{1, "经典", 1}, {2, "普通", 1}, {4, "困难", 1}}, {{7, 1, 1, dots, lines},
                                                                                      {3, 1, 2, dots, lines},
                                                                                      {21, 2, 1, dots, lines},
                                                                                      {22, 2, 2, dots, lines},
                                                                                      {23, 2, 3, dots, lines}});
}

class ListPageTest : public HeadlessGame {
protected:
    // The list is pushed over an empty scene, so the stack holds two scenes while the list is open
    // and one after it is left. The database has to be in place before the page is built. The
    // returned page stays usable under a pushed edit page.
    DralListPage* open(const std::string& sql)
    {
        useDatabase(makeDatabase(sql));
        runScene(Scene::create());
        pushScene(DralListPage::scene());
        return find<DralListPage>();
    }

    // A row without a level cell gives "<no row>", so an empty category can be compared as text
    // like the others.
    static std::string rowText(DralListPage* page, unsigned int row)
    {
        auto* cell = dynamic_cast<DralLevelCell*>(page->getListView()->getShownCell(row));
        if (!cell) {
            return "<no row>";
        }
        return cell->getLevelLabel()->getText() + " " + cell->getInfoLabel()->getText();
    }

    // The centre of a row on the window; rows are 96 high from the bottom of the title bar.
    void tapRow(unsigned int row) { tap(320, 96 + 96 * row + 48); }
};

TEST_F(ListPageTest, OpensOnTheSecondCategoryAndTheToggleCycles)
{
    DralListPage* page = open(listSql());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getCategoryPosition(), 1);
    EXPECT_EQ(page->getCategoryToggle()->getSelectedIndex(), 1u);
    EXPECT_EQ(page->getListView()->rowCount(), 3u);
    EXPECT_EQ(rowText(page, 0), "level1 level_id:21 seq:1");

    // From position 1 the toggle goes to 2, wraps to 0 and comes back to 1. Position 2 is the
    // category without levels, hence no rows there.
    const struct {
        int position;
        unsigned int rows;
        const char* first;
    } cycle[] = {{2, 0, "<no row>"}, {0, 2, "level1 level_id:7 seq:1"}, {1, 3, "level1 level_id:21 seq:1"}};
    for (const auto& c : cycle) {
        page->getCategoryToggle()->activate();
        EXPECT_EQ(page->getCategoryPosition(), c.position);
        EXPECT_EQ(page->getCategoryToggle()->getSelectedIndex(), static_cast<unsigned int>(c.position));
        EXPECT_EQ(page->getListView()->rowCount(), c.rows) << c.position;
        EXPECT_EQ(rowText(page, 0), c.first) << c.position;
    }
    EXPECT_TRUE(logContains("category toggled"));
}

TEST_F(ListPageTest, RowsFollowTheCategoryOrder)
{
    DralListPage* page = open(listSql());
    // The list opens at position 1, so two steps, 1 to 2 to 0, reach the first category.
    page->getCategoryToggle()->activate();
    page->getCategoryToggle()->activate();  // the first category
    EXPECT_EQ(rowText(page, 0), "level1 level_id:7 seq:1");
    EXPECT_EQ(rowText(page, 1), "level2 level_id:3 seq:2");
    EXPECT_TRUE(logContains("mCategory:0 cellIndex:1"));
    EXPECT_TRUE(logContains("cat size:3"));
}

TEST_F(ListPageTest, ATapOnARowOpensItThroughBlackAndADragDoesNot)
{
    DralListPage* page = open(listSql());
    // The finger goes from y 336 to 298 and row 2 covers 288 to 384, so it never leaves the row:
    // the movement alone must keep this from counting as a tap.
    drag(320, 96 + 96 * 2 + 48, 320, 96 + 96 * 2 + 10, 4);
    step();
    EXPECT_EQ(theatre()->getSceneCount(), 2u);
    tapRow(2);
    EXPECT_TRUE(logContains("cell 2 touched"));
    // One step makes the transition the current scene; it has to be looked at before the longer
    // advance ends it and leaves the edit page.
    step();
    auto* fade = dynamic_cast<FadeTransition*>(theatre()->getCurrentScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getFadeColor(), Rgb(0, 0, 0));
    advance(1.0f);
    auto* edit = find<DralEditPage>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->getCategoryId(), 2);
    // The index counts from 0 within the category, so row 2 is the third level, id 23 with seq 3.
    EXPECT_EQ(edit->getLevelIndex(), 2);
    EXPECT_EQ(edit->getLevelId(), 23);
    EXPECT_EQ(audioCount("playEffect", "a/music/btn.wav"), 0) << "rows play no sound";
    (void)page;
}

TEST_F(ListPageTest, RowsKeepTheirTextsAfterAnEditUntilTheToggle)
{
    DralListPage* page = open(listSql());
    tapRow(0);
    advance(1.0f);
    DralEditPage* edit = find<DralEditPage>();
    ASSERT_NE(edit, nullptr);
    // Save is never pressed in this test, yet the new seq must be in the database by the time the
    // rows are filled again.
    edit->getSeqEditBox()->setText("9");
    edit->getSeqEditBox()->beginEditing();
    edit->getSeqEditBox()->endEditing();
    edit->back_toggled(nullptr);
    advance(0.2f);
    EXPECT_EQ(rowText(page, 0), "level1 level_id:21 seq:1") << "not refilled on return";
    // Three steps are a full round back to the same category, with its rows read afresh. Level 21
    // now has seq 9 and sorts behind 22 (2) and 23 (3). The "level1" in a row's text counts rows
    // and does not belong to a level.
    for (int i = 0; i < 3; ++i) {
        page->getCategoryToggle()->activate();
    }
    EXPECT_EQ(rowText(page, 0), "level1 level_id:22 seq:2");
    EXPECT_EQ(rowText(page, 2), "level3 level_id:21 seq:9");
}

TEST_F(ListPageTest, TheAddButtonsLevelIsEditedSavedListedAndPlayed)
{
    DralListPage* page = open(listSql());
    page->add_toggled(nullptr);
    EXPECT_EQ(audioCount("playEffect", "a/music/btn.wav"), 1);
    EXPECT_TRUE(logContains(" --- add toggle ----"));
    EXPECT_TRUE(logContains("just do what you should do!"));
    step();
    auto* fade = dynamic_cast<FadeTransition*>(theatre()->getCurrentScene());
    ASSERT_NE(fade, nullptr);
    // The add button fades through its own colour, where a tapped row fades through black.
    EXPECT_EQ(fade->getFadeColor(), Rgb(216, 15, 162));
    advance(1.0f);
    DralEditPage* edit = find<DralEditPage>();
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit->getLevel(), nullptr) << "the new level is found at once";
    EXPECT_EQ(edit->getLevelId(), 1000000) << "the first id of the design range";
    EXPECT_TRUE(edit->getDotViews().empty());
    EXPECT_EQ(edit->getCheckLabel()->getText(), "还没有线");

    // Three dots and a closed triangle, then save.
    edit->getToolToggle(kDralEditModeAddDot)->activate();
    const float ya = edit->getAreaLayer()->getPosition().y;
    // Level y counts up from the bottom of the area and touch y down from the top of the window. A
    // dot at level y 200 is therefore touched 200 + ya above the window's bottom edge. x is passed
    // on as it is.
    auto win = [&](float x, float y) { return Vec2(x, float(height()) - ya - y); };
    // These points lie on the grid of ten, so snapping leaves them alone, and the figure is
    // centred on (320, 300); off the middle, the check line would complain instead of passing the
    // triangle.
    for (Vec2 p : {Vec2(220, 200), Vec2(420, 200), Vec2(320, 400)}) {
        tap(win(p.x, p.y).x, win(p.x, p.y).y);
    }
    edit->getToolToggle(kDralEditModeAddLine)->activate();
    // Each drag starts on one dot and ends on the next, which adds one line; the third closes the
    // triangle. Every dot then has two lines, so no odd dots stand in the way of a single stroke.
    drag(win(220, 200).x, win(220, 200).y, win(420, 200).x, win(420, 200).y, 10);
    drag(win(420, 200).x, win(420, 200).y, win(320, 400).x, win(320, 400).y, 10);
    drag(win(320, 400).x, win(320, 400).y, win(220, 200).x, win(220, 200).y, 10);
    EXPECT_EQ(edit->getCheckLabel()->getText(), "可以一笔画出");
    edit->save_toggled(nullptr);
    // The new level went to category 1 although the list was showing category 2, and its seq
    // equals its id, which puts it behind the levels already there.
    EXPECT_EQ(
        gamelevels::queryValue(databasePath(), "select catid || ',' || seq from drallevel where level_id = 1000000"),
        "1,1000000");
    // The lines have ids 0 to 2, so the stored index is the next free id, 3.
    EXPECT_NE(gamelevels::queryValue(databasePath(), "select data from drallevel where level_id = 1000000")
                  .find("\"max_line_index\":3"),
              std::string::npos);

    // In the classic list of design mode, and playable.
    edit->back_toggled(nullptr);
    advance(0.2f);
    // Toggling to the first category also refills the rows, which is how the new level gets into
    // the list.
    page->getCategoryToggle()->activate();
    page->getCategoryToggle()->activate();
    EXPECT_EQ(rowText(page, 2), "level3 level_id:1000000 seq:1000000");
    // The game takes the category's id and the index within it, here the same index as the list
    // row. Three line views identify the new level, since the others have a single line.
    runScene(DralGamePage::scene(1, 2));
    advance(1.0f);
    auto* game = find<DralGamePage>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getLineViews().size(), 3u);
}

TEST_F(ListPageTest, OneCategoryOpensOnItWithoutAToggle)
{
    const std::vector<gamelevels::Dot> dots = {{0, 200, 200}, {1, 400, 200}};
    DralListPage* page =
        open(gamelevels::databaseSql({{1, "经典", 1}}, {{5, 1, 1, dots, {{0, 0, 1}}}, {6, 1, 2, dots, {{0, 0, 1}}}}));
    EXPECT_EQ(page->getCategoryPosition(), 0);
    // With a single category the toggle is null, so callers must check before using it.
    EXPECT_EQ(page->getCategoryToggle(), nullptr);
    EXPECT_EQ(page->getListView()->rowCount(), 2u);
    EXPECT_EQ(rowText(page, 1), "level2 level_id:6 seq:2");
}

TEST_F(ListPageTest, NoCategoriesShowAnEmptyList)
{
    DralListPage* page = open(gamelevels::databaseSql({}, {}));
    EXPECT_EQ(page->getCategoryToggle(), nullptr);
    EXPECT_EQ(page->getListView()->rowCount(), 0u);
    // The tap lands where row 0 would be; with no rows it must leave the stack at two scenes.
    tapRow(0);
    step();
    EXPECT_EQ(theatre()->getSceneCount(), 2u);
}

TEST_F(ListPageTest, BackClicksAndLeaves)
{
    DralListPage* page = open(listSql());
    page->back_toggled(nullptr);
    advance(0.1f);
    EXPECT_EQ(audioCount("playEffect", "a/music/btn.wav"), 1);
    // Only the empty scene from open() is left.
    EXPECT_EQ(theatre()->getSceneCount(), 1u);
}

}  // namespace
