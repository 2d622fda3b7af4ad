#pragma once
// What a line shows over every line of its page: its arrowheads and the editor's
// delete cross. A child of its line view, so it moves, fades and leaves with it; but in
// a DralLineLayer it is drawn only in the layer's second pass, after every bar, so a
// line drawn later never covers another's arrowheads where the two cross. Outside a
// line layer it is drawn with its line like any child.
#include "engine/Node.h"

class DralLineOverlay : public engine::Node {
public:
    static DralLineOverlay* create();

    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld,
               uint8_t parentOpacity) override;

private:
    DralLineOverlay() = default;
};
