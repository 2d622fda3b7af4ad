#pragma once
// The layer of a page's line views. It draws in two passes: every bar first, then
// every line's overlay (arrowheads, delete cross), so arrowheads lie above the lines
// they cross. It also places the arrowheads of its one-way lines from the whole
// figure its lines make (ArrowheadPlacement): clear of crossings and dots. Lines added,
// removed or re-laid (a dot dragged in the editor) place them again, once, when next
// drawn or asked for: a drag of every dot re-lays every line one by one.
#include "engine/Node.h"

class DralLineLayer : public engine::Node {
public:
    static DralLineLayer* create();

    using engine::Node::addChild;
    void addChild(engine::Node* child, int drawOrder) override;
    void removeChild(engine::Node* child, bool stopActivity = true) override;

    // The figure changed: the arrowheads are placed again before they are next drawn or
    // read (DralLineView::getArrows).
    void arrowsChanged() { m_arrowsStale = true; }
    // Places them now if the figure changed since they were placed.
    void layArrowsIfChanged();

    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld,
               uint8_t parentOpacity) override;
    // True while the layer draws its second pass.
    bool isDrawingOverlays() const { return m_drawingOverlays; }

private:
    DralLineLayer() = default;
    void layArrows();

    bool m_arrowsStale = false;
    bool m_drawingOverlays = false;
};
