/*
 * Holds the overlay back when the ordinary walk reaches it in a line layer's first pass; in the
 * second, the layer returns through DralLineView::visitOverlay and the same method lets the base
 * class draw.
 */
#include "game/DralLineOverlay.h"

#include "game/DralLineLayer.h"

DralLineOverlay* DralLineOverlay::create()
{
    DralLineOverlay* overlay = new DralLineOverlay();
    return engine::adoptOrDelete(overlay, overlay->init());
}

void DralLineOverlay::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld,
                            uint8_t parentOpacity)
{
    // Parent: the line view; its parent: the layer that draws the overlays last.
    const engine::Node* line = getParent();
    const auto* layer = line ? dynamic_cast<const DralLineLayer*>(line->getParent()) : nullptr;
    if (layer && !layer->isDrawingOverlays()) {
        return;
    }
    engine::Node::visit(renderer, parentToWorld, parentOpacity);
}
