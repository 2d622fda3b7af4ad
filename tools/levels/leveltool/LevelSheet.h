#pragma once
// `leveltool sheet PACK CATID OUT.png`: every level of a category as a numbered
// thumbnail on one contact sheet, in play order, so a designer can look the whole
// category over at a glance. Drawn on an SDL software surface (no window needed) with
// the game's number font and saved as PNG.
#include <string>
#include <vector>

#include "rules/LevelFigure.h"

class LevelSheet {
public:
    static constexpr int kColumns = 10;
    static constexpr int kCell = 150;  // pixels of one thumbnail, its number included

    // Exit status: 0 written, 1 no such category or nothing to draw, 2 unreadable pack
    // or unwritable picture. `fontPath` is the TTF the numbers are set in.
    static int run(const std::string& pack, int catid, const std::string& outPng, const std::string& fontPath);

    // Draws the thumbnails and saves the sheet; false (and why) on failure.
    static bool draw(const std::vector<LevelFigure>& levels, const std::string& title, const std::string& outPng,
                     const std::string& fontPath, std::string& why);
};
