/*
 * Gathers the line views among its children into one figure, has the heads of its one-way lines
 * placed against that figure, and hands each view its row. Changes to the children only raise a
 * flag; the placing waits for visit or layArrowsIfChanged. While drawing, a second flag tells the
 * overlays which pass is running, so the same children are walked twice with different results.
 */
#include "game/DralLineLayer.h"

#include <map>
#include <vector>

#include "game/DralDotView.h"
#include "game/DralLineView.h"
#include "rules/ArrowheadPlacement.h"
#include "rules/LevelFigure.h"

DralLineLayer* DralLineLayer::create()
{
    DralLineLayer* layer = new DralLineLayer();
    return engine::adoptOrDelete(layer, layer->init());
}

void DralLineLayer::addChild(engine::Node* child, int drawOrder)
{
    engine::Node::addChild(child, drawOrder);
    arrowsChanged();
}

void DralLineLayer::removeChild(engine::Node* child, bool stopActivity)
{
    engine::Node::removeChild(child, stopActivity);
    arrowsChanged();
}

void DralLineLayer::layArrowsIfChanged()
{
    if (m_arrowsStale) {
        // Lowered before the work, so a change reported during the placing stays noted for the
        // next call.
        m_arrowsStale = false;
        layArrows();
    }
}

// The figure as the layer shows it, in its own frame: each line view's two dots where
// they stand (numbered as met; the lines' own ids are not needed) and every line.
void DralLineLayer::layArrows()
{
    std::vector<DralLineView*> views;
    LevelFigure figure;
    std::map<const DralDotView*, int> dotIds;
    auto idOf = [&](const DralDotView* dot) {
        // emplace leaves an existing entry alone, so a dot shared by two lines keeps its first
        // number and is listed once. Lines A-B and B-C give dots 0, 1, 2 and lines (0, 1), (1, 2).
        auto [at, added] = dotIds.emplace(dot, int(figure.dots.size()));
        if (added) {
            const engine::Vec2 p = dot->getPosition();
            figure.dots.push_back({at->second, p.x, p.y});
        }
        return at->second;
    };
    for (engine::Node* child : getChildren()) {
        auto* view = dynamic_cast<DralLineView*>(child);
        if (!view) {
            continue;
        }
        const std::vector<DralDotView*>& ends = view->getDotViews();
        const int first = idOf(ends[0]);
        const int second = idOf(ends[1]);
        // The line's id is its index among the views, not among the children, which keeps
        // figure.lines and views in step for the loop below.
        figure.lines.push_back({int(views.size()), first, second, view->isOneWay()});
        views.push_back(view);
    }
    const float radius = DralLineView::arrowheadDotRadius();
    for (size_t i = 0; i < views.size(); ++i) {
        // Runs only after the whole figure is gathered, as a head's place can depend on lines met
        // later. The empty row clears chevrons left on a line that is no longer one-way.
        views[i]->showArrowheads(figure.lines[i].oneWay ? ArrowheadPlacement::place(figure, i, radius)
                                                        : ArrowheadRow());
    }
}

void DralLineLayer::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld,
                          uint8_t parentOpacity)
{
    if (!isVisible()) {
        return;
    }
    layArrowsIfChanged();
    m_drawingOverlays = false;
    engine::Node::visit(renderer, parentToWorld, parentOpacity);
    // The second pass hands each line the frame and opacity the first one gave it.
    const engine::AffineTransform world = parentToWorld.concat(getLocalToParent());
    // Multiplied as unsigned because the product outgrows eight bits: 128 under a parent at 128 is
    // 16384 / 255 = 64.
    const auto displayed = static_cast<uint8_t>(unsigned(getOpacity()) * parentOpacity / 255u);
    const uint8_t passed = opacityCascades() ? displayed : 255;
    m_drawingOverlays = true;
    for (engine::Node* child : getChildren()) {
        if (auto* view = dynamic_cast<DralLineView*>(child)) {
            view->visitOverlay(renderer, world, passed);
        }
    }
    m_drawingOverlays = false;
}
