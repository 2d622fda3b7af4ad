#include "editor/DralEditPage.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/DralLevel.h"
#include "data/LevelManager.h"
#include "editor/DralLevelCheck.h"
#include "editor/FigureEditor.h"
#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/NineSliceSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/TouchRouter.h"
#include "engine/Transition.h"
#include "engine/platform/Log.h"
#include "game/DralDotView.h"
#include "layout/DralLayout.h"
#include "game/DralLineView.h"
#include "layout/PageButtons.h"
#include "services/DralLanguage.h"
#include "services/QZTipLabel.h"

using engine::RefCounted;
using engine::Size;
using engine::Vec2;

namespace {

const char* const kTitleImage = "a/level_list/ll_title_bg.png";
const char* const kAreaImage = "a/game_page/gp_edit_area.png";
const char* const kSeqImage = "a/edit_page/ep_btn_seq.png";
const char* const kSeqPressedImage = "a/edit_page/ep_btn_seq_p.png";
const char* const kBoxFont = "fonts/Arial.ttf";
constexpr float kBoxFontSize = 36;
constexpr float kCategoryFontSize = 60;
constexpr float kPosFontSize = 24;
constexpr float kCheckFontSize = 24;
const engine::Rgb kRose(216, 15, 162);
const engine::Rgb kCheckPassColor(255, 210, 79);
const engine::Rgb kCheckFailColor(255, 134, 207);
constexpr float kFadeSeconds = 0.6f;
constexpr int kSeqMaxDigits = 10;

// atoi's reading of a number: blanks, a sign, digits; 0 without digits. Out of range
// clamps instead of wrapping.
int leadingInteger(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// Dot and line views alike carry a delete button that their tool shows.
template <typename Views>
void showDelMenus(const Views& views, bool show)
{
    for (const auto& [id, view] : views) {
        show ? view->showDelMenu() : view->hideDelMenu();
    }
}

}  // namespace

// ---- creation ----

engine::Scene* DralEditPage::scene(int levelId)
{
    engine::Scene* scene = engine::Scene::create();
    if (DralEditPage* page = create(levelId)) {
        scene->addChild(page);
    }
    return scene;
}

DralEditPage* DralEditPage::create(int levelId)
{
    auto* page = new DralEditPage(levelId);
    return engine::adoptOrDelete(page, page->init());
}

engine::Scene* DralEditPage::scene(int categoryId, int index)
{
    engine::Scene* scene = engine::Scene::create();
    if (DralEditPage* page = create(categoryId, index)) {
        scene->addChild(page);
    }
    return scene;
}

DralEditPage* DralEditPage::create(int categoryId, int index)
{
    auto* page = new DralEditPage(categoryId, index);
    return engine::adoptOrDelete(page, page->init());
}

namespace {

// Where the manager's current record of the level stands in its category's list;
// false when it is in none.
bool findPlace(int levelId, int& categoryId, int& index)
{
    LevelManager* manager = LevelManager::sharedManager();
    DralLevel* level = manager->getLevelWithID(levelId);
    const std::vector<DralLevel*>* list = level ? manager->getLevelListForCategory(level->catid) : nullptr;
    for (size_t i = 0; list && i < list->size(); ++i) {
        if ((*list)[i] == level) {
            categoryId = level->catid;
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

}  // namespace

// A page made from an id looks up where its level stands, so that next goes on
// from there.
DralEditPage::DralEditPage(int levelId) : m_levelId(levelId)
{
    findPlace(levelId, m_categoryId, m_levelIndex);
}

DralEditPage::DralEditPage(int categoryId, int index) : m_levelId(-1), m_categoryId(categoryId), m_levelIndex(index)
{
    if (DralLevel* level = LevelManager::sharedManager()->getLevelWithIndex(categoryId, index)) {
        m_levelId = level->level_id;
    }
}

DralEditPage::~DralEditPage() = default;

bool DralEditPage::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    m_visibleSize = engine::Theatre::shared()->getSurfaceSize();
    setTakesTouches(true);

    engine::log("start create edit page view:%d", m_levelId);
    m_level = LevelManager::sharedManager()->getLevelWithID(m_levelId);
    if (m_level && m_level->figureRefused) {
        m_readOnly = true;
        engine::log("edit page: level %d: its stored figure could not be read; opened read-only, nothing is written",
                    m_level->level_id);
    }
    if (m_level) {
        engine::log("level id:%d catid:%d", m_level->level_id, m_level->catid);
    }
    if (m_level && !m_readOnly) {
        m_editor =
            std::make_unique<FigureEditor>(*m_level, m_visibleSize.width, Size(kDralDotImageSize, kDralDotImageSize));
    }

    const float k = dralWidthScale();
    const float w = m_visibleSize.width, h = m_visibleSize.height;
    engine::Sprite* probe = engine::Sprite::create(kTitleImage);
    const float th = probe ? probe->getSize().height * k : 96 * k;
    const float y0 = h - th / 2, y1 = h - th;
    engine::Sprite* area = engine::Sprite::create(kAreaImage);
    const float ah = area ? area->getSize().height * k : w;
    const float g = std::trunc((y1 - ah) / 4);
    const float ya = y1 - ah - g;

    addTitleBar(y0);
    addCategoryToggle(y0);
    engine::ImageItem* back = pageImageButton(
        "edit page", "a/level_page/level_btn_back.png", "a/level_page/level_btn_back_p.png",
        [this](RefCounted* s) { back_toggled(s); }, k);
    placeInMenu(this, back, pageScaledSize(back, k).width / 2, y0);
    engine::ImageItem* save = pageImageButton(
        "edit page", "a/edit_page/ep_btn_save.png", "a/edit_page/ep_btn_save_p.png",
        [this](RefCounted* s) { save_toggled(s); }, k);
    placeInMenu(this, save, w - pageScaledSize(save, k).width / 2, y0);

    m_curPosLabel = engine::TextLabel::create("111,222", "Arial", kPosFontSize * dralNarrowScale());
    if (m_curPosLabel) {
        m_curPosLabel->setColor(engine::Rgb(255, 255, 0));
        // Just under the title bar: inside it, the label would run into the category's name.
        m_curPosLabel->setPosition(w / 2, y1 - m_curPosLabel->getSize().height);
        addChild(m_curPosLabel);
        updateCurPosLabel();
    }
    addSeqEditBox(y1);
    addArea(ya, ah);
    const float rowsBottom = addToolRows(ya);
    addCheckLabel(rowsBottom / 2);

    m_mode = kDralEditModeMoveDot;
    updateAllToggle();
    m_movingDot = nullptr;

    if (!m_level) {
        engine::log("edit page: no level with id %d; nothing to edit", m_levelId);
        return true;
    }
    buildFigure();
    updateCheckLabel();
    return true;
}

void DralEditPage::addTitleBar(float y0)
{
    engine::Sprite* title = engine::Sprite::create(kTitleImage);
    if (!title) {
        engine::log("edit page: missing image %s", kTitleImage);
        return;
    }
    title->setScale(dralWidthScale());
    title->setPosition(m_visibleSize.width / 2, y0);
    addChild(title);
}

void DralEditPage::addCategoryToggle(float y0)
{
    const std::vector<DralCategory*>& categories = LevelManager::sharedManager()->m_categories;
    if (categories.empty()) {
        return;
    }
    // The name fills the title bar at 640; on a narrower screen it shrinks with the bar.
    engine::FontItem::setFontSize(kCategoryFontSize * dralNarrowScale());
    engine::log("clist size:%d", static_cast<int>(categories.size()));
    std::vector<engine::MenuItem*> items;
    items.reserve(categories.size());
    for (size_t i = 0; i < categories.size(); ++i) {
        if (i > 0) {
            engine::log("cid:%d cname:%s", categories[i]->catid, categories[i]->catname);
        }
        items.push_back(engine::FontItem::create(dralCategoryName(categories[i]->catid, categories[i]->catname)));
    }
    m_categoryToggle = engine::ToggleItem::create([this](RefCounted* s) { category_toggled(s); }, items);
    if (m_level) {
        m_categoryToggle->setSelectedIndex(static_cast<unsigned int>(getCategoryToggleIndex(m_level->catid)));
    }
    placeInMenu(this, m_categoryToggle, m_visibleSize.width / 2, y0);
}

void DralEditPage::addSeqEditBox(float y1)
{
    engine::Sprite* probe = engine::Sprite::create(kSeqImage);
    if (!probe) {
        engine::log("edit page: missing image %s, no sequence box", kSeqImage);
        return;
    }
    const Size q = probe->getSize();
    engine::NineSliceSprite* background = engine::NineSliceSprite::create(
        kSeqImage, engine::Rect(0, 0, q.width, q.height), engine::Rect(28, 24, q.width - 56, q.height - 48));
    if (background) {
        background->setColor(engine::Rgb(60, 60, 60));
    }
    m_seqEditBox = engine::TextBox::create(q, background);
    if (!m_seqEditBox) {
        return;
    }
    m_seqEditBox->setInputMode(engine::TextBoxInput::Numeric);
    m_seqEditBox->setFont(kBoxFont, kBoxFontSize);
    m_seqEditBox->setPlaceholderFont(kBoxFont, kBoxFontSize);
    // At its own size on 640 and wider; on a narrower screen the whole box shrinks, or
    // it would reach down over the drawing area.
    const float narrow = dralNarrowScale();
    m_seqEditBox->setScale(narrow);
    m_seqEditBox->setPlaceholder(dralIsChinese() ? "关卡排序" : "order");
    m_seqEditBox->setFontColor(kRose);
    m_seqEditBox->setReturnKeyKind(engine::ReturnKeyKind::Done);
    m_seqEditBox->setPivot(Vec2(0.5f, 0.5f));
    m_seqEditBox->setListener(this);
    // Ten digits hold every sequence number and stay legible in the box.
    m_seqEditBox->setMaxLength(kSeqMaxDigits);
    if (m_level) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", m_level->seq);
        m_seqEditBox->setText(text);
    }
    m_seqEditBox->setPosition(m_visibleSize.width - q.width * narrow, y1 - q.height * narrow);
    addChild(m_seqEditBox);
}

void DralEditPage::addArea(float ya, float ah)
{
    const float w = m_visibleSize.width;
    m_areaSize = Size(w, w);
    m_areaLayer = engine::ColorLayer::create(engine::Rgba(100, 100, 0, 0), w, w);
    m_areaLayer->setPosition(0, ya);
    // The area's colour is fully transparent; that must not hide the figure.
    m_areaLayer->setOpacityCascades(false);
    addChild(m_areaLayer);
    if (engine::Sprite* picture = engine::Sprite::create(kAreaImage)) {
        picture->setScale(dralWidthScale());
        picture->setPosition(w / 2, ah / 2);
        m_areaLayer->addChild(picture);
    } else {
        engine::log("edit page: missing image %s, area drawn without it", kAreaImage);
    }
    m_lineLayer = engine::Layer::create();
    m_lineLayer->setPosition(0, 0);
    m_areaLayer->addChild(m_lineLayer);
    m_dotLayer = engine::Layer::create();
    m_dotLayer->setPosition(0, 0);
    m_areaLayer->addChild(m_dotLayer);
}

// One tool: a toggle of two image items (item 0 its normal look, item 1 its pressed
// look), placed edge to edge after the buttons before it in its row by their widths
// as drawn. (Spaced by their unscaled widths, the buttons drawn at the width scale
// part on a narrow screen, the row of five running past a 320-pixel screen's right
// edge, and overlap on a wide one, the first running past the left edge from 720
// up.) Returns the toggle (null when an image is missing) and measures the item named
// for its row, scaled.
engine::ToggleItem* DralEditPage::addTool(const char* normal, const char* pressed,
                                          void (DralEditPage::*callback)(RefCounted*), float& x, float y,
                                          bool measureByPressed, Size* measured)
{
    const float k = dralWidthScale();
    engine::ImageItem* off = engine::ImageItem::create(normal, normal);
    engine::ImageItem* on = engine::ImageItem::create(pressed, pressed);
    if (!off || !on) {
        engine::log("edit page: missing image %s, tool left out", off ? pressed : normal);
        return nullptr;
    }
    off->setScale(k);
    on->setScale(k);
    const Size size = (measureByPressed ? on : off)->getSize() * k;
    if (measured) {
        *measured = size;
    }
    engine::ToggleItem* toggle =
        engine::ToggleItem::create([this, callback](RefCounted* s) { (this->*callback)(s); }, {off, on});
    placeInMenu(this, toggle, x + size.width / 2, y);
    x += size.width;
    return toggle;
}

// Row 1 hangs from the area picture's bottom edge, row 2 from row 1's; returns the
// bottom edge of row 2.
float DralEditPage::addToolRows(float ya)
{
    const float k = dralWidthScale();
    engine::Sprite* probe = engine::Sprite::create("a/edit_page/ep_btn_add_dot_p.png");
    const float h11 = (probe ? probe->getSize().height : 80) * k;
    const float r1 = ya - h11 / 2;
    float x = 0;
    Size s14;
    m_addDotToggle = addTool("a/edit_page/ep_btn_add_dot.png", "a/edit_page/ep_btn_add_dot_p.png",
                             &DralEditPage::add_dot_toggled, x, r1, true, nullptr);
    m_delDotToggle = addTool("a/edit_page/ep_btn_del_dot.png", "a/edit_page/ep_btn_del_dot_p.png",
                             &DralEditPage::del_dot_toggled, x, r1, true, nullptr);
    m_moveDotToggle = addTool("a/edit_page/ep_btn_move_dot.png", "a/edit_page/ep_btn_move_dot_p.png",
                              &DralEditPage::move_dot_toggled, x, r1, true, nullptr);
    m_showPosToggle = addTool("a/edit_page/ep_btn_showpos.png", "a/edit_page/ep_btn_showpos_p.png",
                              &DralEditPage::showpos_toggled, x, r1, true, &s14);
    if (s14.height == 0) {
        s14.height = h11;
    }

    engine::Sprite* probe2 = engine::Sprite::create("a/edit_page/ep_btn_add_line.png");
    const float h15 = (probe2 ? probe2->getSize().height : 80) * k;
    const float r2 = r1 - s14.height / 2 - h15 / 2;
    x = 0;
    m_addLineToggle = addTool("a/edit_page/ep_btn_add_line.png", "a/edit_page/ep_btn_add_line_p.png",
                              &DralEditPage::add_line_toggled, x, r2, false, nullptr);
    m_delLineToggle = addTool("a/edit_page/ep_btn_del_line.png", "a/edit_page/ep_btn_del_line_p.png",
                              &DralEditPage::del_line_toggled, x, r2, false, nullptr);
    m_oneWayToggle = addTool("a/edit_page/ep_btn_one_way.png", "a/edit_page/ep_btn_one_way_p.png",
                             &DralEditPage::one_way_toggled, x, r2, false, nullptr);
    m_selectAllToggle = addTool("a/edit_page/ep_btn_select_all.png", "a/edit_page/ep_btn_select_all_p.png",
                                &DralEditPage::select_all_toggled, x, r2, false, nullptr);
    engine::ImageItem* next = pageImageButton(
        "edit page", kSeqImage, kSeqPressedImage, [this](RefCounted* s) { next_toggled(s); }, k);
    placeInMenu(this, next, x + pageScaledSize(next, k).width / 2, r2);
    return r2 - h15 / 2;
}

// The live check sits alone under the tool rows, clear of every control.
void DralEditPage::addCheckLabel(float y)
{
    m_checkLabel = engine::TextLabel::create("", "Arial", kCheckFontSize * dralWidthScale());
    if (!m_checkLabel) {
        engine::log("edit page: the check line could not be made");
        return;
    }
    m_checkLabel->setPosition(m_visibleSize.width / 2, y);
    addChild(m_checkLabel);
}

void DralEditPage::updateCheckLabel()
{
    if (!m_checkLabel || !m_level) {
        return;
    }
    if (m_readOnly) {
        m_checkLabel->setText(dralIsChinese() ? "图形读不出来：只能查看" : "figure could not be read: read-only");
        m_checkLabel->setColor(kCheckFailColor);
        return;
    }
    const DralLevelCheck::Verdict verdict = DralLevelCheck::check(*m_level, dralIsChinese());
    m_checkLabel->setText(verdict.text);
    m_checkLabel->setColor(verdict.traceable ? kCheckPassColor : kCheckFailColor);
}

// Every change of the figure in memory: the check line follows, and leaving without a
// save drops it.
void DralEditPage::figureChanged()
{
    m_unsaved = true;
    updateCheckLabel();
}

void DralEditPage::buildFigure()
{
    engine::log("dot map size:%d", static_cast<int>(m_level->dotmap.size()));
    for (auto& [id, dot] : m_level->dotmap) {
        addDotView(dot);
    }
    engine::log("line map size:%d", static_cast<int>(m_level->linemap.size()));
    for (auto& [id, line] : m_level->linemap) {
        addLineView(line);
    }
}

void DralEditPage::addDotView(DralDot* dot)
{
    DralDotView* view = DralDotView::create(dot, this);
    if (!view) {
        return;  // logged by the view
    }
    m_dotLayer->addChild(view);
    m_dotViews[dot->id] = view;
}

// A line naming a dot the page does not show has nothing to hang on; it is left out
// of the page (it stays in the level, where the check line reports it).
void DralEditPage::addLineView(DralLine* line)
{
    DralLineView* view = DralLineView::createOnPage(m_dotViews, line, this, "edit page");
    if (!view) {
        return;  // logged by the view
    }
    m_lineLayer->addChild(view);
    m_lineViews[line->id] = view;
    engine::log("add line %d", line->id);
}

// The notice of a missing level waits until the page's own scene runs, so that it
// shows over the empty page and not over the one being left.
void DralEditPage::onEnterStageDone()
{
    engine::Layer::onEnterStageDone();
    if (!m_level && !m_missingShown) {
        m_missingShown = true;
        QZTipLabel::showText(dralIsChinese() ? "找不到这一关" : "This level cannot be found", nullptr);
    }
    if (m_readOnly && !m_missingShown) {
        m_missingShown = true;
        // Two lines: one would run past the screen's edges.
        QZTipLabel::showText(
            dralIsChinese() ? "这一关的图形读不出来\n只能查看" : "This level's figure cannot be read:\nread-only",
            nullptr);
    }
}

// ---- tool state ----

engine::ToggleItem* DralEditPage::getToolToggle(DralEditMode mode) const
{
    switch (mode) {
        case kDralEditModeAddDot:
            return m_addDotToggle;
        case kDralEditModeDelDot:
            return m_delDotToggle;
        case kDralEditModeMoveDot:
            return m_moveDotToggle;
        case kDralEditModeAddLine:
            return m_addLineToggle;
        case kDralEditModeDelLine:
            return m_delLineToggle;
        case kDralEditModeSelectAll:
            return m_selectAllToggle;
        case kDralEditModeOneWay:
            return m_oneWayToggle;
    }
    return nullptr;
}

void DralEditPage::updateAllToggle()
{
    for (engine::ToggleItem* t : {m_addDotToggle, m_delDotToggle, m_moveDotToggle, m_addLineToggle, m_delLineToggle,
                                  m_selectAllToggle, m_oneWayToggle}) {
        if (t) {
            t->setSelectedIndex(0);
        }
    }
    showAllDelLineMenu(false);
    showAllDelDotMenu(false);
    if (engine::ToggleItem* t = getToolToggle(m_mode)) {
        t->setSelectedIndex(1);
    }
}

void DralEditPage::showAllDelDotMenu(bool show)
{
    showDelMenus(m_dotViews, show);
}

void DralEditPage::showAllDelLineMenu(bool show)
{
    showDelMenus(m_lineViews, show);
}

int DralEditPage::getCategoryToggleIndex(int catid)
{
    const std::vector<DralCategory*>& categories = LevelManager::sharedManager()->m_categories;
    for (size_t i = 0; i < categories.size(); ++i) {
        if (categories[i]->catid == catid) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void DralEditPage::updateCurPosLabel()
{
    if (!m_curPosLabel) {
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "id:%d [%d,%d]", m_level ? m_level->level_id : m_levelId,
                  static_cast<int>(m_curPos.x), static_cast<int>(m_curPos.y));
    m_curPosLabel->setText(text);
}

void DralEditPage::setTool(DralEditMode mode, const char* logLine)
{
    engine::log("%s", logLine);
    m_mode = mode;
    updateAllToggle();
}

void DralEditPage::one_way_toggled(RefCounted*)
{
    setTool(kDralEditModeOneWay, " -- one way -- ");
}

void DralEditPage::add_dot_toggled(RefCounted*)
{
    setTool(kDralEditModeAddDot, " -- add dot -- ");
}

void DralEditPage::del_dot_toggled(RefCounted*)
{
    setTool(kDralEditModeDelDot, " -- del dot -- ");
    showAllDelDotMenu(true);
}

void DralEditPage::move_dot_toggled(RefCounted*)
{
    setTool(kDralEditModeMoveDot, " -- move dot -- ");
}

void DralEditPage::add_line_toggled(RefCounted*)
{
    setTool(kDralEditModeAddLine, " -- add line -- ");
}

void DralEditPage::del_line_toggled(RefCounted*)
{
    setTool(kDralEditModeDelLine, " -- del line -- ");
    showAllDelLineMenu(true);
}

void DralEditPage::select_all_toggled(RefCounted*)
{
    setTool(kDralEditModeSelectAll, " -- dral line -- ");
    QZTipLabel::showText(dralIsChinese() ? "-- 呵呵 --" : "-- drag the whole figure --", nullptr);
}

void DralEditPage::showpos_toggled(RefCounted* sender)
{
    auto* toggle = dynamic_cast<engine::ToggleItem*>(sender);
    const bool show = toggle && toggle->getSelectedIndex() != 0;
    for (auto& [id, view] : m_dotViews) {
        view->showPos(show);
    }
}

// ---- buttons ----

void DralEditPage::back_toggled(RefCounted*)
{
    engine::log(" == back toggled == ");
    dropUnsavedEdits();
    engine::Theatre::shared()->popScene();
}

// The game plays what the file holds: an edit left unsaved, or a record the manager
// has since replaced by a reload (a sequence change) and the page went on writing,
// is settled by reading the file again.
void DralEditPage::dropUnsavedEdits()
{
    LevelManager* manager = LevelManager::sharedManager();
    if (!m_level || (!m_unsaved && manager->getLevelWithID(m_level->level_id) == m_level)) {
        return;
    }
    if (m_unsaved) {
        engine::log("edit page: level %d left without saving; the game keeps what is saved", m_level->level_id);
    }
    manager->updateAllData();
    m_unsaved = false;
}

bool DralEditPage::refuseReadOnly(const char* what) const
{
    if (m_readOnly) {
        engine::log("edit page: level %d is read-only; %s refused", m_levelId, what);
    }
    return m_readOnly;
}

// A write the file refuses, or a figure over the size bound the game loads, is said
// on screen; the figure stays in memory to be saved again.
bool DralEditPage::saveLevel()
{
    if (refuseReadOnly("save")) {
        return false;
    }
    const bool zh = dralIsChinese();
    const char* notSaved = zh ? "-- 保存失败 --" : "-- not saved --";
    const std::string over = DralLevelCheck::overLimit(*m_level, zh);
    if (!over.empty()) {
        engine::log("edit page: level %d not saved: %s", m_level->level_id,
                    DralLevelCheck::overLimit(*m_level, false).c_str());
        QZTipLabel::showText(std::string(notSaved) + "\n" + over, nullptr);
        return false;
    }
    if (m_level->saveToDB()) {
        m_unsaved = false;
        return true;
    }
    engine::log("edit page: level %d could not be written", m_level->level_id);
    QZTipLabel::showText(notSaved, nullptr);
    return false;
}

void DralEditPage::save_toggled(RefCounted*)
{
    engine::log("--- save anyway ----");
    if (!m_level) {
        return;
    }
    if (!saveLevel()) {
        return;
    }
    QZTipLabel::showText("-- save ok --", nullptr);
    LevelManager::sharedManager()->updateAllData();
}

void DralEditPage::category_toggled(RefCounted* sender)
{
    engine::log("category toggled");
    auto* toggle = dynamic_cast<engine::ToggleItem*>(sender);
    const std::vector<DralCategory*>& categories = LevelManager::sharedManager()->m_categories;
    if (!m_level || !toggle || toggle->getSelectedIndex() >= categories.size()) {
        return;
    }
    if (refuseReadOnly("a category change")) {
        toggle->setSelectedIndex(static_cast<unsigned int>(getCategoryToggleIndex(m_level->catid)));
        return;
    }
    const unsigned int index = toggle->getSelectedIndex();
    m_level->catid = categories[index]->catid;
    m_unsaved = true;
    engine::log("category toggled at %d catid:%d", static_cast<int>(index), m_level->catid);
}

void DralEditPage::next_toggled(RefCounted*)
{
    engine::log("next toggled");
    if (!m_level) {
        return;
    }
    dropUnsavedEdits();
    // A sequence change has moved the level since the page opened: go on from where
    // it stands now.
    findPlace(m_level->level_id, m_categoryId, m_levelIndex);
    if (LevelManager::sharedManager()->hasNextLevel(m_categoryId, m_levelIndex)) {
        ++m_levelIndex;
        engine::Theatre::shared()->replaceScene(
            engine::FadeTransition::create(kFadeSeconds, scene(m_categoryId, m_levelIndex), engine::Rgb(0, 0, 0)));
        return;
    }
    QZTipLabel::showText(dralIsChinese() ? "没有下一关了" : "There is no next level", nullptr);
}

// ---- the sequence box ----

void DralEditPage::onEditingBegan(engine::TextBox*) {}

void DralEditPage::onEditingEnded(engine::TextBox* box)
{
    engine::log("did editing");
    const std::string text = box ? box->getText() : "";
    engine::log("text box:%s", text.c_str());
    if (!m_level) {
        return;
    }
    const int value = leadingInteger(text);
    if (value == 0 || value == m_level->seq) {
        engine::log("--not update seq --");
        return;
    }
    if (refuseReadOnly("a sequence change")) {
        return;
    }
    engine::log("--do update seq --");
    LevelManager::sharedManager()->updateLevelSeq(m_level->level_id, value);
}

void DralEditPage::onTextChanged(engine::TextBox*, const std::string&) {}

void DralEditPage::onReturnKey(engine::TextBox*) {}

// ---- touches ----

void DralEditPage::registerTouchHandler()
{
    engine::Theatre::shared()->getTouchRouter()->addMultiTouchHandler(this, 0);
}

void DralEditPage::onTouchesDown(const std::vector<engine::Touch*>& touches)
{
    if (touches.empty() || !m_editor) {
        return;
    }
    const Vec2 l = touches.front()->getLocation();
    const Vec2 p = m_areaLayer->touchToLocal(touches.front());
    m_touchLocation = l;
    m_curPos = p;
    updateCurPosLabel();
    switch (m_mode) {
        case kDralEditModeAddDot:
            createDotAtPos(p);
            break;
        case kDralEditModeMoveDot:
            m_movingDot = touchedDot(p);
            break;
        case kDralEditModeAddLine:
            m_editor->chainFrom(p);
            break;
        case kDralEditModeOneWay:
            turnLineAt(p);
            break;
        default:
            break;
    }
}

// A tap of the one-way tool. Turning a line swaps its ends, so its view is made anew
// (a view keeps its dots in the line's order, and its arrows follow that order).
void DralEditPage::turnLineAt(const Vec2& p)
{
    DralLine* line = m_editor->lineAt(p);
    if (!line) {
        return;
    }
    const FigureEditor::Way way = m_editor->turnLine(*line);
    auto old = m_lineViews.find(line->id);
    if (old != m_lineViews.end()) {
        DralLineView* view = old->second;
        for (DralDotView* dot : view->getDotViews()) {
            dot->delLine(view);
        }
        m_lineViews.erase(old);
        view->removeFromParent();
    }
    addLineView(line);
    const bool zh = dralIsChinese();
    switch (way) {
        case FigureEditor::Way::OneWay:
            QZTipLabel::showText(zh ? "单向线" : "one-way line", nullptr);
            break;
        case FigureEditor::Way::Turned:
            QZTipLabel::showText(zh ? "方向已掉转" : "direction turned", nullptr);
            break;
        case FigureEditor::Way::TwoWay:
            QZTipLabel::showText(zh ? "双向线" : "two-way line", nullptr);
            break;
    }
    figureChanged();
}

void DralEditPage::onTouchesMove(const std::vector<engine::Touch*>& touches)
{
    if (touches.empty() || !m_editor) {
        return;
    }
    const Vec2 l = touches.front()->getLocation();
    const Vec2 raw = m_areaLayer->touchToLocal(touches.front());
    m_curPos = Vec2(FigureEditor::moveSnap(raw.x), FigureEditor::moveSnap(raw.y));
    updateCurPosLabel();
    switch (m_mode) {
        case kDralEditModeMoveDot:
            if (m_movingDot) {
                m_editor->dragDot(*m_movingDot->getDot(), raw);
                m_movingDot->setPos(m_movingDot->getDot()->position);
                figureChanged();
            }
            break;
        case kDralEditModeAddLine:
            handleAddLineMove(raw);
            break;
        case kDralEditModeSelectAll:
            moveAllDots(Vec2(std::trunc(l.x - m_touchLocation.x), std::trunc(l.y - m_touchLocation.y)), false);
            m_touchLocation = l;
            break;
        default:
            break;
    }
}

void DralEditPage::handleAddLineMove(const Vec2& p)
{
    const FigureEditor::ChainResult step = m_editor->chainTo(p);
    if (step.step == FigureEditor::ChainStep::Joined) {
        QZTipLabel::showText(dralIsChinese() ? "这条线已经存在" : "This line is there already", nullptr);
        return;
    }
    if (step.step != FigureEditor::ChainStep::Added) {
        return;
    }
    QZTipLabel::showText(dralIsChinese() ? "加线成功" : "Line added", nullptr);
    auto a = m_dotViews.find(step.line->d1);
    auto b = m_dotViews.find(step.line->d2);
    if (a != m_dotViews.end() && b != m_dotViews.end()) {
        if (DralLineView* view = DralLineView::create(a->second, b->second, this, step.line)) {
            m_lineLayer->addChild(view);
            m_lineViews[step.line->id] = view;
        }
    }
    figureChanged();
}

// Moves every dot by a whole-unit delta of its level position; with snap, puts each
// on the grid instead. The level position is what moves (not the view's place on the
// screen), so the figure keeps its size on screens wider than the design width.
void DralEditPage::moveAllDots(const Vec2& delta, bool snap)
{
    snap ? m_editor->snapAll() : m_editor->moveAll(delta);
    for (auto& [id, view] : m_dotViews) {
        view->setPos(view->getDot()->position);
    }
    figureChanged();
}

void DralEditPage::onTouchesUp(const std::vector<engine::Touch*>& touches)
{
    if (touches.empty() || !m_editor) {
        return;
    }
    const Vec2 raw = m_areaLayer->touchToLocal(touches.front());
    m_curPos = Vec2(FigureEditor::floorSnap(raw.x), FigureEditor::floorSnap(raw.y));
    updateCurPosLabel();
    switch (m_mode) {
        case kDralEditModeMoveDot:
            if (m_movingDot) {
                m_editor->dropDot(*m_movingDot->getDot(), raw);
                m_movingDot->setPos(m_movingDot->getDot()->position);
                m_movingDot = nullptr;
                figureChanged();
                saveLevel();
            }
            break;
        case kDralEditModeAddLine:
            m_editor->endChain();
            break;
        case kDralEditModeSelectAll:
            moveAllDots(Vec2(), true);
            saveLevel();
            break;
        default:
            break;
    }
}

void DralEditPage::onTouchesCancel(const std::vector<engine::Touch*>&) {}

// ---- figure operations ----

DralDotView* DralEditPage::touchedDot(const Vec2& p)
{
    const DralDot* dot = m_editor ? m_editor->dotAt(p) : nullptr;
    auto it = dot ? m_dotViews.find(dot->id) : m_dotViews.end();
    return it == m_dotViews.end() ? nullptr : it->second;
}

void DralEditPage::createDotAtPos(const Vec2& p)
{
    DralDot* dot = m_editor ? m_editor->addDot(p) : nullptr;
    if (!dot) {
        return;
    }
    engine::log(" create dot with id %d", dot->id);
    addDotView(dot);
    figureChanged();
}

bool DralEditPage::isLineExistForDots(DralDotView* a, DralDotView* b)
{
    return m_editor && a && b && m_editor->areJoined(a->getDotID(), b->getDotID());
}

void DralEditPage::delDot(DralDotView* view)
{
    engine::log(" -- edit page del dot -- ");
    if (!m_editor) {
        return;
    }
    const int id = view->getDotID();
    if (!m_editor->deleteDot(id)) {
        engine::log("edit page: dot %d is not in the level; only its view goes", id);
    }
    view->removeFromParent();
    m_dotViews.erase(id);
    figureChanged();
}

void DralEditPage::delLine(DralLineView* view)
{
    DralLine* line = view->getLine();
    if (!m_editor || !line) {
        return;
    }
    m_editor->deleteLine(line->id);
    m_lineViews.erase(line->id);
    view->removeFromParent();
    figureChanged();
}
