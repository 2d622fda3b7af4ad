#pragma once
// The geometry of one level as the rules see it: dots at positions (level
// coordinates of design width 640, y up, or any one frame the caller chooses) and
// lines naming two dots by id. Both lists are kept in ascending id, the order in
// which the level's maps hand them out, because hit tests and line lookups take the
// first match in that order.
#include <string>
#include <vector>

struct FigureDot {
    int id = 0;
    float x = 0;
    float y = 0;
};

struct FigureLine {
    int id = 0;
    int d1 = 0;
    int d2 = 0;
    bool oneWay = false;  // traced only from d1 to d2 (the level's `dir` flag)
    bool twice = false;   // traced two times, either way or both along its arrow (`dash`)

    // Whether a stroke at dot `from` may trace this line to its other end.
    bool leavesFrom(int from) const { return from == d1 || (!oneWay && from == d2); }
    // How many times a finished stroke has traced it.
    int passes() const { return twice ? 2 : 1; }
};

struct LevelFigure {
    int levelId = 0;
    std::vector<FigureDot> dots;    // ascending id
    std::vector<FigureLine> lines;  // ascending id

    // nullptr when no dot has the id.
    const FigureDot* dotWithId(int id) const;
    // Whether any line is one-way.
    bool hasOneWayLines() const;
    // Whether any line is traced twice.
    bool hasTwiceLines() const;
    // The steps of a finished stroke: every line's passes added up.
    size_t passCount() const;
    // The first line (by id) that no stroke can trace: one from a dot to itself, which has
    // no length to draw along, or one joining the same two dots as a line of lower id,
    // which the game never takes (it extends a stroke by the first line between two
    // dots). nullptr when there is none; `repeated` gets the id of the line it repeats, or
    // -1 for a line to its own dot. A figure with one can never be passed.
    const FigureLine* untraceableLine(int* repeated = nullptr) const;
};
