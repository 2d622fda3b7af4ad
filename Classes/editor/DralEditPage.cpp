/*
 * Shows one level's figure on screen and turns touches into changes to it. The constructors settle
 * which level is meant, and init fetches its record, makes a FigureEditor when the record may be
 * written, lays out the controls from the top down and builds the views last. A touch goes through
 * the current tool to the editor, which changes the level; the page then updates its dot and line
 * views and calls figureChanged, which marks the level unsaved and refreshes the check line.
 * Saving clears that mark, and leaving by back or next reloads the manager's data if the mark is
 * still set.
 */
#include "editor/DralEditPage.h"

#include <cmath>
#include <cstdio>

#include "data/DralLevel.h"
#include "data/LevelManager.h"
#include "editor/DralEditToolBar.h"
#include "editor/DralLevelCheck.h"
#include "editor/DralSeqBox.h"
#include "editor/FigureEditor.h"
#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/TouchRouter.h"
#include "engine/Transition.h"
#include "engine/platform/Log.h"
#include "game/DralDotView.h"
#include "layout/DralLayout.h"
#include "game/DralLineLayer.h"
#include "game/DralLineView.h"
#include "layout/PageButtons.h"
#include "services/DralLanguage.h"
#include "services/QZTipLabel.h"
#include "layout/DralStyle.h"
#include "layout/DralTexts.h"

using engine::RefCounted;
using engine::Size;
using engine::Vec2;

namespace {

const char* const kTitleImage = "a/level_list/ll_title_bg.png";
const char* const kAreaImage = "a/game_page/gp_edit_area.png";
constexpr float kCategoryFontSize = 60;
constexpr float kPosFontSize = 24;
constexpr float kCheckFontSize = 24;
const engine::Rgb kCheckPassColor(255, 210, 79);
const engine::Rgb kCheckFailColor(255, 134, 207);
constexpr float kFadeSeconds = 0.6f;

// Dot and line views alike carry a delete button that their tool shows.
template <typename Views>
void showDelMenus(const Views& views, bool show)
{
    for (const auto& [id, view] : views) {
        // Works on either view map, since both view types offer the same two calls.
        show ? view->showDelMenu() : view->hideDelMenu();
    }
}

}  // namespace

// ---- creation ----

engine::Scene* DralEditPage::scene(int levelId)
{
    engine::Scene* scene = engine::Scene::create();
    // When create gives no page, the scene is still returned, just without one.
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
        // The match is by record address, not by id, so it finds the object the manager holds at
        // this moment. When nothing matches, both output arguments keep the values they came in
        // with, and the callers rely on that.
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
DralEditPage::DralEditPage(int levelId)
    : m_levelId(levelId), m_seqBox([this](const char* what) { return refuseReadOnly(what); })
{
    // The result is not needed: if the level stands in no list, the in-class defaults stay,
    // category 0 and index -1.
    findPlace(levelId, m_categoryId, m_levelIndex);
}

DralEditPage::DralEditPage(int categoryId, int index)
    : m_levelId(-1),
      m_seqBox([this](const char* what) { return refuseReadOnly(what); }),
      m_categoryId(categoryId),
      m_levelIndex(index)
{
    // With no level at that place the id stays -1, and init looks that id up like any other.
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
    // The record is the manager's own object, not a copy, so edits show in it before anything is
    // written.
    m_level = LevelManager::sharedManager()->getLevelWithID(m_levelId);
    if (m_level && m_level->figureRefused) {
        m_readOnly = true;
        engine::log("edit page: level %d: its stored figure could not be read; opened read-only, nothing is written",
                    m_level->level_id);
    }
    if (m_level) {
        engine::log("level id:%d catid:%d", m_level->level_id, m_level->catid);
    }
    // A missing level and an unreadable figure both leave m_editor null. The touch handlers and
    // the delete calls test that one pointer, so this condition is what keeps such a page from
    // changing a figure.
    if (m_level && !m_readOnly) {
        m_editor =
            std::make_unique<FigureEditor>(*m_level, m_visibleSize.width, Size(kDralDotImageSize, kDralDotImageSize));
    }

    // Heights are measured from the bottom of the screen. y0 is the middle of the title bar and y1
    // its lower edge; a quarter of the height left under the bar and the area goes between the
    // two, and the rest lies below the area for the tools. With h 960, th 96 and ah 640: y0 is
    // 912, y1 is 864, g is 224 / 4 = 56 and ya is 864 - 640 - 56 = 168.
    const float k = dralWidthScale();
    const float w = m_visibleSize.width, h = m_visibleSize.height;
    // This sprite and the area sprite below are made just to be measured; addTitleBar and addArea
    // create the ones that are shown. If an image is missing, a stand-by height keeps the layout
    // going.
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

    // The sample text gives the label a height to be placed by; updateCurPosLabel then writes the
    // real line.
    m_curPosLabel = engine::TextLabel::create("111,222", kDralFont, kPosFontSize * dralNarrowScale());
    if (m_curPosLabel) {
        m_curPosLabel->setColor(kDralTipYellow);
        // Just under the title bar: inside it, the label would run into the category's name.
        m_curPosLabel->setPosition(w / 2, y1 - m_curPosLabel->getSize().height);
        addChild(m_curPosLabel);
        updateCurPosLabel();
    }
    m_seqBox.build(this, y1, m_level);
    addArea(ya, ah);
    DralEditToolBar::Callbacks tools;
    tools.addDot = [this](RefCounted* s) { add_dot_toggled(s); };
    tools.delDot = [this](RefCounted* s) { del_dot_toggled(s); };
    tools.moveDot = [this](RefCounted* s) { move_dot_toggled(s); };
    tools.showPos = [this](RefCounted* s) { showpos_toggled(s); };
    tools.addLine = [this](RefCounted* s) { add_line_toggled(s); };
    tools.delLine = [this](RefCounted* s) { del_line_toggled(s); };
    tools.oneWay = [this](RefCounted* s) { one_way_toggled(s); };
    tools.twice = [this](RefCounted* s) { twice_toggled(s); };
    tools.selectAll = [this](RefCounted* s) { select_all_toggled(s); };
    tools.next = [this](RefCounted* s) { next_toggled(s); };
    // The tool bar returns the height at which its rows end, and half of that puts the check label
    // midway between the rows and the bottom of the screen.
    const float rowsBottom = m_toolBar.build(this, ya, tools);
    addCheckLabel(rowsBottom / 2);

    // The mode has to be set before updateAllToggle, which marks the tool named by m_mode.
    m_mode = kDralEditModeMoveDot;
    updateAllToggle();
    m_movingDot = nullptr;

    // A missing level is not a failure of init: the page opens with its controls and an empty
    // area, and onEnterStageDone tells the user.
    if (!m_level) {
        engine::log("edit page: no level with id %d; nothing to edit", m_levelId);
        return true;
    }
    // This needs the layers made by addArea. It runs for a read-only level too, showing whatever
    // dots and lines the record holds.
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
        // m_categoryToggle stays null in this case.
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
        // One item is made per category in the order of m_categories, with none left out, so an
        // item's index is also its category's index. category_toggled and getCategoryToggleIndex
        // depend on this.
        items.push_back(engine::FontItem::create(dralCategoryName(categories[i]->catid, categories[i]->catname)));
    }
    m_categoryToggle = engine::ToggleItem::create([this](RefCounted* s) { category_toggled(s); }, items);
    if (m_level) {
        m_categoryToggle->setSelectedIndex(static_cast<unsigned int>(getCategoryToggleIndex(m_level->catid)));
    }
    placeInMenu(this, m_categoryToggle, m_visibleSize.width / 2, y0);
}

void DralEditPage::addArea(float ya, float ah)
{
    const float w = m_visibleSize.width;
    // The area is as wide as the screen and square, whatever the height of its picture.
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
    // Both layers sit at the area's origin, so a point that m_areaLayer->touchToLocal gives can be
    // used for dots and lines without further conversion.
    m_lineLayer = DralLineLayer::create();
    m_lineLayer->setPosition(0, 0);
    m_areaLayer->addChild(m_lineLayer);
    m_dotLayer = engine::Layer::create();
    m_dotLayer->setPosition(0, 0);
    m_areaLayer->addChild(m_dotLayer);
}

// The live check sits alone under the tool rows, clear of every control.
void DralEditPage::addCheckLabel(float y)
{
    m_checkLabel = engine::TextLabel::create("", kDralFont, kCheckFontSize * dralWidthScale());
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
    // A figure that could not be read gets no verdict, because a check of the partial record would
    // say nothing about what is stored.
    if (m_readOnly) {
        m_checkLabel->setText(dralText(DralTextId::CheckUnreadable));
        m_checkLabel->setColor(kCheckFailColor);
        return;
    }
    // The check runs on the record in memory, so it judges edits that are not saved yet. It is
    // repeated at each step of a drag.
    const DralLevelCheck::Verdict verdict = DralLevelCheck::check(*m_level, dralIsChinese());
    m_checkLabel->setText(verdict.text);
    m_checkLabel->setColor(verdict.traceable ? kCheckPassColor : kCheckFailColor);
}

// Every change of the figure in memory: the check line follows, and leaving without a
// save drops it.
void DralEditPage::figureChanged()
{
    // The flag has to be raised before a save, not after it: onTouchesUp calls figureChanged and
    // then saveLevel, whose success clears the flag. In the other order a saved level would count
    // as unsaved.
    m_unsaved = true;
    updateCheckLabel();
}

void DralEditPage::buildFigure()
{
    engine::log("dot map size:%d", static_cast<int>(m_level->dotmap.size()));
    // Dots come first because addLineView looks up the ends of a line in m_dotViews; with the
    // loops swapped no line would find its dots.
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
    // The map holds plain pointers to views that live in the dot layer. A view taken off the layer
    // must leave the map as well, or later loops would reach a view that is gone.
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
    // Filed under the line's id, which is how remakeLineView and delLine find the entry again.
    m_lineViews[line->id] = view;
    engine::log("add line %d", line->id);
}

// The notice of a missing level waits until the page's own scene runs, so that it
// shows over the empty page and not over the one being left.
void DralEditPage::onEnterStageDone()
{
    engine::Layer::onEnterStageDone();
    // The flag keeps a notice from coming up again if the page is entered a second time. One flag
    // serves both notices, since m_readOnly is set only when there is a level.
    if (!m_level && !m_missingShown) {
        m_missingShown = true;
        QZTipLabel::showText(dralText(DralTextId::LevelNotFound), nullptr);
    }
    if (m_readOnly && !m_missingShown) {
        m_missingShown = true;
        // Two lines: one would run past the screen's edges.
        QZTipLabel::showText(dralText(DralTextId::FigureUnreadable), nullptr);
    }
}

// ---- tool state ----

void DralEditPage::updateAllToggle()
{
    // Every tool change passes through here and hides the delete buttons, so a tool that wants
    // them must show them afterwards.
    m_toolBar.select(m_mode);
    showAllDelLineMenu(false);
    showAllDelDotMenu(false);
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
    // A category id that is not in the list selects the first entry. The level's own catid is not
    // changed by this.
    return 0;
}

void DralEditPage::updateCurPosLabel()
{
    if (!m_curPosLabel) {
        return;
    }
    // The longest line, with three 32-bit numbers of 11 characters each, takes 40 characters and
    // the closing zero, so 64 is enough. The casts drop the fraction: 123.7 is shown as 123.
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

void DralEditPage::twice_toggled(RefCounted*)
{
    setTool(kDralEditModeTwice, " -- twice -- ");
}

void DralEditPage::add_dot_toggled(RefCounted*)
{
    setTool(kDralEditModeAddDot, " -- add dot -- ");
}

void DralEditPage::del_dot_toggled(RefCounted*)
{
    setTool(kDralEditModeDelDot, " -- del dot -- ");
    // This must follow setTool, which has just hidden the buttons of all dots.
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
    // As with the dots, setTool hides these buttons, so they are shown after it.
    showAllDelLineMenu(true);
}

void DralEditPage::select_all_toggled(RefCounted*)
{
    setTool(kDralEditModeSelectAll, " -- dral line -- ");
    QZTipLabel::showText(dralText(DralTextId::DragWholeFigure), nullptr);
}

void DralEditPage::showpos_toggled(RefCounted* sender)
{
    auto* toggle = dynamic_cast<engine::ToggleItem*>(sender);
    // Index 0 means hidden and any other index shown; a sender that is not a toggle counts as
    // hidden. m_mode is not touched, so the current tool stays in use.
    const bool show = toggle && toggle->getSelectedIndex() != 0;
    for (auto& [id, view] : m_dotViews) {
        view->showPos(show);
    }
}

// ---- buttons ----

void DralEditPage::back_toggled(RefCounted*)
{
    engine::log(" == back toggled == ");
    // The reload comes before the pop, so that the scene underneath returns to data read from the
    // file.
    dropUnsavedEdits();
    engine::Theatre::shared()->popScene();
}

// The game plays what the file holds: an edit left unsaved, or a record the manager
// has since replaced by a reload (a sequence change) and the page went on writing,
// is settled by reading the file again.
void DralEditPage::dropUnsavedEdits()
{
    LevelManager* manager = LevelManager::sharedManager();
    // Nothing is reloaded when there is no unsaved edit and the manager still holds this very
    // record. Either an unsaved edit or a different record under the same id is enough for a
    // reload.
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
    // True means that the caller must stop. The constructors also hand this test to the sequence
    // box, so its writes follow the same rule as the page's.
    if (m_readOnly) {
        engine::log("edit page: level %d is read-only; %s refused", m_levelId, what);
    }
    return m_readOnly;
}

// A write the file refuses, or a figure over the size bound the game loads, is said
// on screen; the figure stays in memory to be saved again.
bool DralEditPage::saveLevel()
{
    // Needs a level: save_toggled tests for one, and onTouchesUp gets this far only with an
    // editor. The tests run before the write, so a refused save leaves the file as it was.
    if (refuseReadOnly("save")) {
        return false;
    }
    const bool zh = dralIsChinese();
    const char* notSaved = dralText(DralTextId::NotSaved, zh);
    const std::string over = DralLevelCheck::overLimit(*m_level, zh);
    // An empty text means that the figure is within the bound. For the log the text is asked for
    // again with false, so it does not change with the user's language.
    if (!over.empty()) {
        engine::log("edit page: level %d not saved: %s", m_level->level_id,
                    DralLevelCheck::overLimit(*m_level, false).c_str());
        QZTipLabel::showText(std::string(notSaved) + "\n" + over, nullptr);
        return false;
    }
    if (m_level->saveToDB()) {
        // Cleared after a successful write and at no other point here. After a refusal the flag
        // stays, so leaving the page still drops the edit.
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
    // saveLevel has already reported the reason, on screen or in the log.
    if (!saveLevel()) {
        return;
    }
    QZTipLabel::showText("-- save ok --", nullptr);
    // The manager reads everything again after the button's save. The saves at the end of a move
    // do not do this.
    LevelManager::sharedManager()->updateAllData();
}

void DralEditPage::category_toggled(RefCounted* sender)
{
    engine::log("category toggled");
    auto* toggle = dynamic_cast<engine::ToggleItem*>(sender);
    const std::vector<DralCategory*>& categories = LevelManager::sharedManager()->m_categories;
    // The index is checked against the current list, because it is used below to pick from that
    // list.
    if (!m_level || !toggle || toggle->getSelectedIndex() >= categories.size()) {
        return;
    }
    if (refuseReadOnly("a category change")) {
        // The toggle already shows the new choice by now, so it is set back to the level's
        // category.
        toggle->setSelectedIndex(static_cast<unsigned int>(getCategoryToggleIndex(m_level->catid)));
        return;
    }
    const unsigned int index = toggle->getSelectedIndex();
    // With categories whose ids are 3, 7 and 9, choosing the second item gives index 1 and sets
    // catid to 7. The change stays in memory until a save; m_unsaved is set directly, as the
    // figure and its check line are unaffected.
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
    // This goes first, so that findPlace below searches the reloaded lists and not edits that are
    // being dropped.
    dropUnsavedEdits();
    // A sequence change has moved the level since the page opened: go on from where
    // it stands now.
    findPlace(m_level->level_id, m_categoryId, m_levelIndex);
    // If the level has moved from index 4 to index 1, the next page shows index 2 and not 5. When
    // findPlace finds nothing, the place known so far is used.
    if (LevelManager::sharedManager()->hasNextLevel(m_categoryId, m_levelIndex)) {
        ++m_levelIndex;
        engine::Theatre::shared()->replaceScene(
            engine::FadeTransition::create(kFadeSeconds, scene(m_categoryId, m_levelIndex), engine::Rgb(0, 0, 0)));
        return;
    }
    QZTipLabel::showText(dralText(DralTextId::NoNextLevel), nullptr);
}

// ---- touches ----

void DralEditPage::registerTouchHandler()
{
    engine::Theatre::shared()->getTouchRouter()->addMultiTouchHandler(this, 0);
}

void DralEditPage::onTouchesDown(const std::vector<engine::Touch*>& touches)
{
    // The first touch is the one followed; further fingers are ignored here and in the move and up
    // handlers.
    if (touches.empty() || !m_editor) {
        return;
    }
    const Vec2 l = touches.front()->getLocation();
    const Vec2 p = m_areaLayer->touchToLocal(touches.front());
    // Two coordinate systems are in use: m_touchLocation is on the screen and measures how far the
    // whole figure is dragged, while m_curPos is in the area and is what the label shows.
    m_touchLocation = l;
    m_curPos = p;
    updateCurPosLabel();
    switch (m_mode) {
        case kDralEditModeAddDot:
            createDotAtPos(p);
            break;
        case kDralEditModeMoveDot:
            // A touch that hits no dot sets this to null, and the move and up handlers then do
            // nothing for this tool.
            m_movingDot = touchedDot(p);
            break;
        case kDralEditModeAddLine:
            m_editor->chainFrom(p);
            break;
        case kDralEditModeOneWay:
            turnLineAt(p);
            break;
        case kDralEditModeTwice:
            twiceLineAt(p);
            break;
        // The delete tools work through the buttons on the views, and moving the whole figure
        // needs no more than the location stored above.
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
    // The old view is found by the line's id, so this works after the ends have been swapped.
    remakeLineView(line);
    const bool zh = dralIsChinese();
    switch (way) {
        case FigureEditor::Way::OneWay:
            QZTipLabel::showText(dralText(DralTextId::OneWayLine, zh), nullptr);
            break;
        case FigureEditor::Way::Turned:
            QZTipLabel::showText(dralText(DralTextId::DirectionTurned, zh), nullptr);
            break;
        case FigureEditor::Way::TwoWay:
            QZTipLabel::showText(dralText(DralTextId::TwoWayLine, zh), nullptr);
            break;
    }
    figureChanged();
}

// A tap of the twice tool: the line is drawn doubled from now on, or plain again.
void DralEditPage::twiceLineAt(const Vec2& p)
{
    DralLine* line = m_editor->lineAt(p);
    if (!line) {
        return;
    }
    const bool twice = m_editor->toggleTwice(*line);
    // The view is replaced rather than altered, in the same way as for a turned line.
    remakeLineView(line);
    QZTipLabel::showText(dralText(twice ? DralTextId::TwiceLine : DralTextId::OnceLine, dralIsChinese()), nullptr);
    figureChanged();
}

void DralEditPage::remakeLineView(DralLine* line)
{
    auto old = m_lineViews.find(line->id);
    if (old != m_lineViews.end()) {
        DralLineView* view = old->second;
        // Both dots must forget the old view before it is removed, or they would go on pointing to
        // it.
        for (DralDotView* dot : view->getDotViews()) {
            dot->delLine(view);
        }
        m_lineViews.erase(old);
        view->removeFromParent();
    }
    // This files the new view under the same id. If it cannot be made, the line stays in the level
    // without a view.
    addLineView(line);
}

void DralEditPage::onTouchesMove(const std::vector<engine::Touch*>& touches)
{
    if (touches.empty() || !m_editor) {
        return;
    }
    const Vec2 l = touches.front()->getLocation();
    const Vec2 raw = m_areaLayer->touchToLocal(touches.front());
    // Snapped for the label only; the editor is given the raw point and decides the position
    // itself.
    m_curPos = Vec2(FigureEditor::moveSnap(raw.x), FigureEditor::moveSnap(raw.y));
    updateCurPosLabel();
    switch (m_mode) {
        case kDralEditModeMoveDot:
            if (m_movingDot) {
                m_editor->dragDot(*m_movingDot->getDot(), raw);
                // The view takes its place from the dot and not from the finger, so the screen
                // shows what the level holds.
                m_movingDot->setPos(m_movingDot->getDot()->position);
                figureChanged();
            }
            break;
        case kDralEditModeAddLine:
            handleAddLineMove(raw);
            break;
        case kDralEditModeSelectAll:
            // The shift counts from the previous move event, which is why m_touchLocation is
            // advanced right after; counted from the start of the touch, earlier steps would be
            // added again. Going from x 100 to 103.7 shifts the figure by 3 units.
            moveAllDots(Vec2(std::trunc(l.x - m_touchLocation.x), std::trunc(l.y - m_touchLocation.y)), false);
            m_touchLocation = l;
            break;
        default:
            break;
    }
}

void DralEditPage::handleAddLineMove(const Vec2& p)
{
    // The editor keeps the chain and has already put an added line into the level. Joined brings a
    // notice, and any other result but Added passes silently.
    const FigureEditor::ChainResult step = m_editor->chainTo(p);
    if (step.step == FigureEditor::ChainStep::Joined) {
        QZTipLabel::showText(dralText(DralTextId::LineExists), nullptr);
        return;
    }
    if (step.step != FigureEditor::ChainStep::Added) {
        return;
    }
    QZTipLabel::showText(dralText(DralTextId::LineAdded), nullptr);
    auto a = m_dotViews.find(step.line->d1);
    auto b = m_dotViews.find(step.line->d2);
    // If either end has no view, the line is not drawn, but it is in the level and still counts as
    // a change.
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
    // With snap set, delta is not used. The positions change in the level first, and the loop then
    // brings the views into line.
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
            // A touch that picked up no dot changes nothing and writes nothing. With a dot, a
            // plain tap is enough to drop it and save.
            if (m_movingDot) {
                m_editor->dropDot(*m_movingDot->getDot(), raw);
                m_movingDot->setPos(m_movingDot->getDot()->position);
                // The drag ends here, before the save, so a failed write does not leave a dot
                // attached to the next move.
                m_movingDot = nullptr;
                figureChanged();
                saveLevel();
            }
            break;
        case kDralEditModeAddLine:
            // Lines drawn by the chain are not written here; they wait for the next save.
            m_editor->endChain();
            break;
        case kDralEditModeSelectAll:
            // Lifting the finger puts all dots on the grid and saves, even if the figure was not
            // dragged.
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
    // The editor does the hit test on the level's dots, and the id leads to the view. The result
    // is null when no dot is hit or the dot has no view.
    const DralDot* dot = m_editor ? m_editor->dotAt(p) : nullptr;
    auto it = dot ? m_dotViews.find(dot->id) : m_dotViews.end();
    return it == m_dotViews.end() ? nullptr : it->second;
}

void DralEditPage::createDotAtPos(const Vec2& p)
{
    // The editor may decline to add a dot, and then nothing is drawn or marked as changed. The new
    // dot stays in memory until a save.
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
    // The answer comes from the level's lines, not from the views; a null view or a page without
    // an editor gives false.
    return m_editor && a && b && m_editor->areJoined(a->getDotID(), b->getDotID());
}

void DralEditPage::delDot(DralDotView* view)
{
    engine::log(" -- edit page del dot -- ");
    if (!m_editor) {
        return;
    }
    // The id is read now because the view may no longer exist once it has been removed from its
    // parent.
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
    // Without an editor, or for a view with no line, nothing is changed and the view stays.
    if (!m_editor || !line) {
        return;
    }
    m_editor->deleteLine(line->id);
    m_lineViews.erase(line->id);
    view->removeFromParent();
    figureChanged();
}
