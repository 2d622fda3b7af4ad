/*
 * Plays a stroke into a fresh StrokeRules as sampled touches and compares its dots with the stroke
 * after each leg, so the report names the first leg seen to go astray.
 */
#include "rules/StrokeReplay.h"

#include <algorithm>
#include <cmath>

#include "rules/StrokeRules.h"

bool StrokeReplay::drag(const LevelFigure& figure, const std::vector<int>& stroke, float dotSize, float step,
                        std::string* why)
{
    // `why` may be null; on success its old text stays.
    auto fail = [why](const std::string& text) {
        if (why) {
            *why = text;
        }
        return false;
    };
    if (stroke.empty()) {
        return fail("empty stroke");
    }
    StrokeRules game(figure, dotSize, dotSize);
    const FigureDot* from = figure.dotWithId(stroke.front());
    if (!from) {
        return fail("stroke starts at a missing dot");
    }
    game.touch(from->x, from->y);
    for (size_t i = 1; i < stroke.size(); ++i) {
        const FigureDot* to = figure.dotWithId(stroke[i]);
        if (!to) {
            return fail("stroke names a missing dot " + std::to_string(stroke[i]));
        }
        const float dist = std::hypot(to->x - from->x, to->y - from->y);
        // A distance of 10 with step 4 gives 3 samples, the last at t = 1; coincident dots still
        // get one touch.
        const int samples = std::max(1, int(std::ceil(dist / step)));
        for (int s = 1; s <= samples; ++s) {
            const float t = float(s) / samples;
            game.touch(from->x + (to->x - from->x) * t, from->y + (to->y - from->y) * t);
        }
        const std::vector<int>& got = game.touchedDots();
        // The count catches an extra dot lit on the way even when the leg ends on the right one.
        if (got.size() != i + 1 || got.back() != stroke[i]) {
            return fail("dragging from dot " + std::to_string(from->id) + " to dot " + std::to_string(to->id) +
                        " left the stroke at dot " + (got.empty() ? std::string("none") : std::to_string(got.back())) +
                        " after " + std::to_string(got.size()) + " dots");
        }
        from = to;
    }
    // A one-dot stroke skips the loop, so it passes only on a figure without lines.
    if (!game.isFinished()) {
        return fail("not every line was traced");
    }
    return true;
}
