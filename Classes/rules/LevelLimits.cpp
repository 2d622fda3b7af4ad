/*
 * Compares a figure's dot and line counts with inclusive limits, so 65 dots with 260 lines still
 * pass, and builds the refusal text only on request.
 */
#include "rules/LevelLimits.h"

bool LevelLimits::accepts(size_t dots, size_t lines, std::string* why)
{
    if (dots <= size_t(kDralMaxLevelDots) && lines <= size_t(kDralMaxLevelLines))
        return true;
    if (why) {
        *why = std::to_string(dots) + " dots and " + std::to_string(lines) + " lines, more than a figure can hold (" +
               std::to_string(kDralMaxLevelDots) + " dots, " + std::to_string(kDralMaxLevelLines) + " lines)";
    }
    return false;
}
