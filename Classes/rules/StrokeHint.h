#pragma once
// What the game can tell a player about a stroke in progress, worked out by the
// solver the tools use: whether the stroke can still be finished, the next step of
// one finish, and how many steps to take back when it cannot. No views: the game page
// shows the answer, the tests read it.
//
// A stroke is given as the rules hold it: its dots in the order reached and the lines
// traced (line i joins dots i and i + 1).
#include <cstddef>
#include <vector>

#include "rules/LevelFigure.h"

struct StrokeHint {
    enum class Kind {
        None,      // nothing to show: the figure is traced, or it has no single stroke at all
        Start,     // no stroke yet: a solution starts at `dot`
        NextLine,  // the stroke can be finished: trace `line` on to `dot` next
        Undo,      // the stroke can no longer be finished: take back `undoSteps` dots
    };

    Kind kind = Kind::None;
    int dot = -1;
    int line = -1;
    int undoSteps = 0;

    static StrokeHint forStroke(const LevelFigure& figure, const std::vector<int>& dots, const std::vector<int>& lines);

    // The rest of one finish of the stroke (from its last dot on), empty when the
    // stroke cannot be finished or has nothing left to trace. An empty stroke is
    // finished by a whole solution.
    static std::vector<int> finish(const LevelFigure& figure, const std::vector<int>& dots,
                                   const std::vector<int>& lines);
    static bool canFinish(const LevelFigure& figure, const std::vector<int>& dots, const std::vector<int>& lines);
    // How many dots to take back until the stroke can be finished again (0 when it can
    // now); -1 when no stroke on the figure can be finished.
    static int stepsBack(const LevelFigure& figure, const std::vector<int>& dots, const std::vector<int>& lines);
    // Whether the stroke is stuck: lines are left, yet no untraced line leaves its end
    // the way the game would take it (the first line between two dots, a one-way line
    // only along its arrow). A stroke that cannot be finished is not stuck until then;
    // the player finds that out for himself, or asks for a hint.
    static bool isStuck(const LevelFigure& figure, const std::vector<int>& dots, const std::vector<int>& lines);

private:
    static bool canFinishPrefix(const LevelFigure& figure, const std::vector<int>& dots, const std::vector<int>& lines,
                                size_t k);
};
