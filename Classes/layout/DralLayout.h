#pragma once
// The two scale factors the game lays itself out with, recomputed from the
// theatre's surface size each time they are read (the game has no design
// resolution; 640 pixels is the width the levels were drawn for).
//
// Width scale k: buttons, titles and font sizes grow with the screen.
// Area scale: the drawing area, its dots, the pass panel and the level buttons
// grow more slowly, so a wide screen does not blow the figure up; on a screen
// narrower than 640 they shrink with the width, as everything else does, so that
// they fit (dralAreaScaleAt).
#include "rules/DralGeometry.h"
#include "engine/Theatre.h"

inline float dralWidthScale()
{
    return engine::Theatre::shared()->getSurfaceSize().width / kDralDesignWidth;
}

// The width scale on a screen narrower than 640, 1 from 640 up: for what the layout
// keeps at its own pixels on wider screens (the editor's fonts, boxes and tool
// spacing), shrunk on a narrower one so that it still fits there.
inline float dralNarrowScale()
{
    const float k = dralWidthScale();
    return k < 1.0f ? k : 1.0f;
}

// The area scale at the visible width, read afresh on every call (the name is the
// one the layout rules use for it).
inline float AREA_SCALE()
{
    return dralAreaScaleAt(engine::Theatre::shared()->getSurfaceSize().width);
}

// Line thickness follows the area scale at a further damped rate.
inline float dralLineThicknessScale()
{
    return (AREA_SCALE() - 1.0f) * 0.8f + 1.0f;
}
