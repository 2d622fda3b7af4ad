#pragma once
// How often a stroke finishes a figure when a player who has found a correct start
// takes, at every dot, any line the rules allow, each as likely as the others: the
// chance that such a stroke traces every line as often as it must (a one-way line only
// along its arrow, a line traced twice two times). A plain loop finishes always; a
// figure full of traps seldom. The pack's curve is judged by this number, falling
// along each category.
//
// Small figures are counted out exactly over every stroke; larger ones are sampled
// with a fixed seed, so one figure always gets one number.
#include <cstdint>

#include "rules/LevelFigure.h"

class FinishChance {
public:
    // Strokes sampled when the figure is too big to count out.
    static constexpr int kWalks = 6000;
    // Positions (dot, lines left) counted out at most before sampling instead.
    static constexpr int kMostStates = 20000;

    struct Result {
        double chance = 0;   // 0 for a figure no stroke traces, or one without lines
        bool exact = false;  // counted out over every stroke, not sampled
        int starts = 0;      // correct starts
    };

    static Result measure(const LevelFigure& figure, int walks = kWalks, uint64_t seed = 0xc0ffee);

    // The same figure with every one-way line made two-way (lines traced twice stay
    // so): what its shape alone asks of the player.
    static LevelFigure withoutArrows(const LevelFigure& figure);

    // How many times a stroke must trace the line.
    static int timesOf(const FigureLine& line);
};
