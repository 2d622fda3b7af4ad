#pragma once
// Where the arrowheads of a line go, given the whole figure. A one-way line shows its
// way by a row of arrowheads along its length; a head that sits on a crossing reads as
// part of the other line, and one on a dot is hidden by it. So the heads keep a dot's
// radius from every point where another line crosses or touches the line and from
// every dot's centre (the line's own ends and any dot that lies by it), and half a
// radius more from the dots where the line has room for it, and are spread evenly over
// the stretches left, at least two a line, more on a long one.
//
// Works in any one frame: level units with the visible dot radius, or a page's pixels
// with the radius it draws. Nothing here knows about views, so the pages and the level
// tools place heads alike.
#include <cstddef>
#include <vector>

#include "rules/LevelFigure.h"

struct Arrowhead {
    float x = 0;  // where the head's middle lies, in the figure's frame
    float y = 0;
    float along = 0;  // its distance from the line's first dot (d1) along the line
};

struct ArrowheadRow {
    std::vector<Arrowhead> heads;  // from the first dot towards the second
    // Every head keeps its distance from crossings and dots. False when the line has no
    // room left for that (crossings and dots cover it): the heads then stand off the
    // dots only, or, on a line shorter than two dots, evenly along it, so the way still
    // shows, and a level check reports the line.
    bool clear = false;
    // The least distance between two neighbouring heads (0 with fewer than two), which a
    // view uses to shrink heads that would touch.
    float spacing = 0;
};

class ArrowheadPlacement {
public:
    // A head for every this many dot radii of free stretch, rounded, and never fewer
    // than kLeastHeads: about 91 level units apart.
    static constexpr float kSpacingInRadii = 3.5f;
    static constexpr int kLeastHeads = 2;
    // Where the row has room, the heads keep this much more off a dot (half a radius:
    // about half a head), so one beside a dot lies wholly beside it; they do so only if
    // neighbouring heads then stay at least kLeastSpacingInRadii apart (about a head's
    // length), else they use the rest of the room up to the radius.
    static constexpr float kDotMarginInRadii = 0.5f;
    static constexpr float kLeastSpacingInRadii = 0.8f;

    // The heads of figure.lines[lineIndex] (whatever its one-way flag, which is the
    // caller's to judge). No heads for an index out of range, a line naming a missing
    // dot or one of no length.
    static ArrowheadRow place(const LevelFigure& figure, std::size_t lineIndex, float dotRadius);
};
