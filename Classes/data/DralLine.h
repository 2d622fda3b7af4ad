#pragma once
// One line of a level, joining the dots d1 and d2 (by dot id). dir and dash are
// carried through reading and writing untouched.
#include <json/value.h>

struct DralLine {
    int id = 0;
    int d1 = 0;
    int d2 = 0;
    bool dir = false;
    bool dash = false;

    DralLine(int d1, int d2);
    // One entry of the level JSON's "linemap".
    explicit DralLine(const Json::Value& value);
};
