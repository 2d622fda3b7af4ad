// The difficulty measure and the pack's curve rules, each on small figures that show
// what they must catch. The framing rules and the likeness test are in tests/rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "DifficultyCurve.h"
#include "generate/DifficultyMeasure.h"
#include "rules/FigureLikeness.h"
#include "rules/LevelRules.h"
#include "rules/SmallFigures.h"

TEST(DifficultyMeasureTest, RanksTheClassicFiguresAsAPlayerWould)
{
    const double t = DifficultyMeasure::measure(triangle()).score;
    const double h = DifficultyMeasure::measure(house()).score;
    const double s = DifficultyMeasure::measure(star()).score;
    const double c = DifficultyMeasure::measure(cube()).score;
    EXPECT_LT(t, h);
    EXPECT_LT(h, s);
    EXPECT_LT(s, c);
    // A loop has no choice to get wrong; only its length counts.
    EXPECT_DOUBLE_EQ(t, 0.3);
    EXPECT_EQ(DifficultyMeasure::measure(triangle()).deadEndShare, 0.0);
}

TEST(DifficultyMeasureTest, IsTheSameOnEveryRunAndZeroForAFigureWithoutAStroke)
{
    EXPECT_EQ(DifficultyMeasure::measure(cube()).score, DifficultyMeasure::measure(cube()).score);
    LevelFigure broken = figureOf({{100, 100}, {300, 100}, {100, 300}, {300, 300}}, {{0, 1}, {2, 3}});
    EXPECT_EQ(DifficultyMeasure::measure(broken).score, 0.0);
    EXPECT_EQ(DifficultyMeasure::measure(LevelFigure()).score, 0.0);
}

TEST(DifficultyMeasureTest, CountsOnlyTheLinesAStrokeMayTakeTheirWay)
{
    // Two triangles meeting at dot 0, each a one-way ring. Back at 0 after the first ring,
    // the stroke may close its own ring's last line only when it started at 0; from
    // anywhere else the line back to the start strands the other ring: a trap the two-way
    // figure has too, but there every first line could be taken both ways.
    LevelFigure bow = figureOf({{320, 300}, {140, 160}, {140, 440}, {500, 160}, {500, 440}},
                               {{0, 1}, {1, 2}, {2, 0}, {0, 4}, {4, 3}, {3, 0}});
    const Difficulty twoWay = DifficultyMeasure::measure(bow);
    for (FigureLine& l : bow.lines)
        l.oneWay = true;
    const Difficulty oneWay = DifficultyMeasure::measure(bow);
    EXPECT_GT(oneWay.traps, 0.0);
    EXPECT_NE(oneWay.traps, twoWay.traps);

    // A one-way ring leaves no choice at all; a ring with one line against the others no stroke.
    LevelFigure ring = triangle();
    for (FigureLine& l : ring.lines)
        l.oneWay = true;
    EXPECT_DOUBLE_EQ(DifficultyMeasure::measure(ring).score, 0.3);
    std::swap(ring.lines[0].d1, ring.lines[0].d2);
    EXPECT_EQ(DifficultyMeasure::measure(ring).score, 0.0);
}

TEST(DifficultyMeasureTest, TheExactScoreIsTheSameNumberInWholeMillionths)
{
    // log2 in units of 2^-24 by integers alone, rounded down.
    const struct {
        uint32_t n;
        int64_t log2;
    } logs[] = {{0, 0},        {1, 0},        {2, 16777216},   {3, 26591258},
                {5, 38955489}, {7, 47099599}, {64, 100663296}, {65535, 268435086}};
    for (const auto& l : logs)
        EXPECT_EQ(DifficultyMeasure::log2Fixed(l.n), l.log2) << l.n;
    EXPECT_EQ(DifficultyMeasure::exactScore(triangle()), 300000);
    EXPECT_EQ(DifficultyMeasure::exactScore(LevelFigure()), 0);
    for (const LevelFigure& f : {house(), star(), cube()}) {
        const double score = DifficultyMeasure::measure(f).score;
        EXPECT_NEAR(double(DifficultyMeasure::exactScore(f)) / 1e6, score, 2e-6);
    }
}

TEST(DifficultyMeasureTest, TheBandedScoreStopsOnlyOutsideTheBand)
{
    const int64_t cube = DifficultyMeasure::exactScore(::cube());
    // Inside the band: the whole number.
    EXPECT_EQ(DifficultyMeasure::exactScoreWithin(::cube(), cube - 1, cube + 1), cube);
    // A band below it: the strokes stop once they pass its top, with a number at or over it.
    EXPECT_GE(DifficultyMeasure::exactScoreWithin(::cube(), 0, cube / 2), cube / 2);
    // A band far above it: given up after a quarter of the strokes, below the band.
    EXPECT_LT(DifficultyMeasure::exactScoreWithin(::cube(), 4 * cube, 5 * cube), 4 * cube);
}

TEST(DifficultyCurveTest, FlagsALevelHarderThanOneTwentyPlacesOnAndABadCategoryStart)
{
    CategoryCurve first{1, "one", {}, {}};
    for (int i = 0; i < 40; ++i) {
        first.levelIds.push_back(100 + i);
        first.scores.push_back(1 + i * 0.1);  // 1.0 .. 4.9, median 2.95
    }
    CategoryCurve second{2, "two", {200, 201}, {3.2, 5.0}};
    EXPECT_TRUE(DifficultyCurve::problems({first, second}).empty());

    CategoryCurve dip = first;
    dip.scores[25] = 3.3;  // harder than level 5 (1.5) is fine; a small dip of 0.2 is fine
    EXPECT_TRUE(DifficultyCurve::problems({dip}).empty());
    dip.scores[5] = 3.6;  // now harder than level 125, 20 places later
    const auto late = DifficultyCurve::problems({dip});
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0], "category 1: level 105 (3.60) is harder than level 125 (3.30) 20 places later");

    for (double start : {2.9, 5.0}) {
        CategoryCurve restart{2, "two", {200, 201}, {start, 5.5}};
        const auto p = DifficultyCurve::problems({first, restart});
        ASSERT_EQ(p.size(), 1u) << start;
        EXPECT_NE(p[0].find("category 2: starts at "), std::string::npos) << p[0];
    }
}
