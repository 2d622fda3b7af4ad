// Lines traced twice (a line's `dash` flag): the stroke takes such a line two times,
// either way, or both times along its arrow when it is one-way as well. The touch
// rules, the solver (checked against trying every order, also from the middle of a
// stroke), the replay, the hints and the level rules all count its passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>

#include "rules/EulerSolver.h"
#include "rules/LevelRules.h"
#include "rules/MixedTrail.h"
#include "rules/StrokeHint.h"
#include "rules/StrokeReplay.h"
#include "rules/StrokeRules.h"

namespace {

struct Line {
    int d1, d2;
    bool oneWay;
    bool twice;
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
        f.lines.push_back({id++, l.d1, l.d2, l.oneWay, l.twice});
    }
    return f;
}

// The reference: every order of passes tried from `at`, with `done[i]` passes of line i
// made already.
bool finishByTrying(const LevelFigure& f, std::vector<int> done, int at)
{
    size_t left = 0;
    for (size_t i = 0; i < f.lines.size(); ++i)
        left += size_t(f.lines[i].passes() - done[i]);
    std::function<bool(int, size_t)> from = [&](int v, size_t rest) {
        if (rest == 0)
            return true;
        for (size_t i = 0; i < f.lines.size(); ++i) {
            const FigureLine& l = f.lines[i];
            if (done[i] >= l.passes() || !l.leavesFrom(v))
                continue;
            ++done[i];
            const bool finished = from(v == l.d1 ? l.d2 : l.d1, rest - 1);
            --done[i];
            if (finished)
                return true;
        }
        return false;
    };
    return from(at, left);
}

bool anyStrokeByTrying(const LevelFigure& f)
{
    for (const FigureDot& d : f.dots) {
        if (finishByTrying(f, std::vector<int>(f.lines.size(), 0), d.id))
            return true;
    }
    return false;
}

}  // namespace

TEST(TwiceLinesTest, TheTouchRulesTakeATwiceLineTwoTimes)
{
    // Triangle 0-1-2 whose side 0-1 is traced twice.
    const LevelFigure tri = figure(3, {{0, 1, false, true}, {1, 2, false, false}, {2, 0, false, false}});
    const FigureDot &p0 = tri.dots[0], &p1 = tri.dots[1], &p2 = tri.dots[2];

    StrokeRules rules(tri, 64, 64);
    EXPECT_EQ(rules.touch(p0.x, p0.y), StrokeRules::Step::Started);
    EXPECT_EQ(rules.touch(p1.x, p1.y), StrokeRules::Step::Extended);
    EXPECT_EQ(rules.timesTraced(0), 1);
    EXPECT_TRUE(rules.isLineAdded(0));
    EXPECT_FALSE(rules.isLineDone(0));
    // Straight back along it: its second pass, not a refusal.
    EXPECT_EQ(rules.touch(p0.x, p0.y), StrokeRules::Step::Extended);
    EXPECT_TRUE(rules.isLineDone(0));
    EXPECT_EQ(rules.addedLines(), (std::vector<int>{0, 0}));
    EXPECT_FALSE(rules.isFinished()) << "two lines left";
    // A third time is no step.
    EXPECT_EQ(rules.touch(p1.x, p1.y), StrokeRules::Step::None);
    EXPECT_EQ(rules.touch(p2.x, p2.y), StrokeRules::Step::Extended);
    EXPECT_EQ(rules.touch(p1.x, p1.y), StrokeRules::Step::Extended);
    EXPECT_TRUE(rules.isFinished());
    EXPECT_EQ(rules.touchedDots(), (std::vector<int>{0, 1, 0, 2, 1}));

    // Undo takes one pass back.
    rules.undo();
    rules.undo();
    rules.undo();
    EXPECT_EQ(rules.timesTraced(0), 1);
    EXPECT_EQ(rules.touch(p0.x, p0.y), StrokeRules::Step::Extended);

    // One-way and twice: both passes along the arrow, so going back is refused.
    const LevelFigure arrow = figure(3, {{0, 1, true, true}, {1, 2, false, false}, {2, 0, false, false}});
    StrokeRules oneWay(arrow, 64, 64);
    oneWay.touch(p0.x, p0.y);
    EXPECT_EQ(oneWay.touch(p1.x, p1.y), StrokeRules::Step::Extended);
    EXPECT_EQ(oneWay.touch(p0.x, p0.y), StrokeRules::Step::WrongWay);
    EXPECT_TRUE(oneWay.isAgainstOneWay(1, 0)) << "one pass is left, and it leads the other way";
    EXPECT_EQ(oneWay.touch(p2.x, p2.y), StrokeRules::Step::Extended);
    EXPECT_EQ(oneWay.touch(p0.x, p0.y), StrokeRules::Step::Extended);
    EXPECT_EQ(oneWay.touch(p1.x, p1.y), StrokeRules::Step::Extended);
    EXPECT_TRUE(oneWay.isFinished());
    EXPECT_FALSE(oneWay.isAgainstOneWay(1, 0)) << "both passes made: nothing left to refuse";
}

TEST(TwiceLinesTest, TheSolverCountsATwiceLineAsTwoLines)
{
    const struct {
        const char* what;
        LevelFigure f;
        bool traceable;
        int start;  // the solver's first dot, -1 when there is no stroke
    } cases[] = {
        {"a lone twice line: there and back", figure(2, {{0, 1, false, true}}), true, 0},
        {"a lone twice one-way line: no way back", figure(2, {{0, 1, true, true}}), false, -1},
        // A claw's four odd dots: the twice line to leaf 3 makes both its ends even.
        {"claw, plain", figure(4, {{0, 1, false, false}, {0, 2, false, false}, {0, 3, false, false}}), false, -1},
        {"claw, one leg twice", figure(4, {{0, 1, false, false}, {0, 2, false, false}, {0, 3, false, true}}), true, 1},
        // A square is a ring; two opposite sides traced twice make all four dots odd.
        {"square, opposite sides twice",
         figure(4, {{0, 1, false, true}, {1, 2, false, false}, {2, 3, false, true}, {3, 0, false, false}}), false, -1},
        {"square, two sides at dot 0 twice",
         figure(4, {{0, 1, false, true}, {1, 2, false, false}, {2, 3, false, false}, {3, 0, false, true}}), true, 1},
        // Triangle with 0 -> 1 twice and one-way: the stroke must leave 0 twice, so it
        // starts there, comes back round by 2 and ends at 1.
        {"triangle, a twice arrow", figure(3, {{0, 1, true, true}, {1, 2, false, false}, {2, 0, false, false}}), true,
         0},
        // The same arrow turned so it points into the lower odd dot: the start moves.
        {"triangle, the twice arrow turned",
         figure(3, {{1, 0, true, true}, {1, 2, false, false}, {2, 0, false, false}}), true, 1},
        // 0 -> 1 twice and a tail 1-2: dot 0 is left twice and never entered.
        {"a twice arrow on a path", figure(3, {{0, 1, true, true}, {1, 2, false, false}}), false, -1},
        // A ring of arrows with one of them twice: the twice arrow's ends are odd, and
        // the stroke runs round once and that arrow once more.
        {"ring of arrows, one twice", figure(3, {{0, 1, true, true}, {1, 2, true, false}, {2, 0, true, false}}), true,
         0},
        // Two twice arrows into dot 0: its lines are even, but it is entered four times
        // and never left.
        {"two twice arrows into one dot", figure(3, {{1, 0, true, true}, {2, 0, true, true}, {1, 2, false, false}}),
         false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(anyStrokeByTrying(c.f), c.traceable) << "the case itself is wrong";
        const std::vector<int> stroke = EulerSolver::solve(c.f);
        EXPECT_EQ(!stroke.empty(), c.traceable);
        EXPECT_EQ(stroke.empty() ? -1 : stroke.front(), c.start);
        EXPECT_EQ(EulerSolver::startDots(c.f).empty(), !c.traceable);
        if (c.traceable) {
            EXPECT_EQ(stroke.size(), c.f.passCount() + 1);
            EXPECT_TRUE(EulerSolver::isSolution(c.f, stroke));
            std::string why;
            EXPECT_TRUE(StrokeReplay::drag(c.f, stroke, 64, 4, &why)) << why;
        }
    }
}

TEST(TwiceLinesTest, IsSolutionWantsEveryPassAndNoMore)
{
    const LevelFigure tri = figure(3, {{0, 1, false, true}, {1, 2, false, false}, {2, 0, false, false}});
    const LevelFigure arrow = figure(3, {{0, 1, true, true}, {1, 2, false, false}, {2, 0, false, false}});
    const struct {
        const LevelFigure& f;
        std::vector<int> stroke;
        bool solution;
    } cases[] = {
        {tri, {0, 1, 0, 2, 1}, true},      // back along the twice line at once
        {tri, {0, 1, 2, 0, 1}, true},      // round, then the twice line again
        {tri, {1, 0, 2, 1, 0}, true},      // both passes the other way
        {tri, {0, 1, 2, 0}, false},        // the twice line once only
        {tri, {0, 2, 1, 0, 1, 0}, false},  // the twice line three times
        {tri, {0, 1, 2, 1, 0}, false},     // the plain line 1-2 twice
        {arrow, {0, 1, 2, 0, 1}, true},    // both passes along the arrow
        {arrow, {1, 0, 2, 1, 0}, false},   // against it
        {arrow, {0, 1, 0, 2, 1}, false},   // back along it at once
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EulerSolver::isSolution(c.f, c.stroke), c.solution) << ::testing::PrintToString(c.stroke);
    }
}

// Many small random figures, some lines one-way and some twice: the solver's verdict
// and stroke agree with trying every order, from the start and from a stroke in
// progress; the hints agree with the solver.
TEST(TwiceLinesTest, AgreesWithTryingEveryOrderOnRandomFigures)
{
    std::mt19937 rng(29);
    int traceable = 0, stuckMidway = 0, finishedMidway = 0, backAtOnce = 0;
    for (int round = 0; round < 500; ++round) {
        const int dots = 2 + int(rng() % 4);
        const int lines = dots - 1 + int(rng() % 4);
        std::set<std::pair<int, int>> pairs;
        std::vector<Line> ls;
        while (int(ls.size()) < lines && pairs.size() < size_t(dots * (dots - 1) / 2)) {
            int a = int(rng() % unsigned(dots)), b = int(rng() % unsigned(dots));
            if (a == b || !pairs.insert({std::min(a, b), std::max(a, b)}).second)
                continue;
            ls.push_back({a, b, rng() % 4 == 0, rng() % 3 == 0});
        }
        const LevelFigure f = figure(dots, ls);
        const bool expected = anyStrokeByTrying(f);
        const std::vector<int> stroke = EulerSolver::solve(f);
        ASSERT_EQ(!stroke.empty(), expected) << "round " << round;
        ASSERT_EQ(StrokeHint::canFinish(f, {}, {}), expected) << "round " << round;
        if (!expected)
            continue;
        ++traceable;
        ASSERT_TRUE(EulerSolver::isSolution(f, stroke)) << "round " << round;
        std::string why;
        ASSERT_TRUE(StrokeReplay::drag(f, stroke, 64, 4, &why)) << "round " << round << ": " << why;

        // A few steps of a random legal stroke from a random dot, by the touch rules'
        // own choice of lines, then: can it finish?
        StrokeRules rules(f, 64, 64);
        const FigureDot& first = f.dots[rng() % f.dots.size()];
        rules.touch(first.x, first.y);
        const int steps = int(rng() % (f.passCount() + 1));
        for (int step = 0; step < steps; ++step) {
            std::vector<int> open;
            for (const FigureDot& d : f.dots) {
                if (rules.legalLine(rules.touchedDots().back(), d.id) >= 0)
                    open.push_back(d.id);
            }
            if (open.empty())
                break;
            const FigureDot* to = f.dotWithId(open[rng() % open.size()]);
            const size_t before = rules.touchedDots().size();
            rules.touch(to->x, to->y);
            ASSERT_EQ(rules.touchedDots().size(), before + 1) << "round " << round;
            const std::vector<int>& got = rules.touchedDots();
            backAtOnce += got.size() >= 3 && got[got.size() - 3] == got.back() ? 1 : 0;
        }
        std::vector<int> done(f.lines.size(), 0);
        for (int id : rules.addedLines())
            ++done[size_t(id)];
        const int at = rules.touchedDots().back();
        const bool canFinish = finishByTrying(f, done, at);
        stuckMidway += canFinish ? 0 : 1;
        finishedMidway += rules.isFinished() ? 1 : 0;
        EXPECT_EQ(EulerSolver::canFinish(f, rules.addedLines(), at), canFinish) << "round " << round;
        EXPECT_EQ(StrokeHint::canFinish(f, rules.touchedDots(), rules.addedLines()), canFinish) << "round " << round;
        const std::vector<int> tail = EulerSolver::finish(f, rules.addedLines(), at);
        EXPECT_EQ(!tail.empty(), canFinish) << "round " << round;
        if (canFinish) {
            // The stroke so far and the finish make a whole solution.
            std::vector<int> whole = rules.touchedDots();
            whole.insert(whole.end(), tail.begin() + 1, tail.end());
            EXPECT_TRUE(EulerSolver::isSolution(f, whole)) << "round " << round;
        } else {
            const int back = StrokeHint::stepsBack(f, rules.touchedDots(), rules.addedLines());
            EXPECT_GT(back, 0) << "round " << round;
        }
    }
    // The random figures must exercise every answer, or the test proves little.
    EXPECT_GT(traceable, 60);
    EXPECT_GT(stuckMidway, 10);
    EXPECT_GT(finishedMidway, 5);
    EXPECT_GT(backAtOnce, 10);
}

TEST(TwiceLinesTest, TheHintGoesBackAlongAHalfTracedLine)
{
    // A claw: 1-0, 2-0, and 0-3 traced twice. From leaf 1 the only finish goes out to 3
    // and back before 2 (or to 2 last).
    LevelFigure claw;
    claw.dots = {{0, 300, 300}, {1, 100, 300}, {2, 500, 300}, {3, 300, 100}};
    claw.lines = {{10, 0, 1}, {11, 0, 2}, {12, 0, 3, false, true}};
    using Kind = StrokeHint::Kind;
    const struct {
        const char* what;
        std::vector<int> dots;
        std::vector<int> lines;
        Kind kind;
        int dot;
        int line;
        int undoSteps;
    } cases[] = {
        {"at dot 3 after one pass: back along the same line", {1, 0, 3}, {10, 12}, Kind::NextLine, 0, 12, 0},
        {"both passes made: on to the last leaf", {1, 0, 3, 0}, {10, 12, 12}, Kind::NextLine, 2, 11, 0},
        {"leaf 2 first strands the twice line", {1, 0, 2}, {10, 11}, Kind::Undo, -1, -1, 1},
        {"everything traced", {1, 0, 3, 0, 2}, {10, 12, 12, 11}, Kind::None, -1, -1, 0},
    };
    for (const auto& c : cases) {
        const StrokeHint hint = StrokeHint::forStroke(claw, c.dots, c.lines);
        EXPECT_EQ(hint.kind, c.kind) << c.what;
        EXPECT_EQ(hint.dot, c.dot) << c.what;
        EXPECT_EQ(hint.line, c.line) << c.what;
        EXPECT_EQ(hint.undoSteps, c.undoSteps) << c.what;
    }
    EXPECT_FALSE(EulerSolver::canFinish(claw, {10, 12, 12, 12}, 3)) << "a line traced more often than it is drawn";
}

TEST(TwiceLinesTest, TheOddRuleCountsBothPasses)
{
    const auto odd = [](const LevelFigure& f) {
        for (const RuleResult& r : LevelRules::check(f)) {
            if (r.rule == LevelRule::OddDegree)
                return r.pass ? 0 : r.count;
        }
        return -1;
    };
    EXPECT_EQ(odd(figure(4, {{0, 1, false, false}, {0, 2, false, false}, {0, 3, false, false}})), 4);
    EXPECT_EQ(odd(figure(4, {{0, 1, false, false}, {0, 2, false, false}, {0, 3, false, true}})), 0);
    EXPECT_EQ(odd(figure(4, {{0, 1, false, true}, {1, 2, false, false}, {2, 3, false, true}, {3, 0, false, false}})),
              4);
    // A twice line is still one line: a second line between its dots is refused.
    LevelFigure doubled = figure(2, {{0, 1, false, true}});
    doubled.lines.push_back({1, 0, 1});
    for (const RuleResult& r : LevelRules::check(doubled)) {
        if (r.rule == LevelRule::UniqueLine) {
            EXPECT_FALSE(r.pass);
        }
    }
    EXPECT_TRUE(EulerSolver::solve(doubled).empty());
}

// The line indices of the trail are passes: a twice line's two side by side, the
// figure's order kept.
TEST(TwiceLinesTest, TheTrailNumbersPassesInTheFiguresOrder)
{
    const LevelFigure f = figure(3, {{0, 1, false, false}, {1, 2, false, true}, {2, 0, true, false}});
    MixedTrail trail(f);
    ASSERT_EQ(trail.lineCount(), 4);
    EXPECT_EQ((std::vector<int>{trail.figureLine(0), trail.figureLine(1), trail.figureLine(2), trail.figureLine(3)}),
              (std::vector<int>{0, 1, 1, 2}));
    EXPECT_TRUE(trail.traceFigureLine(1));
    EXPECT_TRUE(trail.isTraced(1));
    EXPECT_FALSE(trail.isTraced(2));
    EXPECT_TRUE(trail.traceFigureLine(1));
    EXPECT_FALSE(trail.traceFigureLine(1)) << "both passes traced";
    EXPECT_TRUE(trail.canTake(3, 2));
    EXPECT_FALSE(trail.canTake(3, 0)) << "one-way 2 -> 0";
}
