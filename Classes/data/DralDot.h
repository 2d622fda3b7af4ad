#pragma once
// One dot of a level: its key within the level and its place in level coordinates
// (design width 640).
#include <json/value.h>

#include "engine/Types.h"

struct DralDot {
    int id = 0;
    engine::Vec2 position;

    DralDot() = default;
    // One entry of the level JSON's "dotmap"; members that are missing or not
    // integers keep their start values.
    explicit DralDot(const Json::Value& value);
};
