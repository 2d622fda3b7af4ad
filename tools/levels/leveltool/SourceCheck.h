#pragma once
// `leveltool check`: runs the rules over the text sources directly, naming levels by
// file and line, which is the quick loop while drawing new levels. The build uses the
// same check before it writes a pack.
#include <string>
#include <vector>

#include "LevelSource.h"

class SourceCheck {
public:
    // Exit status: 0 when every level of every file passes.
    static int run(const std::vector<std::string>& files);

    // "" when the level passes every rule and its solution replays; otherwise one
    // "rule: why;" entry per failure.
    static std::string problems(const LevelFigure& figure);

    // Reports the level's problems on stderr as "FILE:LINE: ..."; true when it has none.
    static bool report(const std::string& file, const SourceLevel& level);
};
