#pragma once
// Deterministic generator of the denser levels of the pack (normal and hard). Each
// figure is a mirror-symmetric selection of points on a square or staggered lattice,
// joined by a spanning tree and extra lines along lattice steps that keep well clear
// of every other dot, then mended to 0 or 2 dots of odd degree. Every candidate passes
// the pack's rules and a replay by the game's touch rules; the kept ones are ordered
// by how often a finger that picks untraced lines at random gets stuck, so a category
// runs from easy to hard. The same style always gives the same text.
#include <cstdint>
#include <string>
#include <vector>

#include "data/LevelFigure.h"

class LevelGenerator {
public:
    struct Style {
        std::string key;  // "normal" or "hard"
        int catid = 0;
        int progress = 1;
        std::string name;
        int firstLevelId = 0;
        int count = 0;                 // levels kept
        int candidates = 0;            // figures made to choose them from
        int minSide = 0, maxSide = 0;  // lattice points per row and column
        int minLines = 0, maxLines = 0;
        double skipEasiest = 0;  // share of the easiest candidates left out
        uint64_t seed = 0;
    };

    static bool styleForKey(const std::string& key, Style& style);

    // The whole source file of the category.
    static std::string generate(const Style& style);

    // Share of random strokes from a valid start that trace every line; 0..1.
    static double randomStrokeSuccess(const LevelFigure& figure, int walks, uint64_t seed);
};
