#pragma once
// The levels of a pack as figures, category by category in table order and each
// category's levels by ascending seq, for the pictures leveltool draws of a pack.
#include <string>
#include <vector>

#include "rules/LevelFigure.h"

struct PackCategoryFigures {
    int catid = 0;
    std::string name;
    std::vector<LevelFigure> levels;  // in play order; a level whose JSON fails is left out
};

class PackFigures {
public:
    // False (and why) when the file cannot be read as a level database.
    static bool read(const std::string& path, std::vector<PackCategoryFigures>& out, std::string& why);
};
