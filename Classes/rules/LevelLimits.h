#pragma once
// How big a level may be. A figure must fit the drawing area with dots a finger can
// tell apart, so a level with more dots or lines than that is no playable level (and a
// huge one would stall the game while its views are made): it is refused at load like
// a level whose JSON does not parse (data/LevelJsonLimits.h counts a level's JSON).
// levels/README.md gives the same figures.
#include <cstddef>
#include <string>

#include "rules/DralGeometry.h"

// As many dots as there are dot hit boxes side by side in the drawing-area picture
// without overlapping: 600 × 600 / (74 × 74), rounded down, so 65.
constexpr int kDralMaxLevelDots =
    int(kDralAreaPictureSize * kDralAreaPictureSize / (kDralDotImageSize * kDralDotImageSize));
// A finger tells apart at most eight lines at a dot (the compass directions to its
// neighbours at dot spacing), and each line has two ends: 65 × 8 / 2, so 260.
constexpr int kDralMaxLevelLines = kDralMaxLevelDots * 8 / 2;

class LevelLimits {
public:
    // Whether a figure of `dots` dots and `lines` lines is within the limits above; when
    // not, why (for the log line).
    static bool accepts(size_t dots, size_t lines, std::string* why = nullptr);
};
