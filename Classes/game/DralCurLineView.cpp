#include "game/DralCurLineView.h"

#include "engine/platform/Log.h"
#include "game/DralBar.h"
#include "layout/DralLayout.h"

namespace {
// Thinner and paler than a traced line's image, so the band to the finger (which stays
// put when the finger lifts) never passes for a traced line.
const char* const kLineBandImage = "a/game_page/gp_line_band.png";
}  // namespace

DralCurLineView* DralCurLineView::create()
{
    engine::Size image;
    auto* view = new DralCurLineView();
    bool made = dralImageSize(kLineBandImage, image) &&
                view->init(kLineBandImage, dralBarRect(image), dralBarCentreRect(image));
    if (!made)
        engine::log("rubber band: cannot load %s", kLineBandImage);
    return engine::adoptOrDelete(view, made);
}

bool DralCurLineView::init(const std::string& file, const engine::Rect& rect, const engine::Rect& centreRect)
{
    if (!engine::NineSliceSprite::init(file, rect, centreRect)) {
        return false;
    }
    m_lineSize = getSize();
    m_lineSize.height *= dralWidthScale();
    return true;
}

void DralCurLineView::updateView(const engine::Vec2& from, const engine::Vec2& to)
{
    const DralBarPlacement bar = dralBarBetween(from, to);
    setRotation(bar.rotation);
    setPosition(bar.position);
    m_lineSize.width = bar.length;
    setSize(m_lineSize);
}
