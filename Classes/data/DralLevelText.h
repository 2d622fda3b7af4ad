#pragma once
// A quick reader of the level JSON in the form the game writes (DralLevel::jsonString):
// the four known members, dots and lines whose members are known keys with plain
// integers (and true/false for dash and dir), each key at most once, JSON white space
// only, within the level limits. Such a text is read straight into records, without a
// JsonCpp value tree, several times faster. Anything else (comments, other members,
// reals, escapes, duplicate keys, trailing text, a level too big, a text that does not
// parse) is left alone, and the caller reads it through JsonCpp as before, so every
// text ends up with exactly the records the JsonCpp reading gives it.
#include <vector>

struct DralLevel;

class DralLevelText {
public:
    struct Dot {
        int id = 0, x = 0, y = 0;
    };
    struct Line {
        int id = 0, d1 = 0, d2 = 0;
        bool dir = false, dash = false;
    };
    // The members read: absent ones are not set.
    struct Figure {
        std::vector<Dot> dots;
        std::vector<Line> lines;
        bool hasDots = false, hasLines = false;
        bool hasMaxDot = false, hasMaxLine = false;
        int maxDot = 0, maxLine = 0;
    };

    // True when the text has the plain form above; out then holds it.
    static bool read(const char* begin, const char* end, Figure& out);
};
