// The figure editor on small levels at the design width and at 720: the grid, where a
// touch lands in level coordinates, the hit boxes, the add-line chain, deleting and
// the move of the whole figure.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "rules/DralGeometry.h"
#include "data/DralLevel.h"
#include "editor/FigureEditor.h"

using engine::Size;
using engine::Vec2;

namespace {

const Size kHit(kDralDotImageSize, kDralDotImageSize);

// A level whose records the test owns (the editor detaches, never frees).
class Figure {
public:
    explicit Figure(const std::vector<Vec2>& dots)
    {
        for (const Vec2& p : dots) {
            auto* dot = new DralDot();
            dot->position = p;
            level.addDot(dot);
        }
    }
    ~Figure() { level.deleteFigure(); }
    void join(int a, int b) { level.addLine(new DralLine(a, b)); }
    Vec2 at(int id) const { return level.dotmap.at(id)->position; }
    DralLevel level;
};

TEST(FigureEditorTest, FloorAndMoveSnapOnTheGridOfTen)
{
    struct Case {
        float v, floor, move;
    } cases[] = {
        {123.7f, 120, 120.7f}, {58.2f, 50, 50.2f}, {9.99f, 0, 0.99f},     {0, 0, 0},
        {-7.5f, -1, -0.5f},    {3, 0, 0},          {-17.5f, -11, -10.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(FigureEditor::floorSnap(c.v), c.floor) << c.v;
        EXPECT_NEAR(FigureEditor::moveSnap(c.v), c.move, 1e-4) << c.v;
    }
}

// A tap stores the level position under the finger: on a wide screen the views scale
// and shift the figure, so the stored point is not the touch's pixels.
TEST(FigureEditorTest, AddedAndDroppedDotsStoreLevelPositionsAtEveryWidth)
{
    const struct {
        float width;
        Vec2 tap;
        Vec2 stored;
    } cases[] = {
        {640, {123.7f, 58.2f}, {120, 50}},
        {640, {-7.5f, 3}, {-1, 0}},
        {720, {620, 300}, {560, 270}},  // seen at x 620; the touch's own 620 is off the picture
        {720, {dralAreaXAt(320, 720), dralAreaYAt(300, 720)}, {320, 300}},
        {1080, {dralAreaXAt(100, 1080) + 5, dralAreaYAt(600, 1080) + 5}, {100, 600}},
    };
    for (const auto& c : cases) {
        Figure f({});
        FigureEditor editor(f.level, c.width, kHit);
        DralDot* added = editor.addDot(c.tap);
        ASSERT_NE(added, nullptr) << c.width << " " << c.tap.x;
        EXPECT_EQ(added->position, c.stored) << c.width << " " << c.tap.x;
        // Dropping a dragged dot there lands on the same grid point.
        DralDot other;
        editor.dropDot(other, c.tap);
        EXPECT_EQ(other.position, c.stored);
        // The area point of the stored position is where the view shows it.
        EXPECT_NEAR(editor.areaPointOf(c.stored).x, dralAreaXAt(c.stored.x, c.width), 1e-3);
    }
}

TEST(FigureEditorTest, NoDotAboveTheSquareArea)
{
    for (float width : {640.0f, 720.0f}) {
        Figure f({});
        FigureEditor editor(f.level, width, kHit);
        EXPECT_NE(editor.addDot(Vec2(300, width)), nullptr) << width;
        EXPECT_EQ(editor.addDot(Vec2(300, width + 20)), nullptr) << width;
        EXPECT_EQ(f.level.dotmap.size(), 1u);
        EXPECT_EQ(f.level.max_dot_index, 1);
    }
}

TEST(FigureEditorTest, DragKeepsTheFractionInLevelUnits)
{
    Figure f({{320, 300}});
    FigureEditor editor(f.level, 720, kHit);
    DralDot& dot = *f.level.dotmap.at(0);
    const Vec2 seen(dralAreaXAt(57.9f, 720), dralAreaYAt(101.2f, 720));
    editor.dragDot(dot, seen);
    EXPECT_NEAR(dot.position.x, 50.9f, 1e-3);
    EXPECT_NEAR(dot.position.y, 100.2f, 1e-3);
    editor.dropDot(dot, seen);
    EXPECT_EQ(dot.position, Vec2(50, 100));
}

TEST(FigureEditorTest, HitBoxesSitWhereTheDotsAreShownAndTheLowerIdWins)
{
    Figure f({{300, 300}, {330, 300}, {500, 100}});
    const struct {
        float width;
        Vec2 level;  // touched at the area point of this level position
        int found;   // -1: none
    } cases[] = {
        {640, {315, 300}, 0}, {640, {340, 300}, 1},  {640, {300 + 37, 300}, 0}, {640, {200, 200}, -1},
        {720, {500, 100}, 2}, {720, {545, 100}, -1}, {1080, {310, 310}, 0},     {1080, {330, 330}, -1},
    };
    for (const auto& c : cases) {
        FigureEditor editor(f.level, c.width, kHit);
        const DralDot* dot = editor.dotAt(editor.areaPointOf(c.level));
        EXPECT_EQ(dot ? dot->id : -1, c.found) << c.width << " " << c.level.x;
    }
}

TEST(FigureEditorTest, TheChainJoinsEachDotToTheOneBeforeAndRefusesADoubledPair)
{
    Figure f({{100, 300}, {300, 300}, {500, 300}});
    FigureEditor editor(f.level, 640, kHit);
    using Step = FigureEditor::ChainStep;
    const struct {
        Vec2 at;
        Step step;
    } drag[] = {
        {{100, 450}, Step::None},     // empty area
        {{100, 300}, Step::Started},  // dot 0 starts the chain
        {{200, 300}, Step::None},     // between dots
        {{300, 300}, Step::Added},    // 1 - 0
        {{300, 305}, Step::None},     // still on dot 1
        {{500, 300}, Step::Added},    // 2 - 1
        {{300, 300}, Step::Joined},   // back to 1: joined already, the chain goes on
        {{100, 300}, Step::Joined},   // 0 - 1 as well
    };
    for (size_t i = 0; i < std::size(drag); ++i) {
        EXPECT_EQ(editor.chainTo(drag[i].at).step, drag[i].step) << i;
    }
    ASSERT_EQ(f.level.linemap.size(), 2u);
    EXPECT_EQ(f.level.linemap.at(0)->d1, 1);
    EXPECT_EQ(f.level.linemap.at(0)->d2, 0);
    EXPECT_EQ(f.level.linemap.at(1)->d1, 2);
    EXPECT_EQ(f.level.linemap.at(1)->d2, 1);
    EXPECT_TRUE(editor.areJoined(0, 1));
    EXPECT_TRUE(editor.areJoined(1, 0));
    EXPECT_FALSE(editor.areJoined(0, 2));

    editor.endChain();
    EXPECT_TRUE(editor.chain().empty());
    // A touch that begins on a dot starts the chain without a line.
    editor.chainFrom(Vec2(500, 300));
    EXPECT_EQ(editor.chain(), std::vector<int>{2});
    EXPECT_EQ(editor.chainTo(Vec2(100, 300)).step, Step::Added);
    EXPECT_EQ(f.level.linemap.at(2)->d1, 0);
    EXPECT_EQ(f.level.linemap.at(2)->d2, 2);
}

TEST(FigureEditorTest, ATapMeansTheNearestLineInReachButNotOnADot)
{
    // A square 0-1-2-3 and its diagonal 0-2, at the design width and at 720.
    for (float width : {640.0f, 720.0f}) {
        SCOPED_TRACE(width);
        Figure f({{160, 140}, {480, 140}, {480, 460}, {160, 460}});
        f.join(0, 1);
        f.join(1, 2);
        f.join(2, 3);
        f.join(3, 0);
        f.join(0, 2);
        FigureEditor editor(f.level, width, kHit);
        const struct {
            Vec2 level;  // where the tap is, in level units
            int line;    // -1: none
        } taps[] = {
            {{320, 140}, 0},   // on the bottom side
            {{320, 160}, 0},   // 20 above it: within a third of the 74 box
            {{320, 170}, -1},  // 30 above: out of reach
            {{480, 300}, 1},   // the right side
            {{320, 300}, 4},   // the diagonal's middle
            {{205, 155}, 0},   // beside dot 0, in reach of the bottom (15) and the diagonal (21): the nearer
            {{205, 170}, 4},   // the diagonal (11); the bottom (30) is out of reach
            {{160, 140}, -1},  // on dot 0, which the tap belongs to
            {{185, 140}, -1},  // still in dot 0's box
        };
        for (const auto& t : taps) {
            const DralLine* line = editor.lineAt(editor.areaPointOf(t.level));
            EXPECT_EQ(line ? line->id : -1, t.line) << t.level.x << "," << t.level.y;
        }
    }
}

TEST(FigureEditorTest, TheOneWayToolCyclesALineThroughBothWaysAndBack)
{
    Figure f({{100, 300}, {300, 300}});
    f.join(0, 1);
    FigureEditor editor(f.level, 640, kHit);
    DralLine& line = *f.level.linemap.at(0);
    using Way = FigureEditor::Way;
    const struct {
        Way way;
        int d1, d2;
        bool dir;
    } taps[] = {
        {Way::OneWay, 0, 1, true},   // as drawn
        {Way::Turned, 1, 0, true},   // the other way round
        {Way::TwoWay, 1, 0, false},  // both ways again
        {Way::OneWay, 1, 0, true},   // and round again from there
    };
    for (size_t i = 0; i < std::size(taps); ++i) {
        EXPECT_EQ(editor.turnLine(line), taps[i].way) << i;
        EXPECT_EQ(line.d1, taps[i].d1) << i;
        EXPECT_EQ(line.d2, taps[i].d2) << i;
        EXPECT_EQ(line.dir, taps[i].dir) << i;
    }
    // A line one-way in the level as loaded is turned first.
    Figure g({{100, 300}, {300, 300}});
    g.join(0, 1);
    g.level.linemap.at(0)->dir = true;
    FigureEditor other(g.level, 640, kHit);
    EXPECT_EQ(other.turnLine(*g.level.linemap.at(0)), Way::Turned);
    EXPECT_EQ(other.turnLine(*g.level.linemap.at(0)), Way::TwoWay);
}

TEST(FigureEditorTest, DeletingDetachesAndIdsAreNeverReused)
{
    Figure f({{100, 100}, {200, 100}});
    f.join(0, 1);
    FigureEditor editor(f.level, 640, kHit);
    EXPECT_TRUE(editor.deleteLine(0));
    EXPECT_FALSE(editor.deleteLine(0));
    EXPECT_TRUE(editor.deleteDot(1));
    EXPECT_FALSE(editor.deleteDot(7));
    EXPECT_EQ(f.level.dotmap.size(), 1u);
    EXPECT_TRUE(f.level.linemap.empty());
    EXPECT_EQ(editor.addDot(Vec2(300, 300))->id, 2);
}

TEST(FigureEditorTest, TheWholeFigureMovesInLevelUnitsThenSnaps)
{
    Figure f({{170, 200}, {320, 400}});
    FigureEditor editor(f.level, 720, kHit);
    editor.moveAll(Vec2(10, -3));
    EXPECT_EQ(f.at(0), Vec2(180, 197));
    EXPECT_EQ(f.at(1), Vec2(330, 397));
    editor.moveAll(Vec2(5, 0));
    editor.snapAll();
    EXPECT_EQ(f.at(0), Vec2(180, 190));
    EXPECT_EQ(f.at(1), Vec2(330, 390));
}

}  // namespace
