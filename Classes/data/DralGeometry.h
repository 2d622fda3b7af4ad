#pragma once
// The measures the levels were drawn for, shared by the pages that show a level
// and by the rules that judge one, so both always agree on where a dot is and how
// large a finger's target is. Level coordinates have a design width of 640; on a
// wider screen the figure grows by the damped area scale and is shifted right so
// that it stays centred on the drawing-area picture.

// Width the level coordinates and the images were made for.
constexpr float kDralDesignWidth = 640.0f;
// The dot image (a/game_page/gp_dot_gray.png) is a square of this side; it is also
// the hit box of a dot in level coordinates.
constexpr float kDralDotImageSize = 64.0f;
// The drawing-area picture (a/game_page/gp_edit_area.png) is a square of this side.
constexpr float kDralAreaPictureSize = 600.0f;

// The damped scale of the figure on a screen of the given visible width: 1 at 640,
// 1.09 at 720.
inline float dralAreaScaleAt(float visibleWidth)
{
    return (visibleWidth / kDralDesignWidth - 1.0f) * 0.72f + 1.0f;
}

// Where a level x lands in the drawing area's coordinates at that width.
inline float dralAreaXAt(float levelX, float visibleWidth)
{
    const float s = dralAreaScaleAt(visibleWidth);
    return levelX * s + (visibleWidth / kDralDesignWidth - s) * visibleWidth * 0.5f * 0.4f;
}

// Where a level y lands: the area's origin is the picture's bottom edge.
inline float dralAreaYAt(float levelY, float visibleWidth)
{
    return levelY * dralAreaScaleAt(visibleWidth);
}
