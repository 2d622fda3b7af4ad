// The rules checker, the solver and the touch replay on small figures that each show
// one fault. The shipped pack, judged by the same rules, is in tests/data.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "rules/EulerSolver.h"
#include "rules/LevelRules.h"
#include "rules/StrokeReplay.h"
#include "rules/StrokeRules.h"

namespace {

LevelFigure figure(std::vector<FigureDot> dots, std::vector<std::pair<int, int>> lines)
{
    LevelFigure f;
    f.dots = std::move(dots);
    int id = 0;
    for (const auto& [a, b] : lines)
        f.lines.push_back({id++, a, b});
    return f;
}

// A triangle well inside the area: the base every bad fixture below spoils in one way.
const std::vector<FigureDot> kTriangle = {{0, 160, 140}, {1, 480, 140}, {2, 320, 460}};

// The fixtures below sit wherever shows their fault best; where a figure hangs in the
// area ("centred", "margin") has its own test.
std::set<std::string> failedRules(const LevelFigure& f)
{
    std::set<std::string> names;
    for (const RuleResult& r : LevelRules::check(f)) {
        if (!r.pass && r.rule != LevelRule::Centred && r.rule != LevelRule::Margin)
            names.insert(LevelRules::ruleName(r.rule));
    }
    return names;
}

struct RuleCase {
    const char* what;
    LevelFigure figure;
    std::set<std::string> fails;  // exactly these rules fail
};

}  // namespace

TEST(LevelRulesTest, EachRuleCatchesItsOwnFault)
{
    const std::vector<RuleCase> cases = {
        {"triangle", figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}}), {}},
        {"line to a missing dot", figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}, {0, 9}}), {"ends"}},
        {"line from a dot to itself", figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}, {1, 1}}), {"loop"}},
        {"same pair twice, reversed", figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}, {1, 0}}), {"unique"}},
        {"a loop among one-way lines is named as the loop",
         [] {
             LevelFigure f = figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}, {1, 1}});
             f.lines[0].oneWay = true;
             return f;
         }(),
         {"loop"}},
        {"no lines at all", figure(kTriangle, {}), {"connected"}},
        {"dot on no line",
         figure({{0, 160, 140}, {1, 480, 140}, {2, 320, 460}, {3, 500, 500}}, {{0, 1}, {1, 2}, {2, 0}}),
         {"connected"}},
        {"two separate figures",
         figure({{0, 100, 100}, {1, 200, 100}, {2, 150, 200}, {3, 400, 400}, {4, 500, 400}, {5, 450, 500}},
                {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}}),
         {"connected"}},
        {"square with both diagonals: four odd dots",
         figure({{0, 160, 140}, {1, 480, 140}, {2, 480, 460}, {3, 160, 460}},
                {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}}),
         {"odd"}},
        {"hit boxes share an edge (74 apart)",
         figure({{0, 160, 140}, {1, 234, 140}, {2, 320, 460}}, {{0, 1}, {1, 2}, {2, 0}}),
         {"spacing"}},
        {"hit boxes overlap on a diagonal",
         figure({{0, 160, 140}, {1, 220, 100}, {2, 320, 460}}, {{0, 1}, {1, 2}, {2, 0}}),
         {"spacing"}},
        {"75 apart is fine", figure({{0, 160, 140}, {1, 235, 140}, {2, 320, 460}}, {{0, 1}, {1, 2}, {2, 0}}), {}},
        {"line straight over a middle dot",
         figure({{0, 100, 300}, {1, 320, 300}, {2, 540, 300}, {3, 320, 500}}, {{0, 2}, {2, 3}, {3, 0}, {0, 1}, {1, 3}}),
         {"clear"}},
        {"line grazing a hit box edge (37 off centre)",
         figure({{0, 100, 300}, {1, 540, 300}, {2, 320, 337}, {3, 320, 520}}, {{0, 1}, {1, 3}, {3, 0}, {0, 2}, {2, 1}}),
         {"clear"}},
        {"line passing 38 off centre is fine",
         figure({{0, 100, 300}, {1, 540, 300}, {2, 320, 338}, {3, 320, 520}}, {{0, 1}, {1, 3}, {3, 0}}),
         {"connected"}},
        {"dot left of the safe area",
         figure({{0, 63, 140}, {1, 480, 140}, {2, 320, 460}}, {{0, 1}, {1, 2}, {2, 0}}),
         {"inside"}},
        {"dot above the safe area",
         figure({{0, 160, 140}, {1, 480, 140}, {2, 320, 561}}, {{0, 1}, {1, 2}, {2, 0}}),
         {"inside"}},
        {"dots on the safe area's corners",
         figure({{0, 64, 40}, {1, 576, 40}, {2, 576, 560}}, {{0, 1}, {1, 2}, {2, 0}}),
         {}},
    };
    for (const RuleCase& c : cases) {
        EXPECT_EQ(failedRules(c.figure), c.fails) << c.what;
    }
}

TEST(LevelRulesTest, FailureSaysWhichDotsAndLines)
{
    const LevelFigure f =
        figure({{0, 100, 300}, {1, 320, 300}, {2, 540, 300}, {3, 320, 500}}, {{0, 2}, {2, 3}, {3, 0}, {0, 1}, {1, 3}});
    const RuleResult clear = LevelRules::check(f)[size_t(LevelRule::Clearance)];
    EXPECT_EQ(clear.detail, "line 0 (0-2) passes over dot 1");
}

TEST(LevelRulesTest, DiagonalLineMissesABoxItOnlyNears)
{
    // The diagonal of a 104-unit lattice cell passes 73.5 units from the other corners,
    // but along each axis the corner boxes stay clear of it.
    EXPECT_FALSE(LevelRules::segmentMeetsBox(0, 0, 104, 104, 104, 0, 64));
    EXPECT_TRUE(LevelRules::segmentMeetsBox(0, 0, 104, 104, 52, 52, 64));
    EXPECT_TRUE(LevelRules::segmentMeetsBox(0, 0, 0, 0, 32, 32, 64));  // a point on the corner
    EXPECT_FALSE(LevelRules::segmentMeetsBox(0, 0, 0, 0, 33, 0, 64));
}

TEST(EulerSolverTest, FindsAStrokeOnlyWhereOneExists)
{
    // House: square, both diagonals and a roof; dots 0 and 1 are the odd ones.
    const LevelFigure house = figure({{0, 160, 90}, {1, 480, 90}, {2, 480, 330}, {3, 160, 330}, {4, 320, 520}},
                                     {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}, {3, 4}, {4, 2}});
    const std::vector<int> stroke = EulerSolver::solve(house);
    ASSERT_EQ(stroke.size(), house.lines.size() + 1);
    EXPECT_TRUE(stroke.front() == 0 || stroke.front() == 1);
    EXPECT_TRUE(EulerSolver::isSolution(house, stroke));

    const LevelFigure fourOdd = figure({{0, 160, 140}, {1, 480, 140}, {2, 480, 460}, {3, 160, 460}},
                                       {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}});
    EXPECT_TRUE(EulerSolver::solve(fourOdd).empty());
    const LevelFigure apart =
        figure({{0, 100, 100}, {1, 200, 100}, {2, 150, 200}, {3, 400, 400}, {4, 500, 400}, {5, 450, 500}},
               {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}});
    EXPECT_TRUE(EulerSolver::solve(apart).empty());
    EXPECT_TRUE(EulerSolver::solve(figure(kTriangle, {})).empty());
}

// A line from a dot to itself has no length to trace, and the game only ever takes the
// first of two lines between the same dots: the solver answers no stroke for either, as
// the game can trace none (two lines on one dot were once answered "0 0 0").
TEST(EulerSolverTest, NoStrokeForALineTheGameCannotTrace)
{
    const auto oneWay = [](LevelFigure f, size_t line) {
        f.lines.at(line).oneWay = true;
        return f;
    };
    const struct {
        const char* what;
        LevelFigure figure;
    } cases[] = {
        {"two lines from dot 0 to itself", figure(kTriangle, {{0, 0}, {0, 0}})},
        {"a triangle and a line from a corner to itself", figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}, {1, 1}})},
        {"a line from a dot to itself first", figure(kTriangle, {{1, 1}, {0, 1}, {1, 2}, {2, 0}})},
        {"a path with its first line twice", figure(kTriangle, {{0, 1}, {1, 2}, {1, 0}})},  // odd: 1 and 2
        {"two lines between the same dots", figure(kTriangle, {{0, 1}, {0, 1}})},
        {"one-way, with a line to its own dot", oneWay(figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}, {2, 2}}), 0)},
        {"one-way, with two lines between two dots", oneWay(figure(kTriangle, {{0, 1}, {1, 0}}), 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EulerSolver::solve(c.figure), std::vector<int>{});
        EXPECT_EQ(EulerSolver::startDots(c.figure), std::vector<int>{});
        for (const FigureDot& d : c.figure.dots) {
            EXPECT_EQ(EulerSolver::finish(c.figure, {}, d.id), std::vector<int>{}) << "from dot " << d.id;
            EXPECT_FALSE(EulerSolver::canFinish(c.figure, {}, d.id)) << "from dot " << d.id;
        }
    }
    // The triangle alone is still solved.
    const LevelFigure triangle = figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}});
    EXPECT_EQ(EulerSolver::solve(triangle), (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(EulerSolver::startDots(triangle), (std::vector<int>{0, 1, 2}));
}

TEST(EulerSolverTest, IsSolutionRejectsStrokesTheGameWouldNotTake)
{
    const LevelFigure tri = figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}});
    EXPECT_TRUE(EulerSolver::isSolution(tri, {0, 1, 2, 0}));
    EXPECT_FALSE(EulerSolver::isSolution(tri, {0, 1, 2}));        // a line left
    EXPECT_FALSE(EulerSolver::isSolution(tri, {0, 1, 0, 2}));     // 0-1 twice
    EXPECT_FALSE(EulerSolver::isSolution(tri, {0, 1, 1, 2, 0}));  // same dot twice in a row
}

TEST(StrokeReplayTest, ALineOverAThirdDotSendsTheFingerAstray)
{
    // Dots in a row with a peak above: the stroke 0 2 3 1 0 ... is a fine Euler path on
    // paper, but dragging 0 -> 2 runs through dot 1's box and the game takes line 0-1.
    const LevelFigure row =
        figure({{0, 100, 300}, {1, 320, 300}, {2, 540, 300}, {3, 320, 500}}, {{0, 2}, {2, 3}, {3, 0}, {0, 1}, {1, 3}});
    const std::vector<int> stroke = EulerSolver::solve(row);
    ASSERT_TRUE(EulerSolver::isSolution(row, stroke));
    std::string why;
    EXPECT_FALSE(StrokeReplay::drag(row, stroke, 64, 4, &why));
    EXPECT_NE(why.find("left the stroke at dot"), std::string::npos) << why;

    const LevelFigure tri = figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}});
    EXPECT_TRUE(StrokeReplay::drag(tri, {0, 1, 2, 0}, 64, 4, &why)) << why;
}

TEST(StrokeRulesTest, FollowsTheGamesTouchRules)
{
    const LevelFigure tri = figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}});
    StrokeRules game(tri, 64, 64);
    game.touch(10, 10);  // outside every dot: nothing
    EXPECT_TRUE(game.touchedDots().empty());
    game.touch(190, 170);  // on the box corner of dot 0: starts the stroke
    game.touch(160, 140);  // the last dot again: nothing
    game.touch(480, 140);  // 0-1
    game.touch(160, 140);  // back along 0-1: refused
    EXPECT_EQ(game.touchedDots(), (std::vector<int>{0, 1}));
    game.touch(320, 460);
    EXPECT_FALSE(game.isFinished());
    game.touch(160, 140);
    EXPECT_TRUE(game.isFinished());
    EXPECT_EQ(game.addedLines(), (std::vector<int>{0, 1, 2}));

    // Overlapping boxes: the lower dot id wins at a point inside both.
    const LevelFigure close = figure({{0, 100, 100}, {1, 140, 100}, {2, 300, 300}}, {{1, 2}, {2, 0}});
    StrokeRules near(close, 64, 64);
    near.touch(130, 100);
    EXPECT_EQ(near.touchedDots(), (std::vector<int>{0}));
}

// ---- the source format ----
