// The hints the game gives, worked out on small figures: where a stroke can start,
// the next line of a finish, and how far to go back from a dead end.
#include <gtest/gtest.h>

#include <vector>

#include "rules/EulerSolver.h"
#include "rules/StrokeHint.h"

namespace {

// A triangle 0-1-2 with a tail 2-3: dots 2 and 3 have odd degree, so every solution
// starts at one of them.
LevelFigure flag()
{
    LevelFigure f;
    f.dots = {{0, 100, 100}, {1, 300, 100}, {2, 200, 300}, {3, 200, 500}};
    f.lines = {{10, 0, 1}, {11, 1, 2}, {12, 2, 0}, {13, 2, 3}};
    return f;
}

using Kind = StrokeHint::Kind;

struct HintCase {
    const char* what;
    LevelFigure figure;
    std::vector<int> dots;   // the stroke so far
    std::vector<int> lines;  // its traced lines
    Kind kind;
    int dot;
    int line;
    int undoSteps;
};

}  // namespace

TEST(StrokeHintTest, SaysTheNextStepOrHowFarToGoBack)
{
    LevelFigure fourOdd;  // a plus sign: four dots of degree one, no single stroke
    fourOdd.dots = {{0, 300, 300}, {1, 100, 300}, {2, 500, 300}, {3, 300, 100}, {4, 300, 500}};
    fourOdd.lines = {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4}};
    LevelFigure doubled;  // two lines join 0 and 1: the game takes only the first
    doubled.dots = {{0, 100, 100}, {1, 300, 100}};
    doubled.lines = {{0, 0, 1}, {1, 0, 1}};

    LevelFigure oneWay;  // a path 0 -> 1 - 2 whose first line is one-way: every stroke starts at 0
    oneWay.dots = {{0, 100, 100}, {1, 300, 100}, {2, 500, 100}};
    oneWay.lines = {{0, 0, 1, true}, {1, 1, 2}};
    LevelFigure turned = oneWay;  // the same with the one-way line turned: now from 2 only
    turned.lines[0] = {0, 1, 0, true};

    const HintCase cases[] = {
        {"no stroke: a dot where a solution starts", flag(), {}, {}, Kind::Start, 2, -1, 0},
        {"started on the tail's end", flag(), {3}, {}, Kind::NextLine, 2, 13, 0},
        {"half way round the triangle from the tail", flag(), {3, 2, 0}, {13, 12}, Kind::NextLine, 1, 10, 0},
        {"round the triangle, the tail left", flag(), {2, 0, 1, 2}, {12, 10, 11}, Kind::NextLine, 3, 13, 0},
        {"started on a dot of even degree", flag(), {0}, {}, Kind::Undo, -1, -1, 1},
        {"the tail first strands the triangle", flag(), {2, 3}, {13}, Kind::Undo, -1, -1, 1},
        {"two steps from a wrong start", flag(), {0, 1}, {10}, Kind::Undo, -1, -1, 2},
        {"every line traced: nothing to show", flag(), {2, 0, 1, 2, 3}, {12, 10, 11, 13}, Kind::None, -1, -1, 0},
        {"no single stroke exists", fourOdd, {}, {}, Kind::None, -1, -1, 0},
        {"no single stroke, a stroke begun", fourOdd, {1, 0}, {0}, Kind::None, -1, -1, 0},
        {"a doubled line can never be finished", doubled, {}, {}, Kind::None, -1, -1, 0},
        {"one-way: the start its direction allows", oneWay, {}, {}, Kind::Start, 0, -1, 0},
        {"one-way: started at the other end", oneWay, {2}, {}, Kind::Undo, -1, -1, 1},
        {"one-way, turned: the other end starts", turned, {}, {}, Kind::Start, 2, -1, 0},
        {"one-way, turned: on to the line's first dot", turned, {2, 1}, {1}, Kind::NextLine, 0, 0, 0},
    };
    for (const HintCase& c : cases) {
        const StrokeHint hint = StrokeHint::forStroke(c.figure, c.dots, c.lines);
        EXPECT_EQ(hint.kind, c.kind) << c.what;
        EXPECT_EQ(hint.dot, c.dot) << c.what;
        EXPECT_EQ(hint.line, c.line) << c.what;
        EXPECT_EQ(hint.undoSteps, c.undoSteps) << c.what;
    }
}

TEST(StrokeHintTest, AFinishAndTheStrokeMakeASolution)
{
    const LevelFigure f = flag();
    const std::vector<int> dots{3, 2}, lines{13};
    std::vector<int> rest = StrokeHint::finish(f, dots, lines);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.front(), 2) << "the finish goes on from the stroke's end";
    std::vector<int> whole{3};
    whole.insert(whole.end(), rest.begin(), rest.end());
    EXPECT_TRUE(EulerSolver::isSolution(f, whole));

    EXPECT_TRUE(StrokeHint::canFinish(f, {3, 2, 0, 1, 2}, {13, 12, 10, 11})) << "every line traced";
    EXPECT_EQ(StrokeHint::stepsBack(f, {2, 3}, {13}), 1);
    EXPECT_EQ(StrokeHint::stepsBack(f, {3, 2}, {13}), 0);

    EXPECT_EQ(StrokeHint::stepsBack(f, {0, 1}, {10}), 2);
    EXPECT_EQ(StrokeHint::stepsBack(f, {0}, {}), 1) << "an even dot cannot start it";
}

// Stuck is what the game says without a hint: lines are left and none the game would take
// leaves the stroke's end. A stroke that can no longer be finished is not stuck yet.
TEST(StrokeHintTest, StuckOnlyWhenNoLineLeavesTheEnd)
{
    LevelFigure oneWay;  // a path 0 -> 1 - 2 whose first line is one-way
    oneWay.dots = {{0, 100, 100}, {1, 300, 100}, {2, 500, 100}};
    oneWay.lines = {{0, 0, 1, true}, {1, 1, 2}};
    LevelFigure doubled;  // a triangle 0-1-2 with a second line 0-1
    doubled.dots = {{0, 100, 100}, {1, 300, 100}, {2, 200, 300}};
    doubled.lines = {{0, 0, 1}, {1, 1, 2}, {2, 2, 0}, {3, 0, 1}};
    LevelFigure twice;  // a T: 2 - 1 - 3 with a stem 1 = 0 traced twice
    twice.dots = {{0, 300, 300}, {1, 300, 100}, {2, 100, 100}, {3, 500, 100}};
    twice.lines = {{0, 0, 1, false, true}, {1, 1, 2}, {2, 1, 3}};

    struct StuckCase {
        const char* what;
        LevelFigure figure;
        std::vector<int> dots;
        std::vector<int> lines;
        bool stuck;
        int stepsBack;  // what the tip then says
    };
    const StuckCase cases[] = {
        {"no stroke", flag(), {}, {}, false, 0},
        {"a wrong start with lines to take", flag(), {0}, {}, false, 1},
        {"two steps from a wrong start, still going", flag(), {0, 1}, {10}, false, 2},
        {"round the triangle from a wrong start, the tail left", flag(), {0, 1, 2, 0}, {10, 11, 12}, true, 4},
        {"the tail first, at its end", flag(), {2, 3}, {13}, true, 1},
        {"every line traced", flag(), {3, 2, 0, 1, 2}, {13, 12, 10, 11}, false, 0},
        {"only the arrow into the end is left", oneWay, {2, 1}, {1}, true, 2},
        {"an arrow leaves the start", oneWay, {0}, {}, false, 0},
        {"the second line between two dots is never taken", doubled, {0, 1}, {0}, false, -1},
        {"so a stroke at its far end with the first traced is stuck", doubled, {0, 2, 1, 0}, {2, 1, 0}, true, -1},
        {"a twice line traced once still leaves the end", twice, {2, 1, 0}, {1, 0}, false, 0},
        {"and back along it the stroke goes on", twice, {2, 1, 0, 1}, {1, 0, 0}, false, 0},
    };
    for (const StuckCase& c : cases) {
        EXPECT_EQ(StrokeHint::isStuck(c.figure, c.dots, c.lines), c.stuck) << c.what;
        EXPECT_EQ(StrokeHint::stepsBack(c.figure, c.dots, c.lines), c.stepsBack) << c.what;
    }
}
