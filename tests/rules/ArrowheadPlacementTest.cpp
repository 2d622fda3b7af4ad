// Where a line's arrowheads go: evenly over the stretches that keep a dot's radius
// from every crossing and every dot's centre (and half a radius more from the dots
// where the heads still stand a head's length apart), at least two, one more for about
// every 91 units of free stretch; and what is left when no such stretch remains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SmallFigures.h"
#include "rules/ArrowheadPlacement.h"

namespace {

struct PlacementCase {
    const char* what;
    LevelFigure figure;  // the line placed is line 0
    float radius;
    std::vector<float> along;  // expected distances from the line's first dot
    bool clear;
};

}  // namespace

TEST(ArrowheadPlacementTest, HeadsSpreadOverTheStretchesClearOfCrossingsAndDots)
{
    // clang-format off
    const PlacementCase cases[] = {
        {"a lone cell side: two heads in the 43 units between the dots' rims (no room for the margin)",
         figureOf({{0, 0}, {95, 0}}, {{0, 1}}), 26, {36.75f, 58.25f}, true},
        {"the same twice as large in another frame",
         figureOf({{0, 0}, {190, 0}}, {{0, 1}}), 52, {73.5f, 116.5f}, true},
        {"a long line: 322 units of room, 39 off each dot, hold four",
         figureOf({{0, 0}, {400, 0}}, {{0, 1}}), 26, {79.25f, 159.75f, 240.25f, 320.75f}, true},
        {"a cell's diagonal crossed in its middle: one head each side of the crossing",
         figureOf({{0, 0}, {95, 95}, {0, 95}, {95, 0}}, {{0, 1}, {2, 3}}), 26, {40.087572f, 94.262716f}, true},
        {"crossed near its end: both heads before the crossing",
         figureOf({{0, 0}, {200, 0}, {150, -50}, {150, 50}}, {{0, 1}, {2, 3}}), 26, {60.25f, 102.75f}, true},
        {"another line ending on it (and its dot there)",
         figureOf({{0, 0}, {200, 0}, {100, 0}, {100, 100}}, {{0, 1}, {2, 3}}), 26, {50, 150}, true},
        {"a dot lying by the line, 15 units off it",
         figureOf({{0, 0}, {200, 0}, {100, 15}}, {{0, 1}}), 26, {51.5f, 148.5f}, true},
        {"a line running along part of it: the margin would crowd the heads, the radius does not",
         figureOf({{0, 0}, {200, 0}, {100, 0}, {300, 0}}, {{0, 1}, {2, 3}}), 26, {38, 62}, true},
        {"covered by the crossing: the heads stand off the dots only",
         figureOf({{0, 0}, {60, 0}, {30, -40}, {30, 40}}, {{0, 1}, {2, 3}}), 26, {28, 32}, false},
        {"shorter than two dots: evenly along the whole line",
         figureOf({{0, 0}, {40, 0}}, {{0, 1}}), 26, {10, 30}, false},
    };
    // clang-format on
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ArrowheadRow row = ArrowheadPlacement::place(c.figure, 0, c.radius);
        EXPECT_EQ(row.clear, c.clear);
        ASSERT_EQ(row.heads.size(), c.along.size());
        const FigureDot& a = c.figure.dots[0];
        const FigureDot& b = c.figure.dots[1];
        for (size_t i = 0; i < c.along.size(); ++i) {
            EXPECT_NEAR(row.heads[i].along, c.along[i], 1e-3) << "head " << i;
            // On the line, that far from its first dot.
            const float t = c.along[i] / std::hypot(b.x - a.x, b.y - a.y);
            EXPECT_NEAR(row.heads[i].x, a.x + (b.x - a.x) * t, 1e-3) << "head " << i;
            EXPECT_NEAR(row.heads[i].y, a.y + (b.y - a.y) * t, 1e-3) << "head " << i;
        }
        if (c.along.size() > 1) {
            EXPECT_NEAR(row.spacing, c.along[1] - c.along[0], 1e-3);
        }
    }
}

TEST(ArrowheadPlacementTest, HeadsRunFromTheFirstDotWhicheverWayTheLineLies)
{
    // The cell diagonal of the table drawn the other way: the heads are the same points,
    // counted from the other end.
    const LevelFigure f = figureOf({{95, 95}, {0, 0}, {0, 95}, {95, 0}}, {{0, 1}, {2, 3}});
    const ArrowheadRow row = ArrowheadPlacement::place(f, 0, 26);
    ASSERT_EQ(row.heads.size(), 2u);
    EXPECT_NEAR(row.heads[0].x, 66.653806f, 1e-3);
    EXPECT_NEAR(row.heads[0].y, 66.653806f, 1e-3);
    EXPECT_NEAR(row.heads[1].x, 28.346194f, 1e-3);
    EXPECT_NEAR(row.heads[1].y, 28.346194f, 1e-3);
    // The crossing line gets its own heads off the same crossing.
    const ArrowheadRow other = ArrowheadPlacement::place(f, 1, 26);
    ASSERT_EQ(other.heads.size(), 2u);
    EXPECT_NEAR(other.heads[0].x, 28.346194f, 1e-3);
    EXPECT_NEAR(other.heads[0].y, 66.653806f, 1e-3);
    EXPECT_TRUE(other.clear);
}

TEST(ArrowheadPlacementTest, NoHeadsForALineThatCannotBeDrawn)
{
    const struct {
        const char* what;
        LevelFigure figure;
        size_t line;
    } cases[] = {
        {"no such line", figureOf({{0, 0}, {95, 0}}, {{0, 1}}), 1},
        {"a missing dot", figureOf({{0, 0}, {95, 0}}, {{0, 7}}), 0},
        {"two dots in one place", figureOf({{50, 50}, {50, 50}}, {{0, 1}}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ArrowheadRow row = ArrowheadPlacement::place(c.figure, c.line, 26);
        EXPECT_TRUE(row.heads.empty());
        EXPECT_FALSE(row.clear);
    }
}
