#pragma once
// The edit page's live check: whether the figure being drawn could ship, said in a
// few words for the status line under the drawing area. It judges by the very rules
// leveltool builds the pack with (LevelRules, then a solution stroke that a finger can
// drag), and names the first rule that fails.
#include <string>

struct DralLevel;

class DralLevelCheck {
public:
    struct Verdict {
        bool traceable = false;  // every rule holds and a finger can draw it in one stroke
        std::string text;        // the line to show
    };

    static Verdict check(const DralLevel& level, bool chinese);
    // The loader's size bound ("66 dots: at most 65"): a level over it would be refused
    // at the next start, so the editor does not write it. "" when the level is within.
    static std::string overLimit(const DralLevel& level, bool chinese);
};
