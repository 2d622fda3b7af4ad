// One-way lines (a line's `dir` flag): traced only from its first dot to its second.
// The touch rules refuse the wrong way; the solver finds a stroke exactly when one
// honouring every direction exists (checked against trying every order on small
// figures), also from the middle of a stroke; the level rules name the directions
// when they are what stands in the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>

#include "rules/EulerSolver.h"
#include "rules/LevelRules.h"
#include "rules/MixedTrail.h"
#include "rules/StrokeReplay.h"
#include "rules/StrokeRules.h"

namespace {

struct Line {
    int d1, d2;
    bool oneWay;
};

// Dots 0..n-1 on a wide circle, so that any figure of them can be dragged through.
LevelFigure figure(int dots, const std::vector<Line>& lines)
{
    LevelFigure f;
    for (int i = 0; i < dots; ++i) {
        const float a = 6.2831853f * float(i) / float(dots);
        f.dots.push_back({i, 320 + 220 * std::cos(a), 300 + 220 * std::sin(a)});
    }
    int id = 0;
    for (const Line& l : lines) {
        f.lines.push_back({id++, l.d1, l.d2, l.oneWay});
    }
    return f;
}

// The reference: every order of lines tried, as the game's rules allow them.
bool anyStrokeByTrying(const LevelFigure& f)
{
    std::vector<char> used(f.lines.size(), 0);
    std::function<bool(int, size_t)> from = [&](int at, size_t left) {
        if (left == 0)
            return true;
        for (size_t i = 0; i < f.lines.size(); ++i) {
            const FigureLine& l = f.lines[i];
            if (used[i] || !l.leavesFrom(at))
                continue;
            used[i] = 1;
            const bool done = from(at == l.d1 ? l.d2 : l.d1, left - 1);
            used[i] = 0;
            if (done)
                return true;
        }
        return false;
    };
    for (const FigureDot& d : f.dots) {
        if (from(d.id, f.lines.size()))
            return true;
    }
    return false;
}

// A square 0-1-2-3 with its diagonal 0-2: dots 0 and 2 are odd, so a stroke runs
// between them. Which way depends on the one-way lines alone.
const std::vector<Line> kSquareWithDiagonal = {
    {0, 1, false}, {1, 2, false}, {2, 3, false}, {3, 0, false}, {0, 2, false}};

std::vector<Line> with(std::vector<Line> lines, std::initializer_list<std::pair<size_t, Line>> changes);

const std::vector<Line> kIntoDotZero = with(kSquareWithDiagonal, {{0, {1, 0, true}}, {4, {2, 0, true}}});

std::vector<Line> with(std::vector<Line> lines, std::initializer_list<std::pair<size_t, Line>> changes)
{
    for (const auto& [i, l] : changes)
        lines[i] = l;
    return lines;
}

}  // namespace

TEST(OneWayLinesTest, TheTouchRulesTakeALineOnlyItsWay)
{
    // Triangle 0-1-2 with 1 -> 2 one-way.
    const LevelFigure tri = figure(3, {{0, 1, false}, {1, 2, true}, {2, 0, false}});
    const FigureDot &p0 = tri.dots[0], &p1 = tri.dots[1], &p2 = tri.dots[2];

    StrokeRules right(tri, 64, 64);
    EXPECT_EQ(right.touch(p0.x, p0.y), StrokeRules::Step::Started);
    EXPECT_EQ(right.touch(p1.x, p1.y), StrokeRules::Step::Extended);
    EXPECT_EQ(right.touch(p2.x, p2.y), StrokeRules::Step::Extended);  // 1 -> 2, its way
    EXPECT_EQ(right.touch(p0.x, p0.y), StrokeRules::Step::Extended);
    EXPECT_TRUE(right.isFinished());

    StrokeRules wrong(tri, 64, 64);
    wrong.touch(p0.x, p0.y);
    wrong.touch(p2.x, p2.y);
    EXPECT_EQ(wrong.refusedLine(), -1);
    EXPECT_EQ(wrong.touch(p1.x, p1.y), StrokeRules::Step::WrongWay);  // 2 -> 1 against it
    EXPECT_EQ(wrong.refusedLine(), 1) << "the line the finger was refused along";
    EXPECT_EQ(wrong.touch(p1.x + 5, p1.y), StrokeRules::Step::None);  // still on dot 1: said once
    EXPECT_EQ(wrong.refusedLine(), 1);
    EXPECT_EQ(wrong.touchedDots(), (std::vector<int>{0, 2}));
    EXPECT_EQ(wrong.addedLines(), (std::vector<int>{2}));
    wrong.touch(400, 700);  // off every dot
    EXPECT_EQ(wrong.refusedLine(), -1);
    EXPECT_EQ(wrong.touch(p1.x, p1.y), StrokeRules::Step::WrongWay);  // a new arrival
    EXPECT_EQ(wrong.touch(p0.x, p0.y), StrokeRules::Step::None);      // 2-0 is traced
    EXPECT_EQ(wrong.refusedLine(), -1);
    wrong.touch(p1.x, p1.y);
    wrong.undo();
    EXPECT_EQ(wrong.refusedLine(), -1) << "an undo forgets the refusal";
}

TEST(OneWayLinesTest, TheSolverFindsAStrokeExactlyWhereTheDirectionsAllowOne)
{
    const struct {
        const char* what;
        LevelFigure f;
        bool traceable;
    } cases[] = {
        {"two-way square with diagonal", figure(4, kSquareWithDiagonal), true},
        // 1 -> 0 and 2 -> 0 make 0 the end, so the stroke must start at 2, not at the
        // lower odd dot.
        {"two lines into the lower odd dot", figure(4, kIntoDotZero), true},
        // Both sides out of 0 point away and 0 is odd: 0 must start, leaving the diagonal
        // 0 -> 2 for later, but 2 -> 0 was made one-way into 0: no order works.
        {"odd dot entered twice, left once",
         figure(4, with(kSquareWithDiagonal, {{0, {1, 0, true}}, {3, {3, 0, true}}, {4, {2, 0, true}}})), false},
        // A loop of one-way lines all the same way round: traceable from anywhere.
        {"one-way ring", figure(4, {{0, 1, true}, {1, 2, true}, {2, 3, true}, {3, 0, true}}), true},
        // One line of the ring turned: dot 1 is entered twice, never left.
        {"ring with a line against the others", figure(4, {{0, 1, true}, {2, 1, true}, {2, 3, true}, {3, 0, true}}),
         false},
        // Two triangles sharing dot 0 (a bow tie), each one-way round, opposite senses:
        // still fine, dot 0 is entered twice and left twice.
        {"bow tie of two rings",
         figure(5, {{0, 1, true}, {1, 2, true}, {2, 0, true}, {0, 4, true}, {4, 3, true}, {3, 0, true}}), true},
        // The same bow tie with one two-way line that must be taken the one way that
        // balances dot 2: traceable, but only in that order.
        {"bow tie, a two-way line forced",
         figure(5, {{0, 1, true}, {1, 2, true}, {2, 0, false}, {0, 4, true}, {4, 3, true}, {3, 0, true}}), true},
        {"bow tie, two rings feeding dot 0",
         figure(5, {{1, 0, true}, {1, 2, true}, {2, 0, true}, {0, 4, true}, {4, 3, true}, {3, 0, true}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(anyStrokeByTrying(c.f), c.traceable) << "the case itself is wrong";
        const std::vector<int> stroke = EulerSolver::solve(c.f);
        EXPECT_EQ(!stroke.empty(), c.traceable);
        if (c.traceable) {
            EXPECT_TRUE(EulerSolver::isSolution(c.f, stroke));
            std::string why;
            EXPECT_TRUE(StrokeReplay::drag(c.f, stroke, 64, 4, &why)) << why;
        }
    }
    // Where the directions choose the start, the stroke starts there.
    EXPECT_EQ(EulerSolver::solve(figure(4, kIntoDotZero)).front(), 2);
    EXPECT_EQ(EulerSolver::startDots(figure(4, kIntoDotZero)), (std::vector<int>{2}));
    EXPECT_EQ(EulerSolver::startDots(figure(4, with(kSquareWithDiagonal, {{4, {2, 0, true}}}))),
              (std::vector<int>{0, 2}));  // one line into 0 still lets it start
    EXPECT_EQ(EulerSolver::startDots(figure(4, kSquareWithDiagonal)), (std::vector<int>{0, 2}));
}

TEST(OneWayLinesTest, IsSolutionRefusesAStrokeAgainstALine)
{
    const LevelFigure tri = figure(3, {{0, 1, false}, {1, 2, true}, {2, 0, false}});
    EXPECT_TRUE(EulerSolver::isSolution(tri, {0, 1, 2, 0}));
    EXPECT_TRUE(EulerSolver::isSolution(tri, {1, 2, 0, 1}));
    EXPECT_FALSE(EulerSolver::isSolution(tri, {0, 2, 1, 0}));  // 2 -> 1 against it
}

// Many small random figures, a third of their lines one-way: the solver's verdict and
// stroke agree with trying every order, from the start and from a stroke in progress.
TEST(OneWayLinesTest, AgreesWithTryingEveryOrderOnRandomFigures)
{
    std::mt19937 rng(21);
    int traceable = 0, stuckMidway = 0;
    for (int round = 0; round < 400; ++round) {
        const int dots = 3 + int(rng() % 4);
        const int lines = dots + int(rng() % 5);
        std::set<std::pair<int, int>> pairs;
        std::vector<Line> ls;
        while (int(ls.size()) < lines && pairs.size() < size_t(dots * (dots - 1) / 2)) {
            int a = int(rng() % unsigned(dots)), b = int(rng() % unsigned(dots));
            if (a == b || !pairs.insert({std::min(a, b), std::max(a, b)}).second)
                continue;
            ls.push_back({a, b, rng() % 3 == 0});
        }
        const LevelFigure f = figure(dots, ls);
        const bool expected = anyStrokeByTrying(f);
        const std::vector<int> stroke = EulerSolver::solve(f);
        ASSERT_EQ(!stroke.empty(), expected) << "round " << round;
        if (!expected)
            continue;
        ++traceable;
        ASSERT_TRUE(EulerSolver::isSolution(f, stroke)) << "round " << round;

        // Take a few steps of a random legal stroke, then ask whether it can finish.
        MixedTrail trail(f);
        int at = stroke.front();
        std::vector<int> traced;
        for (int step = 0; step < 3; ++step) {
            std::vector<const FigureLine*> open;
            for (const FigureLine& l : f.lines) {
                if (l.leavesFrom(at) && std::find(traced.begin(), traced.end(), l.id) == traced.end())
                    open.push_back(&l);
            }
            if (open.empty())
                break;
            const FigureLine* l = open[rng() % open.size()];
            traced.push_back(l->id);
            at = at == l->d1 ? l->d2 : l->d1;
        }
        LevelFigure rest = f;
        rest.lines.clear();
        for (const FigureLine& l : f.lines) {
            if (std::find(traced.begin(), traced.end(), l.id) == traced.end())
                rest.lines.push_back(l);
        }
        // The rest from `at`: tried by hand on the untraced lines only.
        std::vector<char> used(rest.lines.size(), 0);
        std::function<bool(int, size_t)> from = [&](int v, size_t left) {
            if (left == 0)
                return true;
            for (size_t i = 0; i < rest.lines.size(); ++i) {
                if (used[i] || !rest.lines[i].leavesFrom(v))
                    continue;
                used[i] = 1;
                const bool done = from(v == rest.lines[i].d1 ? rest.lines[i].d2 : rest.lines[i].d1, left - 1);
                used[i] = 0;
                if (done)
                    return true;
            }
            return false;
        };
        const bool canFinish = from(at, rest.lines.size());
        stuckMidway += canFinish ? 0 : 1;
        EXPECT_EQ(EulerSolver::canFinish(f, traced, at), canFinish) << "round " << round;
        const std::vector<int> tail = EulerSolver::finish(f, traced, at);
        EXPECT_EQ(!tail.empty(), canFinish) << "round " << round;
        if (canFinish) {
            EXPECT_TRUE(EulerSolver::isSolution(rest, tail)) << "round " << round;
        }
    }
    // The random figures must exercise both answers, or the test proves little.
    EXPECT_GT(traceable, 40);
    EXPECT_GT(stuckMidway, 10);
}

TEST(OneWayLinesTest, TheLevelRulesNameTheDirectionsOnlyWhenTheyBlock)
{
    const auto failing = [](const LevelFigure& f) {
        std::set<std::string> names;
        for (const RuleResult& r : LevelRules::check(f)) {
            if (!r.pass && r.rule != LevelRule::Centred && r.rule != LevelRule::Margin && r.rule != LevelRule::Inside)
                names.insert(LevelRules::ruleName(r.rule));
        }
        return names;
    };
    const std::vector<Line> blocked =
        with(kSquareWithDiagonal, {{0, {1, 0, true}}, {3, {3, 0, true}}, {4, {2, 0, true}}});
    EXPECT_EQ(failing(figure(4, blocked)), (std::set<std::string>{"oneway"}));
    EXPECT_EQ(failing(figure(4, with(blocked, {{4, {2, 0, false}}}))), (std::set<std::string>{}));
    // Four odd dots: the parity is what is wrong, whatever the directions.
    EXPECT_EQ(
        failing(figure(4, {{0, 1, true}, {1, 2, true}, {2, 3, true}, {3, 0, false}, {0, 2, false}, {1, 3, true}})),
        (std::set<std::string>{"odd"}));
}
