/*
 * Stretches a bar image between two dot views and keeps what hangs on it in step. Geometry runs
 * from updateView, which turns and sizes the bar, through placeArrows to showArrowheads, which
 * records where the heads stand, and on to layTwiceMark, which reads those records. Inside a
 * DralLineLayer, placeArrows only reports the change and the heads arrive later. Looks run
 * separately: state, passes and refusal meet in showLook, which picks one image. The view
 * registers with both dots, so it must be struck off both before it goes.
 */
#include "game/DralLineView.h"

#include <algorithm>

#include "data/DralLine.h"
#include "engine/Theatre.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ImageFrame.h"
#include "engine/Sprite.h"
#include "engine/platform/Log.h"
#include "game/DralBar.h"
#include "game/DralDotView.h"
#include "game/DralFigureDeleteDelegate.h"
#include "game/DralLineLayer.h"
#include "game/DralLineOverlay.h"
#include "layout/DralLayout.h"
#include "layout/PageButtons.h"
#include "rules/ArrowheadPlacement.h"
#include "rules/LevelFigure.h"

namespace {
const char* const kLineGrayImage = "a/game_page/gp_line_gray.png";
const char* const kLineRoseImage = "a/game_page/gp_line_roseo.png";
const char* const kLineRefusedImage = "a/game_page/gp_line_refused.png";
const char* const kDeleteImage = "a/game_page/gp_ripple.png";
const char* const kArrowImage = "a/game_page/gp_line_arrow.png";
const char* const kLineTwiceImage = "a/game_page/gp_line_twice.png";
const char* const kTwiceMarkImage = "a/game_page/gp_line_twice_mark.png";
// Above the chevrons, so the editor's delete cross is never hidden by one; the badge
// of a twice line between the two.
constexpr int kTwiceMarkZ = 1;
constexpr int kDeleteMenuZ = 2;
}  // namespace

DralLineView* DralLineView::create(DralDotView* first, DralDotView* second, DralFigureDeleteDelegate* deleteDelegate,
                                   DralLine* line)
{
    if (!first || !second) {
        engine::log("line view: line %d lacks a dot view, not shown", line ? line->id : -1);
        return nullptr;
    }
    DralLineView* view = new DralLineView(first, second);
    engine::Size image;
    bool ok = dralImageSize(kLineGrayImage, image);
    if (ok) {
        engine::log("create line size:%.2f,%.2f", image.width, image.height);
        engine::log("scaled size:%.2f,%.2f", image.width, image.height);
        ok = view->init(kLineGrayImage, dralBarRect(image), dralBarCentreRect(image));
    }
    if (!ok) {
        engine::log("line view: cannot load %s, line %d not shown", kLineGrayImage, line ? line->id : -1);
        // The constructor already told both dots about the view.
        first->delLine(view);
        second->delLine(view);
        // Both dots have dropped their pointers by now; given up earlier, the view would leave
        // them pointing at a dead object.
        return engine::adoptOrDelete(view, false);
    }
    view->m_line = line;
    // Records the image init has loaded, so showLook does not load the grey bar a second time.
    view->m_image = kLineGrayImage;
    if (line) {
        view->setName("line:" + std::to_string(line->id));
        // init ran updateView while m_line was still null and so saw neither a one-way nor a twice
        // line; chevrons and badge have to be laid again now.
        view->placeArrows();
        view->layTwiceMark();
        view->showLook();
    }
    view->m_deleteDelegate = deleteDelegate;
    return engine::adoptOrDelete(view, true);
}

DralLineView* DralLineView::createOnPage(const std::map<int, DralDotView*>& dotViews, DralLine* line,
                                         DralFigureDeleteDelegate* deleteDelegate, const char* pageName)
{
    // Reads the line at once, so unlike create this needs one that is not null.
    auto first = dotViews.find(line->d1);
    auto second = dotViews.find(line->d2);
    if (first == dotViews.end() || second == dotViews.end()) {
        engine::log("%s: line %d joins dot %d and dot %d, one of which is not shown; line skipped", pageName, line->id,
                    line->d1, line->d2);
        return nullptr;
    }
    return create(first->second, second->second, deleteDelegate, line);
}

// create has turned away null dots before this runs. The order is kept: index 0 is the first dot
// and 1 the second, and a one-way line's direction rests on it.
DralLineView::DralLineView(DralDotView* first, DralDotView* second) : m_dotViews{first, second}
{
    first->addLine(this);
    second->addLine(this);
}

DralLineView::~DralLineView() = default;

bool DralLineView::init(const std::string& file, const engine::Rect& rect, const engine::Rect& centreRect)
{
    if (!engine::NineSliceSprite::init(file, rect, centreRect)) {
        return false;
    }
    m_overlay = DralLineOverlay::create();
    if (m_overlay) {
        addChild(m_overlay);
    }
    // The overlay is made first because the menu hangs in it; without one the menu falls back to
    // the bar itself.
    m_delMenu = addHiddenDeleteMenu(m_overlay ? static_cast<engine::Node*>(m_overlay) : this, "line view", kDeleteImage,
                                    [this](engine::RefCounted* s) { del_line_toggled(s); });
    if (m_delMenu) {
        m_delMenu->setDrawOrder(kDeleteMenuZ);
    }

    // The thickness is taken and scaled once, before updateView stretches the bar; later re-lays
    // change only the width, so the scale does not build up.
    m_lineSize = getSize();
    m_lineSize.height *= dralLineThicknessScale();
    updateView();

    const engine::Size visible = engine::Theatre::shared()->getSurfaceSize();
    const engine::Size win = engine::Theatre::shared()->getSurfaceSize();
    engine::log("AREA_SCALE:%.2f start_x:%.2f winSize[%.2f,%.2f]", AREA_SCALE(),
                (visible.width / kDralDesignWidth - AREA_SCALE()) * visible.width * 0.5f, win.width, win.height);
    return true;
}

void DralLineView::updateView()
{
    const DralBarPlacement bar = dralBarBetween(m_dotViews[0]->getPosition(), m_dotViews[1]->getPosition());
    setRotation(bar.rotation);
    setPosition(bar.position);
    m_lineSize.width = bar.length;
    engine::log("new line size:%.2f,%.2f", m_lineSize.width, m_lineSize.height);
    setSize(m_lineSize);
    if (m_delMenu) {
        m_delMenu->setPosition(m_lineSize.width / 2, m_lineSize.height / 2);
        // The cross stays upright whichever way the bar turns.
        m_delMenu->setRotation(-bar.rotation);
    }
    placeArrows();
    // In a line layer placeArrows has only raised a flag, so the badge follows the bar here using
    // the head distances of the last placement. showArrowheads lays it again when new ones come.
    layTwiceMark();
}

bool DralLineView::isOneWay() const
{
    return m_line && m_line->dir;
}

float DralLineView::arrowheadDotRadius()
{
    return kDralVisibleDotRadius * AREA_SCALE();
}

const std::vector<engine::Sprite*>& DralLineView::getArrows() const
{
    // Placing can add or remove sprites in m_arrows, so it comes before the reference is handed
    // out. A caller that keeps the reference will see later placements change it.
    if (auto* layer = dynamic_cast<DralLineLayer*>(getParent())) {
        layer->layArrowsIfChanged();
    }
    return m_arrows;
}

void DralLineView::placeArrows()
{
    if (auto* layer = dynamic_cast<DralLineLayer*>(getParent())) {
        layer->arrowsChanged();
        return;
    }
    if (!isOneWay()) {
        showArrowheads(ArrowheadRow());
        return;
    }
    const engine::Vec2 p0 = m_dotViews[0]->getPosition();
    const engine::Vec2 p1 = m_dotViews[1]->getPosition();
    LevelFigure alone;
    // A figure of this line alone, its dots numbered 0 and 1 from first to second, so the heads
    // point the right way and no crossing is taken into account.
    alone.dots = {{0, p0.x, p0.y}, {1, p1.x, p1.y}};
    alone.lines = {{0, 0, 1, true}};
    showArrowheads(ArrowheadPlacement::place(alone, 0, arrowheadDotRadius()));
}

// The bar's middle lies midway between the dots and its own x axis runs from the
// second dot towards the first, so a head `along` from the first dot sits at
// width / 2 + (length / 2 − along), turned half round to point to the second dot.
// Heads that would touch are drawn smaller.
void DralLineView::showArrowheads(const ArrowheadRow& row)
{
    // Without an overlay there is nothing to hang chevrons on, so the count is zero whatever the
    // row says.
    const size_t count = m_overlay ? row.heads.size() : 0;
    // Existing sprites are reused and only the difference is removed or made: going from three
    // heads to two drops the last sprite.
    while (m_arrows.size() > count) {
        m_arrows.back()->removeFromParent();
        m_arrows.pop_back();
    }
    while (m_arrows.size() < count) {
        engine::Sprite* arrow = engine::Sprite::create(kArrowImage);
        if (!arrow) {
            engine::log("line view: missing image %s, one-way line %d shows no arrows", kArrowImage,
                        m_line ? m_line->id : -1);
            // Leaves fewer sprites than heads. The loops below therefore run over m_arrows, which
            // is never longer than the row.
            break;
        }
        arrow->setRotation(180);
        m_overlay->addChild(arrow);
        m_arrows.push_back(arrow);
    }
    const float scale = AREA_SCALE();
    float shrink = 1;
    if (row.heads.size() > 1) {
        // At scale 1 a spacing of 15 gives 15 / 20 = 0.75, while 10 would give 0.5 and is held at
        // 0.6; from 20 up the heads keep full size. A single head has no neighbour to touch, so
        // its spacing is not read.
        shrink = std::clamp(row.spacing / (kArrowheadRoom * scale), kSmallestArrowhead, 1.0f);
    }
    const float length = (m_dotViews[1]->getPosition() - m_dotViews[0]->getPosition()).length();
    for (size_t i = 0; i < m_arrows.size(); ++i) {
        m_arrows[i]->setScale(scale * shrink);
        // Counted from the bar's middle, so a bar width that differs slightly from the true
        // distance does not shift the heads. With dots 100.4 apart and a bar 100 wide, a head 30.2
        // from the first dot lands at 50 + (50.2 - 30.2) = 70.
        m_arrows[i]->setPosition(m_lineSize.width / 2 + (length / 2 - row.heads[i].along), m_lineSize.height / 2);
    }
    // Rebuilt from the chevrons really shown, and before the badge is laid, since layTwiceMark
    // chooses its gap from this list.
    m_headsAlong.clear();
    for (size_t i = 0; i < m_arrows.size(); ++i) {
        m_headsAlong.push_back(row.heads[i].along);
    }
    layTwiceMark();
}

void DralLineView::visitOverlay(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld,
                                uint8_t parentOpacity)
{
    // The layer calls this directly, past the view's own visit, so a hidden line has to hold back
    // its overlay here.
    if (!isVisible() || !m_overlay) {
        return;
    }
    const engine::AffineTransform world = parentToWorld.concat(getLocalToParent());
    const auto displayed = static_cast<uint8_t>(unsigned(getOpacity()) * parentOpacity / 255u);
    m_overlay->visit(renderer, world, opacityCascades() ? displayed : 255);
}

void DralLineView::setLineState(DralLineState state)
{
    if (state == m_lineState) {
        return;
    }
    m_lineState = state;
    showLook();
}

void DralLineView::setRefusedLook(bool refused)
{
    m_refused = refused;
    showLook();
}

void DralLineView::setPassesMade(int passes)
{
    m_passesMade = passes;
    const int needed = m_line && m_line->dash ? 2 : 1;
    m_lineState = passes >= needed ? kDralLineStateTouched : kDralLineStateNormal;
    // Not skipped when the state is unchanged: a twice line's first pass leaves it normal, yet the
    // doubled bar must give way to the grey one. Its second pass reaches the needed 2 and turns it
    // rose.
    showLook();
}

bool DralLineView::showsTwiceLook() const
{
    // setLineState leaves the pass count alone, so a twice line lit and then unlit that way, with
    // no passes made, is doubled again.
    return m_line && m_line->dash && m_lineState != kDralLineStateTouched && m_passesMade == 0;
}

void DralLineView::showLook()
{
    const bool twice = showsTwiceLook();
    if (m_twiceMark) {
        m_twiceMark->setVisible(twice);
    }
    // The first match wins. A refusal covers the other looks without changing their fields, so
    // clearing it brings the right one back with nothing saved. The badge, set above, takes no
    // notice of a refusal.
    const char* path = m_refused                              ? kLineRefusedImage
                       : m_lineState == kDralLineStateTouched ? kLineRoseImage
                       : twice                                ? kLineTwiceImage
                                                              : kLineGrayImage;
    // Compares addresses, not text, which works because m_image only ever holds one of the
    // constants above. After a failed load m_image keeps the old image, so the next call tries
    // again.
    if (path != m_image) {
        showBarImage(path);
    }
}

bool DralLineView::showBarImage(const char* path)
{
    engine::Size image;
    engine::ImageFrame* frame = nullptr;
    if (dralImageSize(path, image)) {
        frame = engine::ImageFrame::create(path, dralBarRect(image));
    }
    if (!frame) {
        engine::log("line view: missing image %s, line keeps its look", path);
        return false;
    }
    m_image = path;
    setFrame(frame);
    // A new frame resets the stretched size.
    setSize(m_lineSize);
    return true;
}

// The badge sits upright a third of the way from the first dot's rim, scaled like the
// dots: lines of a lattice cross at their middles, where two badges would lie on one
// another. On a one-way line it takes the gap between the first two chevrons (before
// the only one), which their placement keeps clear of crossings, so neither hides the
// other. The bar's x axis runs from the second dot towards the first.
void DralLineView::layTwiceMark()
{
    if (!m_line || !m_line->dash) {
        return;
    }
    // Made on the first call that finds a twice line and only moved after that; if the image
    // cannot be loaded, the next call tries again.
    if (!m_twiceMark) {
        m_twiceMark = engine::Sprite::create(kTwiceMarkImage);
        if (!m_twiceMark) {
            engine::log("line view: missing image %s, twice line %d shows no badge", kTwiceMarkImage, m_line->id);
            return;
        }
        m_twiceMark->setScale(AREA_SCALE());
        m_twiceMark->setDrawOrder(kTwiceMarkZ);
        m_twiceMark->setVisible(showsTwiceLook());
        if (m_overlay) {
            m_overlay->addChild(m_twiceMark);
        } else {
            addChild(m_twiceMark);
        }
    }
    const float rim = kDralVisibleDotRadius * AREA_SCALE();
    const float length = (m_dotViews[1]->getPosition() - m_dotViews[0]->getPosition()).length();
    // Held at zero when the dots overlap, so the badge does not slip back behind the first dot's
    // rim.
    const float room = std::max(0.0f, length - 2 * rim);
    // With a rim of 10 and dots 110 apart, the room is 90 and the badge stands 40 from the first
    // dot.
    float along = rim + room / 3;
    if (m_headsAlong.size() >= 2) {
        // Heads at 40 and 60 put the badge at 50; a single head at 50 with a rim of 10 puts it at
        // 30.
        along = (m_headsAlong[0] + m_headsAlong[1]) / 2;
    } else if (m_headsAlong.size() == 1) {
        along = (rim + m_headsAlong[0]) / 2;
    }
    m_twiceMark->setPosition(m_lineSize.width / 2 + (length / 2 - along), m_lineSize.height / 2);
    // Takes back the bar's present turn, so updateView must set the rotation before it calls this.
    m_twiceMark->setRotation(-getRotation());
}

void DralLineView::showDelMenu()
{
    if (m_delMenu) {
        m_delMenu->setVisible(true);
    }
}

bool DralLineView::isDelMenuShown() const
{
    return m_delMenu && m_delMenu->isVisible();
}

void DralLineView::hideDelMenu()
{
    if (m_delMenu) {
        m_delMenu->setVisible(false);
    }
}

void DralLineView::del_line_toggled(engine::RefCounted* /*sender*/)
{
    engine::log("del line toggled");
    // With no delegate to take the line away, it stays registered with its dots.
    if (!m_deleteDelegate) {
        return;
    }
    m_dotViews[0]->delLine(this);
    m_dotViews[1]->delLine(this);
    // Comes last: the delegate may let go of the view, so the dots are told first and no member is
    // touched afterwards.
    m_deleteDelegate->lineDeleteToggled(this);
}

bool DralLineView::dotExistAtLine(const DralDotView* a, const DralDotView* b) const
{
    return (m_dotViews[0] == a && m_dotViews[1] == b) || (m_dotViews[0] == b && m_dotViews[1] == a);
}

std::vector<int> DralLineView::getDotIDList() const
{
    // First dot, then second, so the list also gives a one-way line's direction.
    return {m_dotViews[0]->getDotID(), m_dotViews[1]->getDotID()};
}
