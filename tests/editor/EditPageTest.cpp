// The edit page over small level databases: the grid snaps, each tool's touches, the
// tool buttons and delete buttons, the sequence box, category, save and next, and
// the live check line. Every check of what was stored reads the database file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "rules/DralGeometry.h"
#include "data/DralLevel.h"
#include "data/LevelManager.h"
#include "editor/DralEditPage.h"
#include "engine/Theatre.h"
#include "engine/TextBox.h"
#include "engine/TextLabel.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "game/DralDotView.h"
#include "game/DralLineOverlay.h"
#include "game/DralLineView.h"
#include "game/GameLevels.h"
#include "services/QZTipLabel.h"
#include "support/HeadlessGame.h"

using namespace engine;
using gamelevels::Category;
using gamelevels::Level;

namespace {

// Category 1 holds five levels (ids 11..15 by seq), the first with a triangle and a
// lone dot inside it, all centred on the area; category 2 one level with three free dots; category 4 one with two dots
// that overlap.
std::string editorSql()
{
    // A row reads level id, category, seq, then dots as id, x, y and lines as id, first dot,
    // second dot. The figure of level 11 spans x 170..470 and y 200..400, so its middle is (320,
    // 300), where the lone dot 3 stands. The check line test relies on that centring.
    std::vector<Level> levels = {
        {11, 1, 1, {{0, 170, 200}, {1, 470, 200}, {2, 320, 400}, {3, 320, 300}}, {{0, 0, 1}, {1, 1, 2}, {2, 2, 0}}},
        {12, 1, 2, {{0, 200, 200}, {1, 400, 200}}, {{0, 0, 1}}},
        {13, 1, 3, {{0, 200, 200}, {1, 400, 200}}, {{0, 0, 1}}},
        {14, 1, 4, {{0, 200, 200}, {1, 400, 200}}, {{0, 0, 1}}},
        {15, 1, 5, {{0, 200, 200}, {1, 400, 200}}, {{0, 0, 1}}},
        {21, 2, 1, {{1, 100, 300}, {2, 300, 300}, {3, 500, 300}}, {}},
        {41, 4, 1, {{0, 300, 300}, {1, 330, 300}}, {}},
    };
    // The category ids skip 3, so the category toggle's index and the id part ways: index 0 is
    // category 1, index 1 is category 2 and index 2 is category 4.
    return gamelevels::databaseSql({{1, "经典", 1}, {2, "普通", 1}, {4, "困难", 1}}, levels);
}

// Gives each test its own small database and two ways of looking at a change: the page's records
// in memory through levelPos and getLevel, and the file through stored. Many tests hold these
// against each other, since a tool may alter the record long before the row is written.
class EditPageTest : public HeadlessGame {
protected:
    void SetUp() override
    {
        HeadlessGame::SetUp();
        // Tests that need other rows call useDatabase again before they open a page.
        useDatabase(makeDatabase(editorSql()));
    }

    // The index is the zero-based place within the category by seq, so open(1, 3) is level 14. The
    // empty scene goes in first so that the page lies on top of another one: the scene count is 2
    // while the page is open, and back has somewhere to return to.
    DralEditPage* open(int catid, int index)
    {
        runScene(Scene::create());
        pushScene(DralEditPage::scene(catid, index));
        return find<DralEditPage>();
    }
    // Opens by level id, leaving the page to work out category and index itself. An id without a
    // row still yields a page, with a null level.
    DralEditPage* openId(int levelId)
    {
        runScene(Scene::create());
        pushScene(DralEditPage::scene(levelId));
        return find<DralEditPage>();
    }

    // Window pixels of a point in the drawing area's coordinates.
    Vec2 windowOf(DralEditPage* page, float ax, float ay)
    {
        // The area layer's y is counted from the bottom of the window while touches count from the
        // top, hence the flip. On a window 569 high with the area at 166, area y 100 becomes 569 -
        // (166 + 100) = 303. x passes through unchanged because the area starts at the window's
        // left edge.
        const float ya = page->getAreaLayer()->getPosition().y;
        return Vec2(ax, float(height()) - (ya + ay));
    }
    // The touch helpers take points of the area layer, not of the level. At a width of 640 the two
    // are the same; on another width the caller must scale and shift first, as
    // AddAndMoveStoreLevelPositionsOnAWideScreen does.
    void areaDown(DralEditPage* p, float x, float y) { touchDown(windowOf(p, x, y).x, windowOf(p, x, y).y); }
    void areaMove(DralEditPage* p, float x, float y) { touchMove(windowOf(p, x, y).x, windowOf(p, x, y).y); }
    void areaUp(DralEditPage* p, float x, float y) { touchUp(windowOf(p, x, y).x, windowOf(p, x, y).y); }
    void areaTap(DralEditPage* p, float x, float y)
    {
        areaDown(p, x, y);
        areaUp(p, x, y);
    }

    // Queries the database file, so an edit held only in memory does not show here. The column
    // name is pasted into the SQL as it stands and must be a column of drallevel; the default one
    // holds the figure as JSON.
    std::string stored(int levelId, const char* column = "data")
    {
        return gamelevels::queryValue(
            databasePath(),
            std::string("select ") + column + " from drallevel where level_id = " + std::to_string(levelId));
    }

    // Takes the tip that comes last among the scene's children, or an empty string when there is
    // none.
    std::string lastTip()
    {
        const std::vector<std::string> all = tips();
        return all.empty() ? "" : all.back();
    }
    // Looks at direct children of the running scene only. Earlier tips that are still up are
    // listed too, which lets a test check a whole series of them and not just the latest.
    std::vector<std::string> tips()
    {
        std::vector<std::string> out;
        for (Node* n : runningScene()->getChildren()) {
            if (auto* tip = dynamic_cast<QZTipLabel*>(n)) {
                out.push_back(tip->getText());
            }
        }
        return out;
    }

    // Reads the dot's record in level coordinates, not the place of its view on the screen. An id
    // without a view makes at() throw, which fails the test.
    static Vec2 levelPos(DralEditPage* page, int dotId) { return page->getDotViews().at(dotId)->getDot()->position; }
};

TEST_F(EditPageTest, OpensOnMoveDotWithNothingShown)
{
    DralEditPage* page = open(1, 0);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getLevel(), nullptr);
    EXPECT_EQ(page->getLevelId(), 11);
    EXPECT_EQ(page->getMode(), kDralEditModeMoveDot);
    // Selected index 1 is the pressed picture of a tool button and 0 the released one; the loop
    // below checks that the other tools are released.
    EXPECT_EQ(page->getToolBar().getToolToggle(kDralEditModeMoveDot)->getSelectedIndex(), 1u);
    for (DralEditMode m : {kDralEditModeAddDot, kDralEditModeDelDot, kDralEditModeAddLine, kDralEditModeDelLine,
                           kDralEditModeSelectAll}) {
        EXPECT_EQ(page->getToolBar().getToolToggle(m)->getSelectedIndex(), 0u) << m;
    }
    EXPECT_EQ(page->getDotViews().size(), 4u);
    EXPECT_EQ(page->getLineViews().size(), 3u);
    for (auto& [id, dot] : page->getDotViews()) {
        EXPECT_FALSE(dot->isDelMenuShown());
        EXPECT_FALSE(dot->isPosShown());
    }
    // Before any touch the label pairs the level id with [0,0]; later it shows the snapped place
    // of the last touch.
    EXPECT_EQ(page->getCurPosLabel()->getText(), "id:11 [0,0]");
    EXPECT_EQ(page->getSeqBox().getSeqEditBox()->getText(), "1");
    EXPECT_EQ(page->getCategoryToggle()->getSelectedIndex(), 0u);
    EXPECT_TRUE(logContains("start create edit page view:11"));
    EXPECT_TRUE(logContains("level id:11 catid:1"));
    EXPECT_TRUE(logContains("clist size:3"));
    EXPECT_TRUE(logContains("cid:4 cname:困难"));
    EXPECT_TRUE(logContains("dot map size:4"));
    EXPECT_TRUE(logContains("line map size:3"));
}

TEST_F(EditPageTest, ToolButtonsShowOneToolAndTheDeleteButtonsOfIt)
{
    DralEditPage* page = open(1, 0);
    // activate() does what a press of the button does, without going through a touch at its place
    // on the screen.
    page->getToolBar().getToolToggle(kDralEditModeDelDot)->activate();
    EXPECT_EQ(page->getMode(), kDralEditModeDelDot);
    for (auto& [id, dot] : page->getDotViews()) {
        EXPECT_TRUE(dot->isDelMenuShown()) << id;
    }
    page->getToolBar().getToolToggle(kDralEditModeDelLine)->activate();
    for (auto& [id, dot] : page->getDotViews()) {
        EXPECT_FALSE(dot->isDelMenuShown()) << id;
    }
    for (auto& [id, line] : page->getLineViews()) {
        EXPECT_TRUE(line->isDelMenuShown()) << id;
    }
    EXPECT_EQ(page->getToolBar().getToolToggle(kDralEditModeDelDot)->getSelectedIndex(), 0u);

    // Tapping the active tool again leaves it active and pressed.
    page->getToolBar().getToolToggle(kDralEditModeDelLine)->activate();
    EXPECT_EQ(page->getMode(), kDralEditModeDelLine);
    EXPECT_EQ(page->getToolBar().getToolToggle(kDralEditModeDelLine)->getSelectedIndex(), 1u);

    page->getToolBar().getToolToggle(kDralEditModeMoveDot)->activate();
    for (auto& [id, line] : page->getLineViews()) {
        EXPECT_FALSE(line->isDelMenuShown()) << id;
    }
    page->getToolBar().getToolToggle(kDralEditModeSelectAll)->activate();
    EXPECT_TRUE(logContains(" -- dral line -- "));
    EXPECT_EQ(lastTip(), "-- 呵呵 --");

    // The positions switch is its own: on, then a new dot starts hidden.
    page->getToolBar().getShowPosToggle()->activate();
    EXPECT_TRUE(page->getDotViews().at(0)->isPosShown());
    page->getToolBar().getToolToggle(kDralEditModeAddDot)->activate();
    // Level 11 holds dots 0 to 3, so the dot made by this tap gets id 4, the one looked up next.
    areaTap(page, 100, 100);
    EXPECT_FALSE(page->getDotViews().at(4)->isPosShown());
    page->getToolBar().getShowPosToggle()->activate();
    EXPECT_FALSE(page->getDotViews().at(0)->isPosShown());
}

TEST_F(EditPageTest, AddDotSnapsToTheGridAndStaysInsideTheSquareFromAbove)
{
    DralEditPage* page = open(2, 0);
    page->getToolBar().getToolToggle(kDralEditModeAddDot)->activate();
    DralLevel* level = page->getLevel();
    // A new dot takes the current max_dot_index as its id and then raises it, so the dots added
    // below are before, before + 1 and so on.
    const int before = level->max_dot_index;
    // Both coordinates go down to a multiple of ten: 123.7 becomes 120 and 58.2 becomes 50.
    areaTap(page, 123.7f, 58.2f);
    areaTap(page, -7.5f, 3);
    areaTap(page, 123.7f, 58.2f);
    areaTap(page, 300, 641);  // snaps to 640: still on the square
    areaTap(page, 300, 655);  // snaps to 650: above it (W = 640)
    // Five taps make four dots: the last one snaps to y 650, above the 640 square, and is refused
    // without using up an id.
    ASSERT_EQ(level->max_dot_index, before + 4);
    EXPECT_EQ(levelPos(page, before), Vec2(120, 50));
    // Left of the area the stored x is -1 and not the grid line -10; the dot is still accepted.
    EXPECT_EQ(levelPos(page, before + 1), Vec2(-1, 0));
    EXPECT_EQ(levelPos(page, before + 2), Vec2(120, 50)) << "a dot may stand on another";
    EXPECT_EQ(levelPos(page, before + 3), Vec2(300, 640));
    EXPECT_EQ(page->getDotViews().size(), 7u);
    EXPECT_TRUE(logContains(" create dot with id 4"));
    // The label follows the refused tap as well: it shows 650 although no dot was made there.
    EXPECT_EQ(page->getCurPosLabel()->getText(), "id:21 [300,650]");
    // The level's own coordinates are 100, 300 and 500, so a 120 in the row could only come from
    // the new dots.
    EXPECT_EQ(stored(21).find("120"), std::string::npos) << "adding is not saving";
}

TEST_F(EditPageTest, AddLineFollowsTheChainAndRefusesADoubledPair)
{
    DralEditPage* page = open(2, 0);  // dots 1, 2, 3 in a row at y 300
    page->getToolBar().getToolToggle(kDralEditModeAddLine)->activate();
    DralLevel* level = page->getLevel();

    // Starts on empty area: the first dot reached starts the chain.
    areaDown(page, 100, 450);
    // Reaching one dot only starts the chain; a line needs a second, different dot, so the map
    // stays empty here.
    areaMove(page, 100, 300);
    EXPECT_TRUE(level->linemap.empty());
    areaMove(page, 200, 300);  // between the dots
    areaMove(page, 300, 300);
    ASSERT_EQ(level->linemap.size(), 1u);
    areaMove(page, 300, 305);  // still on dot 2
    areaMove(page, 500, 300);
    areaUp(page, 500, 300);
    ASSERT_EQ(level->linemap.size(), 2u);
    // The dot just reached becomes d1 and the one before it d2, so a stroke from 1 to 2 is stored
    // as 2, 1. The chain then goes on from dot 2, which gives the second line as 3, 2.
    EXPECT_EQ(level->linemap.at(0)->d1, 2);
    EXPECT_EQ(level->linemap.at(0)->d2, 1);
    EXPECT_EQ(level->linemap.at(1)->d1, 3);
    EXPECT_EQ(level->linemap.at(1)->d2, 2);
    // Comparing the whole list also shows that lingering on dot 2 brought up no extra tip, neither
    // for a line nor for a refusal.
    EXPECT_EQ(tips(), (std::vector<std::string>{"加线成功", "加线成功"}));
    EXPECT_EQ(page->getLineViews().size(), 2u);

    // Back from 3 to 2: that pair is joined already.
    areaDown(page, 500, 300);
    areaMove(page, 300, 300);
    areaUp(page, 300, 300);
    EXPECT_EQ(level->linemap.size(), 2u);
    EXPECT_EQ(lastTip(), "这条线已经存在");
}

TEST_F(EditPageTest, MoveDotRestsAtTheMoveSnapUntilTheTouchEndsThenIsWritten)
{
    DralEditPage* page = open(1, 0);
    areaDown(page, 320, 300);  // dot 3
    ASSERT_EQ(page->getMovingDot(), page->getDotViews().at(3));
    // While the finger is down the dot rests at the touch less the last digit of its whole part:
    // 57.9 - 7 = 50.9 and 101.2 - 1 = 100.2. The fraction stays until the touch ends, when the
    // floor to tens gives (50, 100).
    areaMove(page, 57.9f, 101.2f);
    const Vec2 resting = levelPos(page, 3);
    EXPECT_NEAR(resting.x, 50.9f, 1e-3);
    EXPECT_NEAR(resting.y, 100.2f, 1e-3);
    EXPECT_NE(stored(11).find("{\"id\":3,\"x\":320,\"y\":300}"), std::string::npos)
        << "nothing written while the finger is down";
    areaUp(page, 57.9f, 101.2f);
    EXPECT_EQ(levelPos(page, 3), Vec2(50, 100));
    EXPECT_EQ(page->getMovingDot(), nullptr);
    // The end of the touch writes the row by itself; save was never pressed in this test.
    EXPECT_NE(stored(11).find("{\"id\":3,\"x\":50,\"y\":100}"), std::string::npos) << stored(11);
}

TEST_F(EditPageTest, ATouchOnOverlappingDotsTakesTheLowerId)
{
    DralEditPage* page = open(4, 0);  // dots 0 (300) and 1 (330) overlap between 298 and 332
    // The touch is 15 units from either centre, so distance cannot choose between the dots and the
    // id decides.
    areaDown(page, 315, 300);
    EXPECT_EQ(page->getMovingDot(), page->getDotViews().at(0));
    areaUp(page, 315, 300);
}

TEST_F(EditPageTest, SelectAllMovesByWholeUnitsThenFloorSnapsAndWrites)
{
    DralEditPage* page = open(1, 0);
    page->getToolBar().getToolToggle(kDralEditModeSelectAll)->activate();
    // Window y grows downwards: a finger move of (10.6, -3.2) in the area is +3.2 there.
    touchDown(400, 500);
    touchMove(410.6f, 503.2f);
    // The move is cut towards zero to whole units: 10.6 gives 10 and -3.2 gives -3, so (170, 200)
    // becomes (180, 197). Rounding down would have given -4 and 196.
    EXPECT_EQ(levelPos(page, 0), Vec2(180, 197));
    EXPECT_EQ(levelPos(page, 3), Vec2(330, 297));
    touchMove(415.9f, 503.2f);  // 5.3 more: 5
    EXPECT_EQ(levelPos(page, 0), Vec2(185, 197));
    touchUp(415.9f, 503.2f);
    // Letting go floors each coordinate to the grid: dot 0 goes from (185, 197) to (180, 190), and
    // dot 2 from (335, 397) to (330, 390). The row is written at the same moment, without save.
    EXPECT_EQ(levelPos(page, 0), Vec2(180, 190));
    EXPECT_EQ(levelPos(page, 2), Vec2(330, 390));
    EXPECT_NE(stored(11).find("{\"id\":0,\"x\":180,\"y\":190}"), std::string::npos) << stored(11);
}

TEST_F(EditPageTest, DeleteButtonsRemoveLinesThenDotsAndSaveStoresIt)
{
    DralEditPage* page = open(1, 0);
    DralLevel* level = page->getLevel();
    page->getToolBar().getToolToggle(kDralEditModeDelDot)->activate();
    page->getDotViews().at(0)->del_dot_toggled(nullptr);  // still on two lines
    EXPECT_EQ(lastTip(), "请先删除所有与圆点关联的线");
    EXPECT_EQ(level->dotmap.size(), 4u);

    page->getToolBar().getToolToggle(kDralEditModeDelLine)->activate();
    page->getLineViews().at(0)->del_line_toggled(nullptr);
    page->getLineViews().at(2)->del_line_toggled(nullptr);
    EXPECT_EQ(level->linemap.size(), 1u);
    EXPECT_EQ(page->getLineViews().size(), 1u);
    page->getToolBar().getToolToggle(kDralEditModeDelDot)->activate();
    page->getDotViews().at(0)->del_dot_toggled(nullptr);
    EXPECT_EQ(level->dotmap.count(0), 0u);
    EXPECT_EQ(page->getDotViews().count(0), 0u);

    page->save_toggled(nullptr);
    EXPECT_EQ(lastTip(), "-- save ok --");
    EXPECT_EQ(stored(11).find("{\"id\":0,"), std::string::npos) << stored(11);
    EXPECT_NE(stored(11).find("\"max_dot_index\":4"), std::string::npos) << "ids are never reused";

    // The manager reloaded; the page goes on with its record and writes the same row.
    EXPECT_NE(LevelManager::sharedManager()->getLevelWithID(11), level);
    page->getToolBar().getToolToggle(kDralEditModeAddDot)->activate();
    // The dot gets id 4 although 0 is free again, because ids go on from max_dot_index.
    areaTap(page, 420, 420);
    page->save_toggled(nullptr);
    EXPECT_NE(stored(11).find("{\"id\":4,\"x\":420,\"y\":420}"), std::string::npos) << stored(11);
    // Still the five, one and one rows of editorSql: a second save from the page's own record
    // updates its row and does not insert another.
    EXPECT_EQ(gamelevels::queryValue(databasePath(), "select count(*) from drallevel"), "7");
}

TEST_F(EditPageTest, TheOneWayToolTurnsATappedLineAndSaveAndExportKeepIt)
{
    DralEditPage* page = open(1, 0);
    // Beside the line tools: after delete line, before the twice tool, select all and next.
    EXPECT_FLOAT_EQ(windowPosition(page->getToolBar().getToolToggle(kDralEditModeOneWay)).x, 200);
    EXPECT_FLOAT_EQ(windowPosition(page->getToolBar().getToolToggle(kDralEditModeTwice)).x, 280);
    EXPECT_FLOAT_EQ(windowPosition(page->getToolBar().getToolToggle(kDralEditModeSelectAll)).x, 360);
    page->getToolBar().getToolToggle(kDralEditModeOneWay)->activate();
    EXPECT_EQ(page->getMode(), kDralEditModeOneWay);
    EXPECT_EQ(page->getToolBar().getToolToggle(kDralEditModeOneWay)->getSelectedIndex(), 1u);
    EXPECT_EQ(page->getToolBar().getToolToggle(kDralEditModeMoveDot)->getSelectedIndex(), 0u);

    DralLine* base = page->getLevel()->linemap.at(0);  // 0-1 along the bottom
    areaTap(page, 320, 200);
    EXPECT_TRUE(base->dir);
    EXPECT_EQ(lastTip(), "单向线");
    EXPECT_FALSE(page->getLineViews().at(0)->getArrows().empty());
    areaTap(page, 320, 200);
    EXPECT_EQ(lastTip(), "方向已掉转");
    // Turning swaps the line's d1 and d2 and leaves dir set, so the direction is always read from
    // d1 to d2.
    EXPECT_EQ(page->getLineViews().at(0)->getDotIDList(), (std::vector<int>{1, 0}));
    EXPECT_EQ(page->getLineViews().size(), 3u);
    EXPECT_EQ(page->getDotViews().at(0)->getLineViews().size(), 2u) << "the old view left its dots";
    // Neither this tap nor the next may change the line: a touch on a dot is not taken as one on
    // the line that ends there.
    areaTap(page, 170, 200);  // on dot 0: no line
    areaTap(page, 320, 100);  // far from every line
    EXPECT_EQ(base->d1, 1);
    EXPECT_TRUE(base->dir);

    page->save_toggled(nullptr);
    EXPECT_NE(stored(11).find("{\"d1\":1,\"d2\":0,\"dash\":false,\"dir\":true,\"id\":0}"), std::string::npos)
        << stored(11);
    // What the export makes of the saved level: its dots a..d in id order, the turned
    // line one-way from b to a.
    const std::string out = dataDir() + "exported";
    const std::string command =
        std::string(ONESTROKE_BIN_DIR) + "/leveltool export " + databasePath() + " " + out + " >/dev/null 2>&1";
    // Runs the real tool on the file just saved, so the stored JSON is checked by a second reader
    // and not only by a text search. Its own output is thrown away; a failure shows in the exit
    // status.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out + "/classic.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("level 11\ndot a 170 200  b 470 200  c 320 400  d 320 300\noneway b a\npath b c a\n"),
              std::string::npos)
        << text.str();

    // The third state closes the round. The save in between does not reset the cycle, because the
    // page keeps working on the same line record.
    areaTap(page, 320, 200);
    EXPECT_EQ(lastTip(), "双向线");
    EXPECT_FALSE(base->dir);
    EXPECT_TRUE(page->getLineViews().at(0)->getArrows().empty());
}

// A one-way line's chevrons and its delete cross hang in the line's overlay, which the
// line layer draws above every bar: a tap on the cross still deletes the line, and its
// chevrons go with it while the other one-way line keeps its own.
TEST_F(EditPageTest, ATapOnTheCrossOfAOneWayLineDeletesItWithItsChevrons)
{
    DralEditPage* page = open(1, 0);
    page->getToolBar().getToolToggle(kDralEditModeOneWay)->activate();
    areaTap(page, 320, 200);  // the bottom line, 0-1
    areaTap(page, 395, 300);  // the right side, 1-2
    DralLineView* bottom = page->getLineViews().at(0);
    ASSERT_EQ(bottom->getArrows().size(), 2u);
    ASSERT_EQ(page->getLineViews().at(1)->getArrows().size(), 2u);
    // 222 units of room, 39 off each dot, hold two 111 apart: at x 264.5 and 375.5.
    EXPECT_NEAR(windowPosition(bottom->getArrows()[0]).x, 264.5f, 1e-2);
    // The line is 300 long and runs from x 170. Less 39 at either end, 222 remain from x 209, and
    // each chevron takes the middle of its 111 share: 209 + 55.5 = 264.5, and 111 further on
    // 375.5.
    EXPECT_NEAR(windowPosition(bottom->getArrows()[1]).x, 375.5f, 1e-2);

    page->getToolBar().getToolToggle(kDralEditModeDelLine)->activate();
    ASSERT_TRUE(bottom->isDelMenuShown());
    engine::Node* cross = findByClass("ImageItem", bottom->getOverlay());
    ASSERT_NE(cross, nullptr);
    // A real touch at the cross's place, unlike the direct del_line_toggled calls elsewhere, so it
    // also proves that the touch reaches a button hanging in the overlay. The view behind bottom
    // is gone afterwards, and the pointer must not be used again.
    tapNode(cross);
    EXPECT_EQ(page->getLineViews().count(0), 0u);
    EXPECT_EQ(page->getLevel()->linemap.count(0), 0u);
    EXPECT_EQ(findAllByClass("DralLineView").size(), 2u);
    EXPECT_EQ(page->getLineViews().at(1)->getArrows().size(), 2u);
}

TEST_F(EditPageTest, TheTwiceToolCyclesATappedLineAndSaveAndExportKeepIt)
{
    DralEditPage* page = open(1, 0);
    page->getToolBar().getToolToggle(kDralEditModeTwice)->activate();
    EXPECT_EQ(page->getMode(), kDralEditModeTwice);
    EXPECT_EQ(page->getToolBar().getToolToggle(kDralEditModeTwice)->getSelectedIndex(), 1u);
    EXPECT_EQ(page->getToolBar().getToolToggle(kDralEditModeOneWay)->getSelectedIndex(), 0u);

    DralLine* base = page->getLevel()->linemap.at(0);  // 0-1 along the bottom
    EXPECT_FALSE(page->getLineViews().at(0)->showsTwiceLook());
    areaTap(page, 320, 200);
    // The record keeps "draw twice" in dash and "one-way" in dir. This tool touches only dash and
    // has two states, against the three of the one-way tool.
    EXPECT_TRUE(base->dash);
    EXPECT_FALSE(base->dir);
    EXPECT_EQ(lastTip(), "画两遍的线");
    EXPECT_TRUE(page->getLineViews().at(0)->showsTwiceLook());
    ASSERT_NE(page->getLineViews().at(0)->getTwiceMark(), nullptr);
    EXPECT_EQ(page->getLineViews().size(), 3u);
    EXPECT_EQ(page->getDotViews().at(0)->getLineViews().size(), 2u) << "the old view left its dots";

    // One-way as well: the two flags are apart.
    page->getToolBar().getToolToggle(kDralEditModeOneWay)->activate();
    areaTap(page, 320, 200);
    EXPECT_TRUE(base->dir);
    EXPECT_TRUE(base->dash);
    EXPECT_TRUE(page->getLineViews().at(0)->showsTwiceLook());
    EXPECT_FALSE(page->getLineViews().at(0)->getArrows().empty());

    page->save_toggled(nullptr);
    EXPECT_NE(stored(11).find("{\"d1\":0,\"d2\":1,\"dash\":true,\"dir\":true,\"id\":0}"), std::string::npos)
        << stored(11);
    const std::string out = dataDir() + "exported";
    const std::string command =
        std::string(ONESTROKE_BIN_DIR) + "/leveltool export " + databasePath() + " " + out + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out + "/classic.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(
        text.str().find("level 11\ndot a 170 200  b 470 200  c 320 400  d 320 300\ntwice oneway a b\npath b c a\n"),
        std::string::npos)
        << text.str();

    page->getToolBar().getToolToggle(kDralEditModeTwice)->activate();
    areaTap(page, 320, 200);
    EXPECT_EQ(lastTip(), "画一遍的线");
    // Going back to a single pass clears dash alone; the direction set with the other tool
    // remains.
    EXPECT_FALSE(base->dash);
    EXPECT_TRUE(base->dir);
    EXPECT_FALSE(page->getLineViews().at(0)->showsTwiceLook());
    EXPECT_EQ(page->getLineViews().at(0)->getTwiceMark(), nullptr);
}

TEST_F(EditPageTest, SequenceBoxStoresANewNonZeroLeadingNumber)
{
    // The box's text is read as its leading whole number, and text without one counts as 0. Zero
    // is not stored, nor is the number the level already has, so "x5", "", "0" and "1" leave the
    // row alone, while "12abc" stores 12 and "-3" stores -3.
    struct Case {
        const char* text;
        const char* seq;  // stored afterwards
        const char* log;
    } cases[] = {
        {"12abc", "12", "--do update seq --"}, {"x5", "1", "--not update seq --"}, {"0", "1", "--not update seq --"},
        {"1", "1", "--not update seq --"},     {"", "1", "--not update seq --"},   {"-3", "-3", "--do update seq --"},
    };
    for (const Case& c : cases) {
        // The cases must not build on each other: after "12abc" the row would hold 12, and the old
        // log lines would satisfy the checks of a later case, hence the new database and the
        // cleared spies.
        useDatabase(makeDatabase(editorSql()));
        clearSpies();
        DralEditPage* page = open(1, 0);
        TextBox* box = page->getSeqBox().getSeqEditBox();
        // setText puts the text in unfiltered. Typed input drops letters, as the next test shows,
        // so "12abc" could not be brought in that way.
        box->setText(c.text);
        box->beginEditing();
        // The number is taken over when editing ends, so a beginEditing must come first even
        // though nothing is typed.
        box->endEditing();
        EXPECT_EQ(stored(11, "seq"), c.seq) << c.text;
        EXPECT_TRUE(logContains(c.log)) << c.text;
        EXPECT_TRUE(logContains(std::string("text box:") + c.text)) << c.text;
        EXPECT_EQ(page->getLevel()->seq, 1) << "the page's record keeps its number";
    }
}

TEST_F(EditPageTest, TypingIntoTheBoxKeepsDigitsAndReturnEndsEditing)
{
    DralEditPage* page = open(1, 1);  // seq 2
    TextBox* box = page->getSeqBox().getSeqEditBox();
    tapNode(box);
    ASSERT_TRUE(box->isEditing());
    // Removes the 2 that the box opened with; otherwise the typed 9 would be added to it.
    box->deleteLastCharacter();
    box->typeText("9a");
    EXPECT_EQ(box->getText(), "9");
    box->pressReturn();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(stored(12, "seq"), "9");
    // The lists were rebuilt: level 12 is now last of its category.
    EXPECT_EQ(LevelManager::sharedManager()->getLevelWithIndex(1, 4)->level_id, 12);
}

TEST_F(EditPageTest, CategoryIsStoredOnlyBySave)
{
    DralEditPage* page = open(1, 0);
    page->getCategoryToggle()->activate();  // to the second category, 2
    EXPECT_EQ(page->getLevel()->catid, 2);
    EXPECT_TRUE(logContains("category toggled at 1 catid:2"));
    // Leaves with the category changed only in the page's record; the row must still say 1.
    page->back_toggled(nullptr);
    advance(0.1f);
    EXPECT_EQ(stored(11, "catid"), "1");

    page = open(1, 1);
    page->getCategoryToggle()->activate();
    // Two steps from index 0 reach index 2, which is category 4.
    page->getCategoryToggle()->activate();  // 4
    page->save_toggled(nullptr);
    EXPECT_EQ(stored(12, "catid"), "4");
}

TEST_F(EditPageTest, NextOpensTheFollowingLevelUntilTheLast)
{
    DralEditPage* page = open(1, 3);
    EXPECT_EQ(page->getLevelId(), 14);
    page->next_toggled(nullptr);
    // One step is enough for the fade to become the current scene; the longer advance below lets
    // it run out.
    step();
    ASSERT_NE(dynamic_cast<FadeTransition*>(theatre()->getCurrentScene()), nullptr);
    EXPECT_EQ(dynamic_cast<FadeTransition*>(theatre()->getCurrentScene())->getFadeColor(), Rgb(0, 0, 0));
    advance(1.0f);
    // The page has to be looked up again, because next replaced the old one together with its
    // scene.
    page = find<DralEditPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getLevelIndex(), 4);
    EXPECT_EQ(page->getLevelId(), 15);
    EXPECT_EQ(theatre()->getSceneCount(), 2u) << "replaced, not pushed";
    // Level 15 is the fifth and last of the category, so the page stays and only a tip comes up.
    page->next_toggled(nullptr);
    EXPECT_EQ(lastTip(), "没有下一关了");
}

TEST_F(EditPageTest, APageMadeFromAnIdFindsItsPlaceForNext)
{
    DralEditPage* page = openId(13);
    // Level 13 is third by seq in category 1, hence index 2. Next depends on the page having found
    // this place, since only the id was given.
    EXPECT_EQ(page->getCategoryId(), 1);
    EXPECT_EQ(page->getLevelIndex(), 2);
    page->next_toggled(nullptr);
    advance(1.0f);
    EXPECT_EQ(find<DralEditPage>()->getLevelId(), 14);
}

TEST_F(EditPageTest, AMissingLevelShowsTheEmptyAreaAndIgnoresEverything)
{
    DralEditPage* page = openId(999);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getLevel(), nullptr);
    EXPECT_TRUE(logContains("edit page: no level with id 999; nothing to edit"));
    // From here on the controls are used with a null level behind them; none may crash, add a dot
    // or write a row.
    EXPECT_EQ(lastTip(), "找不到这一关");
    page->getToolBar().getToolToggle(kDralEditModeAddDot)->activate();
    areaTap(page, 100, 100);
    page->save_toggled(nullptr);
    page->next_toggled(nullptr);
    page->getSeqBox().getSeqEditBox()->setText("5");
    page->getSeqBox().getSeqEditBox()->beginEditing();
    page->getSeqBox().getSeqEditBox()->endEditing();
    EXPECT_TRUE(page->getDotViews().empty());
    // The one row with seq 5 is level 15, which had it from the start; a count of 2 would mean the
    // box had written to some row.
    EXPECT_EQ(gamelevels::queryValue(databasePath(), "select count(*) from drallevel where seq = 5"), "1");
    EXPECT_EQ(theatre()->getSceneCount(), 2u);
    page->back_toggled(nullptr);
    advance(0.1f);
    EXPECT_EQ(theatre()->getSceneCount(), 1u) << "back still leaves";
}

TEST_F(EditPageTest, ALineToAMissingDotIsSkippedWithALogLine)
{
    useDatabase(makeDatabase(gamelevels::databaseSql(
        {{1, "经典", 1}, {2, "普通", 1}}, {{11, 1, 1, {{0, 200, 200}, {1, 400, 200}}, {{0, 0, 1}, {1, 1, 7}}}})));
    DralEditPage* page = open(1, 0);
    EXPECT_EQ(page->getLineViews().size(), 1u);
    EXPECT_TRUE(logContains("edit page: line 1 joins dot 1 and dot 7, one of which is not shown; line skipped"));
    EXPECT_EQ(page->getCheckLabel()->getText(), "线 1 连着不存在的点");
}

TEST_F(EditPageTest, TheCheckLineFollowsEveryChange)
{
    DralEditPage* page = open(1, 0);  // a triangle and a dot on no line
    EXPECT_EQ(page->getCheckLabel()->getText(), "点 3 不在任何线上");
    page->getToolBar().getToolToggle(kDralEditModeAddLine)->activate();
    // Joins dot 2 to the lone dot 3. Dots 2 and 3 then have three lines and one, and dots 0 and 1
    // have two each: exactly two dots with an odd count, so one stroke can draw the figure.
    areaDown(page, 320, 400);
    areaMove(page, 320, 300);
    areaUp(page, 320, 300);
    EXPECT_EQ(page->getCheckLabel()->getText(), "可以一笔画出");
    page->getToolBar().getToolToggle(kDralEditModeSelectAll)->activate();
    areaDown(page, 320, 300);
    // Shifts the figure 30 to the right, to x 200..500. Its middle is now 350 and not 320, which
    // the check line reports although the lines are unchanged.
    areaMove(page, 350, 300);
    areaUp(page, 350, 300);
    EXPECT_EQ(page->getCheckLabel()->getText(), "图形没有放在画板中间");
    // Drags the figure back by the same 30, so that the next message comes from the deleted lines
    // and not from the position.
    areaDown(page, 350, 300);
    areaMove(page, 320, 300);
    areaUp(page, 320, 300);
    page->getToolBar().getToolToggle(kDralEditModeDelLine)->activate();
    page->getLineViews().at(0)->del_line_toggled(nullptr);
    page->getLineViews().at(2)->del_line_toggled(nullptr);
    EXPECT_EQ(page->getCheckLabel()->getText(), "点 0 不在任何线上");
}

// Shares the database and the helpers of EditPageTest but starts the game wider and in English.
// Only the tests written for this fixture run with it; those of the base class are not repeated.
class EditPageEnglishTest : public EditPageTest {
protected:
    GameConfig config() const override { return GameConfig().atWidth(720).withLang("en"); }
};

TEST_F(EditPageEnglishTest, LaysOutByTheWidthScaleAndChecksInEnglish)
{
    // From the window's 1280 the title takes 108, the gap 124 and the picture 675, which leaves
    // 373 as the height of the area's lower edge.
    DralEditPage* page = open(1, 0);
    // k = 1.125: title 108 high, area picture 675, gap trunc((1172 - 675) / 4) = 124.
    EXPECT_FLOAT_EQ(page->getAreaLayer()->getPosition().y, 373);
    // The area layer is a square of the window's width, taller than the 675 of its picture.
    EXPECT_EQ(page->getAreaLayer()->getSize(), Size(720, 720));
    const Rect seq = windowBox(page->getSeqBox().getSeqEditBox());
    EXPECT_FLOAT_EQ(seq.origin.x, 600);  // centre at W - qw = 640
    EXPECT_FLOAT_EQ(seq.size.width, 80);
    EXPECT_EQ(page->getCheckLabel()->getText(), "dot 3 is on no line");
    const Vec2 tool = windowPosition(page->getToolBar().getToolToggle(kDralEditModeDelDot));
    // The second of the tools in its row: half a tool, 45, plus one whole tool, 90, makes 135.
    EXPECT_FLOAT_EQ(tool.x, 135);                // edge to edge as drawn, 80 x 1.125 = 90
    EXPECT_FLOAT_EQ(tool.y, 1280 - (373 - 45));  // hangs from the area
}

// On a screen narrower than 640 the whole page is the 640 one made smaller: the figure
// on its picture, the tools edge to edge, the sequence box above the area.
class EditPageNarrowTest : public EditPageTest {
protected:
    GameConfig config() const override { return GameConfig().withSize(320, 569).withLang("en"); }
};

TEST_F(EditPageNarrowTest, ShrinksWithTheScreen)
{
    // Of the 569 units the title takes 48, the gap 55 and the picture 300, so the area starts at
    // 166.
    DralEditPage* page = open(1, 0);
    // k = 0.5: title 48 high, area picture 300, gap trunc((521 - 300) / 4) = 55.
    EXPECT_FLOAT_EQ(page->getAreaLayer()->getPosition().y, 166);
    const Rect seq = windowBox(page->getSeqBox().getSeqEditBox());
    EXPECT_FLOAT_EQ(seq.origin.x, 260);  // 80 x 0.5 wide, centre at W - 40 = 280
    EXPECT_FLOAT_EQ(seq.size.width, 40);
    EXPECT_FLOAT_EQ(seq.origin.y, 48 + 40 - 20);  // its centre 80 x 0.5 under the title bar
    const Vec2 tool = windowPosition(page->getToolBar().getToolToggle(kDralEditModeDelDot));
    EXPECT_FLOAT_EQ(tool.x, 60);                // edge to edge as drawn, 80 x 0.5 = 40
    EXPECT_FLOAT_EQ(tool.y, 569 - (166 - 20));  // hangs from the area
    const Vec2 selectAll = windowPosition(page->getToolBar().getToolToggle(kDralEditModeSelectAll));
    // The fifth place in its row: half a tool, 20, plus four tools of 40 makes 180.
    EXPECT_FLOAT_EQ(selectAll.x, 180);  // after the one-way and twice tools
    // The second row lies one tool, 40, below the first: its centre is 60 under the area's edge
    // against 20 for the first row.
    EXPECT_FLOAT_EQ(selectAll.y, 569 - (166 - 60));
    // Dot 0 at level (170, 200): area (85, 100), on the picture spanning x 10..310.
    const Vec2 dot = windowPosition(page->getDotViews().at(0));
    EXPECT_FLOAT_EQ(dot.x, 85);
    EXPECT_FLOAT_EQ(dot.y, 569 - (166 + 100));
    EXPECT_FLOAT_EQ(windowBox(page->getDotViews().at(0)).size.width, 37);
}

TEST_F(EditPageEnglishTest, SelectAllMovesLevelPositionsWithoutAJumpOnAWideScreen)
{
    DralEditPage* page = open(1, 0);
    page->getToolBar().getToolToggle(kDralEditModeSelectAll)->activate();
    touchDown(400, 600);
    // The window's 10.6 is taken as 10 level units without dividing by the page's scale; divided
    // by 1.125 it would be 9.4, and dot 0 would stand at 179 instead of 180.
    touchMove(410.6f, 603.2f);
    // The level positions move by the whole-unit delta; the views' screen places are
    // never taken for level positions (at 720 they differ by the area scale).
    EXPECT_EQ(levelPos(page, 0), Vec2(180, 197));
    EXPECT_EQ(levelPos(page, 3), Vec2(330, 297));
    touchUp(410.6f, 603.2f);
    EXPECT_EQ(levelPos(page, 0), Vec2(180, 190));
}

// At 720 the views scale and shift the figure: a dot is stored where it is seen, in
// level coordinates, not at the touch's pixels (which at window x 620 would put it
// half off the picture's right edge).
TEST_F(EditPageEnglishTest, AddAndMoveStoreLevelPositionsOnAWideScreen)
{
    DralEditPage* page = open(2, 0);
    page->getToolBar().getToolToggle(kDralEditModeAddDot)->activate();
    touchDown(620, 300);
    touchUp(620, 300);
    // max_dot_index is the next free id, so the dot just made has the one below it.
    const int added = page->getLevel()->max_dot_index - 1;
    EXPECT_EQ(levelPos(page, added), Vec2(560, 550));
    const Vec2 seen = windowPosition(page->getDotViews().at(added));
    // Snapping down moves the dot by less than one grid step of 10 level units, slightly more than
    // 10 pixels at this width; hence the tolerance of 11.
    EXPECT_NEAR(seen.x, 620, 11);
    EXPECT_NEAR(seen.y, 300, 11);

    page->getToolBar().getToolToggle(kDralEditModeMoveDot)->activate();
    const float k = dralAreaScaleAt(720);
    const float shift = dralAreaXAt(0, 720);
    // Turns level coordinates into area ones the way the views do: x is scaled and shifted, y only
    // scaled.
    areaDown(page, 100 * k + shift, 300 * k);  // dot 1 at (100, 300)
    ASSERT_EQ(page->getMovingDot(), page->getDotViews().at(1));
    areaMove(page, 57.9f * k + shift, 101.2f * k);
    // The same 50.9 as on the 640 page: the move snap works on level coordinates after the touch
    // has been converted back. The wider tolerance allows for the float rounding of that round
    // trip.
    EXPECT_NEAR(levelPos(page, 1).x, 50.9f, 1e-2);
    areaUp(page, 57.9f * k + shift, 101.2f * k);
    EXPECT_EQ(levelPos(page, 1), Vec2(50, 100));
    EXPECT_NE(stored(21).find("{\"id\":1,\"x\":50,\"y\":100}"), std::string::npos) << stored(21);
}

// Category 1 of one level whose data column is the given SQL value, and a second level.
std::string oneLevelSql(const std::string& data)
{
    // Level 11 is inserted by hand because its data may be broken or NULL. The argument goes into
    // the statement as it stands, so the caller must bring the quotes of a string literal. With
    // seq 1 it comes before level 12 and is what open(1, 0) shows.
    return gamelevels::databaseSql({{1, "经典", 1}, {2, "普通", 1}},
                                   {{12, 1, 2, {{0, 200, 200}, {1, 400, 200}}, {{0, 0, 1}}}}) +
           "insert into drallevel(level_id,catid,data,seq) values(11,1," + data + ",1);";
}

std::string dotsJson(int count)
{
    std::string dots;
    for (int i = 0; i < count; ++i) {
        // Dots stand eight to a row, 70 apart across and 60 apart upwards, from (40, 40). Dot 9,
        // for example, is at 40 + 1 * 70 = 110 and 40 + 1 * 60 = 100.
        dots += std::string(i ? "," : "") + "{\"id\":" + std::to_string(i) +
                ",\"x\":" + std::to_string(40 + i % 8 * 70) + ",\"y\":" + std::to_string(40 + i / 8 * 60) + "}";
    }
    return "{\"dotmap\":[" + dots + "],\"linemap\":null,\"max_dot_index\":" + std::to_string(count) +
           ",\"max_line_index\":0}";
}

// A row whose figure the loader refused is never written over: every tool, save, the
// category and the sequence box leave the file as it was.
TEST_F(EditPageTest, ALevelThatDidNotLoadOpensReadOnlyAndIsNeverWritten)
{
    const char* const cases[] = {
        "'{\"dotmap\":[{\"id\":0'", "NULL", "'{\"dotmap\":5,\"linemap\":null}'",
        // Lines no stroke can trace: to its own dot, and a second line between two dots.
        "'{\"dotmap\":[{\"id\":0,\"x\":200,\"y\":200}],\"linemap\":[{\"d1\":0,\"d2\":0,\"id\":0}]}'",
        "'{\"dotmap\":[{\"id\":0,\"x\":200,\"y\":200},{\"id\":1,\"x\":400,\"y\":200}],"
        "\"linemap\":[{\"d1\":0,\"d2\":1,\"id\":0},{\"d1\":0,\"d2\":1,\"id\":1}]}'"};
    std::vector<std::string> all(std::begin(cases), std::end(cases));
    // 66 dots is one more than the loader takes; the figure is well formed otherwise.
    all.push_back("'" + dotsJson(66) + "'");
    for (const std::string& data : all) {
        SCOPED_TRACE(data.substr(0, 40));
        useDatabase(makeDatabase(oneLevelSql(data)));
        clearSpies();
        // Kept as the query returns it, so that the comparison after the edits also works for the
        // NULL row.
        const std::string before = stored(11);
        DralEditPage* page = open(1, 0);
        ASSERT_EQ(page->getLevelId(), 11);
        EXPECT_TRUE(page->isReadOnly());
        EXPECT_TRUE(logContains("edit page: level 11: its stored figure could not be read; opened read-only"));
        EXPECT_EQ(lastTip(), "这一关的图形读不出来\n只能查看");
        EXPECT_EQ(page->getCheckLabel()->getText(), "图形读不出来：只能查看");

        // From here each way of changing or writing the level is tried in turn: save, moving the
        // figure, a new dot, the category and the sequence number.
        page->save_toggled(nullptr);
        page->getToolBar().getToolToggle(kDralEditModeSelectAll)->activate();
        touchDown(300, 500);
        touchMove(320, 520);
        touchUp(320, 520);
        page->getToolBar().getToolToggle(kDralEditModeAddDot)->activate();
        areaTap(page, 300, 300);
        page->getCategoryToggle()->activate();
        page->getSeqBox().getSeqEditBox()->setText("7");
        page->getSeqBox().getSeqEditBox()->beginEditing();
        page->getSeqBox().getSeqEditBox()->endEditing();
        EXPECT_TRUE(page->getDotViews().empty());
        EXPECT_EQ(page->getLevel()->catid, 1);
        EXPECT_NE(lastTip(), "-- save ok --");
        EXPECT_EQ(stored(11), before);
        EXPECT_EQ(stored(11, "seq"), "1");
        EXPECT_EQ(stored(11, "catid"), "1");
        EXPECT_TRUE(logContains("edit page: level 11 is read-only; save refused"));
    }
}

// The editor holds the loader's bound: a 66th dot is named on the check line and no
// save writes it (the next start would refuse the level).
TEST_F(EditPageTest, AFigureOverTheLoadersBoundIsNotSaved)
{
    // 65 dots are exactly the bound, so the level loads and can be edited.
    useDatabase(makeDatabase(oneLevelSql("'" + dotsJson(65) + "'")));
    const std::string before = stored(11);
    DralEditPage* page = open(1, 0);
    ASSERT_FALSE(page->isReadOnly());
    page->getToolBar().getToolToggle(kDralEditModeAddDot)->activate();
    // A free spot: the dots of dotsJson reach only to x 530 and start at y 40.
    areaTap(page, 590, 20);
    EXPECT_EQ(page->getCheckLabel()->getText(), "66 个点：最多 65 个");
    page->save_toggled(nullptr);
    EXPECT_EQ(lastTip(), "-- 保存失败 --\n66 个点：最多 65 个");
    EXPECT_TRUE(logContains("edit page: level 11 not saved: 66 dots: at most 65"));
    // The end of a move writes too; it is held to the same bound.
    page->getToolBar().getToolToggle(kDralEditModeMoveDot)->activate();
    // Moves dot 0 from (40, 40) to (50, 50). The record changes, but the write at the end of the
    // touch is held back.
    areaDown(page, 40, 40);
    areaUp(page, 50, 50);
    EXPECT_EQ(stored(11), before);

    page->getToolBar().getToolToggle(kDralEditModeDelDot)->activate();
    // The views are ordered by id, so the last one is the dot added above; without it the figure
    // is back at 65.
    page->getDotViews().rbegin()->second->del_dot_toggled(nullptr);
    page->save_toggled(nullptr);
    EXPECT_EQ(lastTip(), "-- save ok --");
    // The move whose write was refused is still in the record and reaches the file with this save.
    EXPECT_NE(stored(11).find("{\"id\":0,\"x\":50,\"y\":50}"), std::string::npos) << stored(11);
}

// Level 12 moves to the front; next goes to the level that now follows it (11), not
// to the index after the one the page opened at.
TEST_F(EditPageTest, NextAfterASequenceChangeGoesToTheLevelThatNowFollows)
{
    DralEditPage* page = open(1, 1);
    ASSERT_EQ(page->getLevelId(), 12);
    // A negative number counts as a new one, and -1 puts level 12 before level 11, which has seq
    // 1. The order becomes 12, 11, 13, 14, 15.
    page->getSeqBox().getSeqEditBox()->setText("-1");
    page->getSeqBox().getSeqEditBox()->beginEditing();
    page->getSeqBox().getSeqEditBox()->endEditing();
    ASSERT_EQ(LevelManager::sharedManager()->getLevelWithIndex(1, 0)->level_id, 12);
    page->next_toggled(nullptr);
    advance(1.0f);
    page = find<DralEditPage>();
    ASSERT_NE(page, nullptr);
    // Going on from the opening index 1 would have led to index 2, level 13, and skipped level 11.
    EXPECT_EQ(page->getLevelId(), 11);
    EXPECT_EQ(page->getLevelIndex(), 1);
}

// What the game plays after the editor is what the file holds.
TEST_F(EditPageTest, BackWithoutSavingLeavesTheGamePlayingWhatIsSaved)
{
    DralEditPage* page = open(1, 0);
    page->getToolBar().getToolToggle(kDralEditModeAddDot)->activate();
    areaTap(page, 420, 420);
    page->back_toggled(nullptr);
    advance(0.1f);
    EXPECT_TRUE(logContains("edit page: level 11 left without saving; the game keeps what is saved"));
    // The dot added before leaving exists only in the page, so the manager still has the four
    // stored dots.
    EXPECT_EQ(LevelManager::sharedManager()->getLevelWithID(11)->dotmap.size(), 4u);

    // A sequence change reloads the manager under the page; a move written after it
    // still reaches the game.
    page = open(1, 0);
    page->getSeqBox().getSeqEditBox()->setText("9");
    page->getSeqBox().getSeqEditBox()->beginEditing();
    page->getSeqBox().getSeqEditBox()->endEditing();
    areaDown(page, 320, 300);  // dot 3
    // There is no move in between: the end of the touch alone carries the dot to its place.
    areaUp(page, 300, 100);
    page->back_toggled(nullptr);
    advance(0.1f);
    const DralLevel* played = LevelManager::sharedManager()->getLevelWithID(11);
    EXPECT_EQ(played->dotmap.at(3)->position, Vec2(300, 100));
    // The page's own record still says seq 1 after the box stored 9, so the write at the end of
    // the move must not put its old number back.
    EXPECT_EQ(played->seq, 9);
}

TEST_F(EditPageTest, TheSequenceBoxTakesAtMostTenDigits)
{
    DralEditPage* page = open(1, 1);
    TextBox* box = page->getSeqBox().getSeqEditBox();
    tapNode(box);
    box->deleteLastCharacter();
    box->typeText("123456789012345");
    // The first ten digits are kept and the other five dropped. The result, 1234567890, still fits
    // a signed 32-bit integer.
    EXPECT_EQ(box->getText(), "1234567890");
    box->pressReturn();
    EXPECT_EQ(stored(12, "seq"), "1234567890");
}

}  // namespace

namespace {

// The designer's words follow the interface: the tips of the tools and the category
// names.
TEST_F(EditPageEnglishTest, TipsAndCategoryNamesInEnglish)
{
    DralEditPage* page = open(2, 0);  // dots 1, 2, 3 in a row at y 300
    page->getToolBar().getToolToggle(kDralEditModeSelectAll)->activate();
    EXPECT_EQ(lastTip(), "-- drag the whole figure --");
    page->getToolBar().getToolToggle(kDralEditModeAddLine)->activate();
    areaDown(page, 100, 300);
    areaMove(page, 200, 300);
    areaMove(page, 300, 300);
    areaUp(page, 300, 300);
    EXPECT_EQ(lastTip(), "Line added");
    // The row in the database names this category 普通, so the English word does not come from
    // there.
    EXPECT_EQ(page->getCategoryToggle()->getSelectedItem()->dumpText(), "Normal") << "the level's category";
}

}  // namespace

namespace {

// Every text design mode shows, in the interface's language: each case does what
// brings the text up and reads what the page then shows.
class EditPageTextsTest : public EditPageTest, public ::testing::WithParamInterface<const char*> {
public:
    // What the cases of the table below use.
    using EditPageTest::areaDown;
    using EditPageTest::areaMove;
    using EditPageTest::areaTap;
    using EditPageTest::areaUp;
    using EditPageTest::lastTip;
    using EditPageTest::open;
    using EditPageTest::openId;
    using EditPageTest::tips;
    using HeadlessGame::useDatabase;

protected:
    // The test's parameter is the interface language, so each case runs in a game started in that
    // language.
    GameConfig config() const override { return GameConfig().withLang(GetParam()); }
    // Compares as strings; comparing the two char pointers would compare addresses.
    bool chinese() const { return std::string(GetParam()) == "zh"; }
};

// The text the box shows while empty.
std::string placeholderOf(TextBox* box)
{
    // The placeholder shows only in an empty box, so the level's number is cleared first. Editing
    // is never begun or ended here, so nothing is stored.
    box->setText("");
    for (Node* child : box->getChildren()) {
        auto* label = dynamic_cast<TextLabel*>(child);
        if (label && label->isVisible() && !label->getText().empty()) {
            return label->getText();
        }
    }
    return "<none>";
}

// One row of the table: show opens a page, brings the text up and returns it, and the result is
// compared with zh or en. It is a plain function pointer, so the lambdas cannot capture and get
// what they need from the fixture they are passed.
struct DesignText {
    const char* what;
    std::string (*show)(EditPageTextsTest& test);
    const char* zh;
    const char* en;
};

// clang-format off
const DesignText kDesignTexts[] = {
    {"a dot that still has lines is not deleted", [](EditPageTextsTest& t) {
         DralEditPage* page = t.open(1, 0);
         page->getToolBar().getToolToggle(kDralEditModeDelDot)->activate();
         page->getDotViews().at(0)->del_dot_toggled(nullptr);
         return t.lastTip();
     }, "请先删除所有与圆点关联的线", "Delete the lines at this dot first"},
    {"the select-all tool", [](EditPageTextsTest& t) {
         t.open(1, 0)->getToolBar().getToolToggle(kDralEditModeSelectAll)->activate();
         return t.lastTip();
     }, "-- 呵呵 --", "-- drag the whole figure --"},
    {"a line added", [](EditPageTextsTest& t) {
         DralEditPage* page = t.open(2, 0);
         page->getToolBar().getToolToggle(kDralEditModeAddLine)->activate();
         t.areaDown(page, 100, 300);
         t.areaMove(page, 300, 300);
         t.areaUp(page, 300, 300);
         return t.lastTip();
     }, "加线成功", "Line added"},
    {"a line that is there already", [](EditPageTextsTest& t) {
         DralEditPage* page = t.open(1, 0);
         page->getToolBar().getToolToggle(kDralEditModeAddLine)->activate();
         t.areaDown(page, 170, 200);
         t.areaMove(page, 470, 200);
         t.areaUp(page, 470, 200);
         return t.lastTip();
     }, "这条线已经存在", "This line is there already"},
    {"the one-way tool, three taps on a line", [](EditPageTextsTest& t) {
         DralEditPage* page = t.open(1, 0);
         page->getToolBar().getToolToggle(kDralEditModeOneWay)->activate();
         for (int i = 0; i < 3; ++i)
             t.areaTap(page, 320, 200);
         std::string all;
         // Gathers the three tips in the order they came up, as lastTip would give only the final
         // one.
         for (const std::string& tip : t.tips())
             all += (all.empty() ? "" : " / ") + tip;
         return all;
     }, "单向线 / 方向已掉转 / 双向线", "one-way line / direction turned / two-way line"},
    {"next on the last level", [](EditPageTextsTest& t) {
         t.open(1, 4)->next_toggled(nullptr);
         return t.lastTip();
     }, "没有下一关了", "There is no next level"},
    {"a level that is not there", [](EditPageTextsTest& t) {
         t.openId(999);
         return t.lastTip();
     }, "找不到这一关", "This level cannot be found"},
    {"a figure that cannot be read: the tip and the check line", [](EditPageTextsTest& t) {
         // Replaces the database that the test's loop has just set up, since this text needs a
         // level that does not load.
         t.useDatabase(t.makeDatabase(oneLevelSql("NULL")));
         DralEditPage* page = t.open(1, 0);
         return t.lastTip() + " | " + page->getCheckLabel()->getText();
     }, "这一关的图形读不出来\n只能查看 | 图形读不出来：只能查看",
        "This level's figure cannot be read:\nread-only | figure could not be read: read-only"},
    {"a save over the loader's bound", [](EditPageTextsTest& t) {
         t.useDatabase(t.makeDatabase(oneLevelSql("'" + dotsJson(65) + "'")));
         DralEditPage* page = t.open(1, 0);
         page->getToolBar().getToolToggle(kDralEditModeAddDot)->activate();
         t.areaTap(page, 590, 20);
         page->save_toggled(nullptr);
         return t.lastTip();
     }, "-- 保存失败 --\n66 个点：最多 65 个", "-- not saved --\n66 dots: at most 65"},
    {"a save", [](EditPageTextsTest& t) {
         t.open(1, 0)->save_toggled(nullptr);
         return t.lastTip();
     }, "-- save ok --", "-- save ok --"},
    {"the check line of a figure without lines", [](EditPageTextsTest& t) {
         // Level 21 has three dots and no line, so opening it is enough.
         return t.open(2, 0)->getCheckLabel()->getText();
     }, "还没有线", "no lines yet"},
    {"the sequence box's placeholder", [](EditPageTextsTest& t) {
         return placeholderOf(t.open(1, 0)->getSeqBox().getSeqEditBox());
     }, "关卡排序", "order"},
    {"the level's category on the title bar", [](EditPageTextsTest& t) {
         return t.open(2, 0)->getCategoryToggle()->getSelectedItem()->dumpText();
     }, "普通", "Normal"},
};
// clang-format on

TEST_P(EditPageTextsTest, EveryTextInTheInterfacesLanguage)
{
    for (const DesignText& text : kDesignTexts) {
        SCOPED_TRACE(text.what);
        // Cases save and switch databases, so each one starts from new rows and empty spies.
        useDatabase(makeDatabase(editorSql()));
        clearSpies();
        EXPECT_EQ(text.show(*this), chinese() ? text.zh : text.en);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, EditPageTextsTest, ::testing::Values("zh", "en"));

}  // namespace
