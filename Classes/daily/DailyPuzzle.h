#pragma once
// The puzzle of the day: one figure made from the date alone, the same on every device
// and in the browser, online or offline. The date gives a seed; the seed a picture of
// cells on a grid of at most five across (so every line has room for a finger, as on
// the hard levels), a pattern of the level generator and, on most days, a few one-way
// lines. A figure is taken only when it plays by every rule of the pack, a finger
// dragged along a solution traces it, it is within the hard levels' size (40 dots, 70
// lines, well inside the game's bound), every line has room (LineRoom), it is no copy
// or near copy of a shipped level, and its difficulty lies in the band of its weekday:
// gentle on Monday, rising to hardest on Sunday, within the range of normal to hard.
// Otherwise the next seed of the day is tried. Every number on the way is a whole
// number or a rounded sum of whole numbers, and the difficulty is the measure's exact
// score, so no platform's floating-point library can change a day's figure.
#include <cstdint>
#include <string>
#include <vector>

#include "daily/DailyDate.h"
#include "rules/LevelFigure.h"

class DailyPuzzle {
public:
    struct Made {
        LevelFigure figure;
        int seedsTried = 0;   // the figure came from the last of these
        int64_t score = 0;    // DifficultyMeasure::exactScore, millionths
        bool inBand = false;  // false only when no seed of the day gave a figure in the band
    };
    static Made make(const DailyDate& date);

    // The weekday's band of difficulty (0 Monday ... 6 Sunday), millionths, [low, high).
    static int64_t bandLow(int weekday);
    static int64_t bandHigh(int weekday);
    // Seeds a day may try before it takes the nearest figure it found.
    static constexpr int kMostSeeds = 200;
    // Strokes the difficulty measure follows for a day's figure: fewer than the pack's
    // measure (which orders 150 levels to two decimals), enough to place a figure in a
    // band one and a half points wide, and the day's figure is on screen sooner.
    static constexpr int kWalks = 64;

    // The figure as text, one dot or line a line, in id order: equal texts, equal figures.
    static std::string canonicalText(const LevelFigure& figure);
    // 16 hex digits of a 64-bit FNV-1a hash of the text.
    static std::string hashOf(const std::string& text);

    // The shipped pack's figures, read once from the packaged pack (not the player's
    // copy, which design mode may change): what no day's figure may copy.
    static const std::vector<LevelFigure>& shippedFigures();
    static bool copiesAShippedLevel(const LevelFigure& figure);
};
