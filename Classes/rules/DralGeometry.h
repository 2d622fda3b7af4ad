#pragma once
// The measures the levels were drawn for, shared by the pages that show a level
// and by the rules that judge one, so both always agree on where a dot is and how
// large a finger's target is. Level coordinates have a design width of 640; on a
// wider screen the figure grows by the damped area scale and is shifted right so
// that it stays centred on the drawing-area picture.

// Width the level coordinates and the images were made for.
constexpr float kDralDesignWidth = 640.0f;
// The dot image (a/game_page/gp_dot_gray.png) is a square of this side; it is also
// the hit box of a dot in level coordinates. The visible dot inside it is smaller and
// the rest is transparent, so a finger registers a little beyond the dot one sees:
// the box's half side is about 1.4 times the visible radius.
constexpr float kDralDotImageSize = 74.0f;
// Radius of the visible dot drawn in the middle of the dot image.
constexpr float kDralVisibleDotRadius = 26.0f;
// Room a finger needs beyond a visible dot: an edge dot keeps at least the visible
// radius plus this from the picture's edge. Generous, because on wide screens the
// figure shifts left of the picture's middle (by about 13 level units at 1080 wide)
// and the left edge dots still need their room there.
constexpr float kDralFingerSlack = 36.0f;
// The drawing-area picture (a/game_page/gp_edit_area.png) is a square of this side.
constexpr float kDralAreaPictureSize = 600.0f;
// At the design width the picture spans x 20..620, y 0..600 in level coordinates;
// its middle is where a figure's middle belongs.
constexpr float kDralAreaPictureLeft = (kDralDesignWidth - kDralAreaPictureSize) / 2;
constexpr float kDralAreaMiddleX = kDralDesignWidth / 2;
constexpr float kDralAreaMiddleY = kDralAreaPictureSize / 2;

// The scale of the figure on a screen of the given visible width: 1 at 640, 1.09 at
// 720. From 640 up it is damped, so a wide screen does not blow the figure up. Below
// 640 the damped scale would be larger than the screen itself (the picture 431 pixels
// wide on a 390-pixel screen, the right-hand dots cut off): there the figure shrinks
// with the width, the 640 layout made smaller as a whole.
constexpr float dralAreaScaleAt(float visibleWidth)
{
    const float widthScale = visibleWidth / kDralDesignWidth;
    const float damped = (widthScale - 1.0f) * 0.72f + 1.0f;
    return damped < widthScale ? damped : widthScale;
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
