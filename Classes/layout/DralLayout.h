#pragma once
// The two scale factors the game lays itself out with, recomputed from the
// theatre's surface size each time they are read (the game has no design
// resolution; 640 pixels is the width the levels were drawn for).
//
// Width scale k: buttons, titles and font sizes grow with the screen.
// Area scale: the drawing area, its dots, the pass panel and the level buttons
// grow more slowly, so a wide screen does not blow the figure up.
#include "rules/DralGeometry.h"
#include "engine/Theatre.h"

inline float dralWidthScale()
{
    return engine::Theatre::shared()->getSurfaceSize().width / kDralDesignWidth;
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
