#pragma once
// How hard a figure is for a person, as one number. A player who starts on a correct
// dot still has to choose, at every dot with more than one untraced line, a line that
// does not strand the rest of the figure. The measure follows many strokes whose every
// choice is a fair coin among the lines a player could take and adds up, along each, the
// bits of luck the choice needed (log2 of open lines over lines that still finish);
// the mean of those sums is the "trap" part. A tenth of a point per line stands for the
// work of a longer figure, so a bigger plain loop still counts as a little harder.
// A one-way line is open only from its first dot, and finishing must honour every
// one-way line, so lines that force an order add their own traps.
// The strokes come from a fixed seed: the same figure always gets the same number.
#include <cstdint>

#include "rules/LevelFigure.h"

struct Difficulty {
    double traps = 0;         // mean bits of luck a stroke needs
    double deadEndShare = 0;  // share of strokes from a correct start that get stuck at random
    double score = 0;         // traps + lines / 10, the number the pack is ordered by
};

class DifficultyMeasure {
public:
    // Strokes followed per figure; enough for a stable figure at two decimals.
    static constexpr int kWalks = 160;

    // A figure without lines, or one no single stroke can trace, scores 0.
    static Difficulty measure(const LevelFigure& figure, int walks = kWalks, uint64_t seed = 0x5eed);
};
