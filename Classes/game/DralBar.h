#pragma once
// What the two stretched bars (a level's line, the rubber band) have in common:
// how the image is cut into nine slices, and how a bar is laid between two points.
#include <string>

#include "engine/Types.h"

// Size of an image, false when it cannot be loaded.
bool dralImageSize(const std::string& path, engine::Size& out);

// Whole image as texture rectangle, 9-pixel caps on every side.
engine::Rect dralBarRect(const engine::Size& image);
engine::Rect dralBarCentreRect(const engine::Size& image);

struct DralBarPlacement {
    engine::Vec2 position;  // midpoint
    float rotation = 0;     // degrees, clockwise
    float length = 0;       // truncated to whole pixels
};

DralBarPlacement dralBarBetween(const engine::Vec2& p0, const engine::Vec2& p1);
