// The difficulty measure, the pack's curve rules, the framing rules and the test for a
// figure shown twice, each on small figures that show what they must catch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "DifficultyCurve.h"
#include "generate/DifficultyMeasure.h"
#include "rules/FigureLikeness.h"
#include "rules/LevelRules.h"

namespace {

LevelFigure figureOf(std::vector<std::pair<float, float>> dots, std::vector<std::pair<int, int>> lines)
{
    LevelFigure f;
    for (size_t i = 0; i < dots.size(); ++i)
        f.dots.push_back({int(i), dots[i].first, dots[i].second});
    for (size_t i = 0; i < lines.size(); ++i)
        f.lines.push_back({int(i), lines[i].first, lines[i].second});
    return f;
}

LevelFigure triangle()
{
    return figureOf({{160, 140}, {480, 140}, {320, 460}}, {{0, 1}, {1, 2}, {2, 0}});
}

// The house drawn without lifting the pen: a square with both diagonals and a roof.
LevelFigure house()
{
    return figureOf({{160, 90}, {480, 90}, {480, 330}, {160, 330}, {320, 520}},
                    {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}, {3, 4}, {4, 2}});
}

// A five-pointed star inside the pentagon of its points.
LevelFigure star()
{
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < 5; ++i) {
        const double a = M_PI / 2 + i * 2 * M_PI / 5;
        pts.push_back({float(320 + 240 * std::cos(a)), float(300 + 240 * std::sin(a))});
    }
    return figureOf(pts, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {0, 2}, {2, 4}, {4, 1}, {1, 3}, {3, 0}});
}

// A cube in oblique view: front and back squares, their four joins, and a diagonal on
// three faces, which leaves two dots of odd degree.
LevelFigure cube()
{
    return figureOf({{100, 80}, {400, 80}, {400, 380}, {100, 380}, {240, 220}, {540, 220}, {540, 520}, {240, 520}},
                    {{0, 1},
                     {1, 2},
                     {2, 3},
                     {3, 0},
                     {4, 5},
                     {5, 6},
                     {6, 7},
                     {7, 4},
                     {0, 4},
                     {1, 5},
                     {2, 6},
                     {3, 7},
                     {0, 2},
                     {5, 7},
                     {1, 6}});
}

}  // namespace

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

TEST(LevelRulesFramingTest, WantsTheFigureCentredWithRoomToTheFrame)
{
    struct Case {
        float dx, dy;  // the triangle moved by this much
        float grow;    // then scaled about the middle by this much
        bool centred, margin;
    };
    const Case cases[] = {{0, 0, 1, true, true},    {4, -4, 1, true, true},    {5, 0, 1, false, true},
                          {0, -10, 1, false, true}, {0, 0, 1.6f, true, false}, {0, 0, 1.45f, true, true}};
    for (const Case& c : cases) {
        // Box 160..480 x 140..460: middle (320, 300), 140 from the frame on every side.
        LevelFigure f = triangle();
        for (FigureDot& d : f.dots) {
            d.x = 320 + (d.x - 320) * c.grow + c.dx;
            d.y = 300 + (d.y - 300) * c.grow + c.dy;
        }
        const auto r = LevelRules::check(f);
        const RuleResult& centred = r[size_t(LevelRule::Centred)];
        const RuleResult& margin = r[size_t(LevelRule::Margin)];
        EXPECT_STREQ(LevelRules::ruleName(centred.rule), "centred");
        EXPECT_STREQ(LevelRules::ruleName(margin.rule), "margin");
        EXPECT_EQ(centred.pass, c.centred) << c.dx << "," << c.dy << " x" << c.grow << ": " << centred.detail;
        EXPECT_EQ(margin.pass, c.margin) << c.dx << "," << c.dy << " x" << c.grow << ": " << margin.detail;
    }
}

TEST(FigureLikenessTest, FindsTheSameFigureTurnedMirroredScaledOrMoved)
{
    const LevelFigure square =
        figureOf({{160, 140}, {480, 140}, {480, 460}, {160, 460}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}});
    // The same square with one diagonal, stood on a corner, a little squashed and with
    // its dots and lines declared in another order.
    const LevelFigure diamond =
        figureOf({{320, 540}, {540, 300}, {320, 60}, {100, 300}}, {{0, 1}, {1, 2}, {3, 0}, {2, 3}, {3, 1}});
    EXPECT_TRUE(FigureLikeness::same(square, diamond));

    LevelFigure mirrored = cube(), small = cube();
    for (FigureDot& d : mirrored.dots)
        d.x = 640 - d.x;
    for (FigureDot& d : small.dots) {
        d.x = 200 + d.x / 3;
        d.y = 100 + d.y / 3;
    }
    EXPECT_TRUE(FigureLikeness::same(cube(), mirrored));
    EXPECT_TRUE(FigureLikeness::same(cube(), small));

    // Same dots and degrees, other lines; same lines on a stretched shape.
    const LevelFigure otherDiagonal = figureOf({{160, 140}, {480, 140}, {480, 460}, {160, 460}, {320, 300}},
                                               {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {4, 2}});
    const LevelFigure bent = figureOf({{160, 140}, {480, 140}, {480, 460}, {160, 460}, {320, 380}},
                                      {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {4, 2}});
    EXPECT_FALSE(FigureLikeness::same(square, otherDiagonal));
    EXPECT_FALSE(FigureLikeness::same(otherDiagonal, bent));
    LevelFigure wide = square;
    for (FigureDot& d : wide.dots)
        d.x *= 1.6f;
    EXPECT_FALSE(FigureLikeness::same(square, wide));

    const auto pairs = FigureLikeness::repeats({square, cube(), diamond, otherDiagonal, mirrored});
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].first, 0u);
    EXPECT_EQ(pairs[0].second, 2u);
    EXPECT_EQ(pairs[1].first, 1u);
    EXPECT_EQ(pairs[1].second, 4u);
}

namespace {

// The figure with the lines at `drop` (indexes) taken out and `add` put in.
LevelFigure withLines(LevelFigure f, std::vector<size_t> drop, const std::vector<std::pair<int, int>>& add)
{
    std::sort(drop.rbegin(), drop.rend());
    for (size_t i : drop)
        f.lines.erase(f.lines.begin() + long(i));
    for (const auto& [d1, d2] : add)
        f.lines.push_back({int(f.lines.size()), d1, d2});
    return f;
}

LevelFigure mirroredTurnedSmall(LevelFigure f)
{
    for (FigureDot& d : f.dots) {
        const float x = 640 - d.x, y = d.y;
        d.x = 300 + (y - 300) / 2;  // a quarter turn, half the size
        d.y = 300 - (x - 320) / 2;
    }
    return f;
}

// The cube with its back square pulled out of true, so no turn or mirror maps its
// dots onto themselves and the best mapping is the plain one.
LevelFigure lopsidedCube()
{
    LevelFigure f = cube();
    f.dots[5] = {5, 570, 250};
    f.dots[6] = {6, 580, 560};
    return f;
}

}  // namespace

TEST(FigureLikenessTest, NearCopiesShareADotLayoutAndTwoThirdsOfTheirLines)
{
    // The cube has 15 lines; a third of them is 5.
    const auto cube = lopsidedCube;
    struct Case {
        const char* what;
        LevelFigure other;
        bool nearCopy;
    };
    LevelFigure movedDot = cube();
    movedDot.dots[4].x += 60;
    const Case cases[] = {
        {"the same figure", cube(), true},
        {"mirrored, turned and shrunk, one line moved", mirroredTurnedSmall(withLines(cube(), {14}, {{2, 5}})), true},
        {"four lines moved", withLines(cube(), {0, 12, 13, 14}, {{1, 3}, {4, 6}, {2, 5}, {0, 7}}), true},
        {"five lines moved", withLines(cube(), {0, 1, 12, 13, 14}, {{1, 3}, {4, 6}, {2, 5}, {0, 7}, {0, 5}}), false},
        {"same dots, half the lines different",
         withLines(cube(), {0, 1, 2, 3, 4, 5, 6, 7}, {{0, 5}, {1, 4}, {2, 7}, {3, 6}, {0, 6}, {1, 7}, {2, 4}, {3, 5}}),
         false},
        {"one line fewer", withLines(cube(), {14}, {}), true},
        {"same lines, one dot elsewhere", movedDot, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FigureLikeness::nearCopy(cube(), c.other), c.nearCopy) << c.what;
        EXPECT_EQ(FigureLikeness::nearCopy(c.other, cube()), c.nearCopy) << c.what << ", the other way round";
    }
    EXPECT_EQ(FigureLikeness::sharedLines(cube(), mirroredTurnedSmall(cube())), 15);
    EXPECT_EQ(FigureLikeness::sharedLines(cube(), movedDot), -1);

    // Figures under ten lines are lessons that may grow by a line: never near copies.
    EXPECT_FALSE(FigureLikeness::nearCopy(house(), withLines(house(), {7}, {{4, 0}})));

    const auto pairs = FigureLikeness::nearCopies({house(), cube(), star(), cases[1].other, movedDot, cases[4].other});
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first, 1u);
    EXPECT_EQ(pairs[0].second, 3u);
}
