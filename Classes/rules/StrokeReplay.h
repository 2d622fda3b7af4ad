#pragma once
// Drags a finger through a figure by the game's one-stroke rules (StrokeRules). A
// drag is a run of sampled points, so a line that crosses a third dot's box can
// light a line the player never meant to draw -- exactly what a replay along the
// straight lines shows.
#include <string>
#include <vector>

#include "rules/LevelFigure.h"

class StrokeReplay {
public:
    // Drags through the dots of `stroke` (level coordinates, hit boxes of side
    // `dotSize`): down on the first, then straight to each next one in samples `step`
    // apart. True when the game would have taken exactly that stroke and counted the
    // level as passed when the finger lifts; otherwise `why` says where it went wrong.
    static bool drag(const LevelFigure& figure, const std::vector<int>& stroke, float dotSize, float step,
                     std::string* why);
};
