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

    // The score of the same strokes in millionths, in whole numbers only. The bits of
    // luck come from an integer logarithm rather than the platform's, whose last digit
    // may differ from one C library to the next, so a choice made by this number (the
    // puzzle of the day) comes out the same on every platform. Within a millionth or
    // two of measure()'s score.
    static int64_t exactScore(const LevelFigure& figure, int walks = kWalks, uint64_t seed = 0x5eed);
    // For a search that keeps only figures within a band [low, high): the same number,
    // but the strokes may stop early, and then give a number outside the band, once the
    // bits so far reach `high` (they only add up) or when their mean so far, widened,
    // stays below `low` (three times it after an eighth of the strokes, twice after a
    // quarter, one and a half times after half: such a figure counts as too easy).
    static int64_t exactScoreWithin(const LevelFigure& figure, int64_t low, int64_t high, int walks = kWalks,
                                    uint64_t seed = 0x5eed);
    // log2(n) in units of 2^-kLogBits, rounded down, by integer arithmetic alone; 0 for n < 2.
    static constexpr int kLogBits = 24;
    static int64_t log2Fixed(uint32_t n);
};
