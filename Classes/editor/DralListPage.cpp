/*
 * Shows one category's levels as a scrolling list under a title bar and opens the edit page for a
 * tapped row or a new level. init builds the bar and the list; the list then asks this page for
 * its row count, row size and cells. Those answers come from LevelManager through shownCategory,
 * which looks up mCategory, so changing that index must be followed by a reload of the list.
 */
#include "editor/DralListPage.h"

#include <cstdio>

#include "data/LevelManager.h"
#include "editor/DralEditPage.h"
#include "editor/DralLevelCell.h"
#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"
#include "engine/platform/Log.h"
#include "services/DralLanguage.h"
#include "layout/DralLayout.h"
#include "layout/PageButtons.h"
#include "services/DralMusic.h"

using engine::RefCounted;
using engine::Size;

namespace {

const char* const kTitleImage = "a/level_list/ll_title_bg.png";
const char* const kCellImage = "a/level_list/ll_cell_bg.png";
constexpr float kCategoryFontSize = 60;
constexpr float kFadeSeconds = 0.6f;

}  // namespace

// The scene is returned even when the page could not be created, and is then empty.
engine::Scene* DralListPage::scene()
{
    engine::Scene* scene = engine::Scene::create();
    if (DralListPage* page = create()) {
        scene->addChild(page);
    }
    return scene;
}

DralListPage* DralListPage::create()
{
    auto* page = new DralListPage();
    return engine::adoptOrDelete(page, page->init());
}

bool DralListPage::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    m_visibleSize = engine::Theatre::shared()->getSurfaceSize();
    const std::vector<DralCategory*>& categories = LevelManager::sharedManager()->m_categories;
    // The list opens on the second category; with fewer there is only the first.
    mCategory = categories.size() >= 2 ? 1 : 0;

    // The title bar is laid out for a width of 640: a screen 320 wide gives k = 0.5, and the
    // title, its buttons and the fallback height of 96 all shrink by it.
    const float k = m_visibleSize.width / 640.0f;
    const float w = m_visibleSize.width, h = m_visibleSize.height;
    engine::Sprite* title = engine::Sprite::create(kTitleImage);
    const float th = title ? title->getSize().height * k : 96 * k;
    const float y0 = h - th / 2;
    if (title) {
        title->setScale(k);
        title->setPosition(w / 2, y0);
        addChild(title);
    } else {
        engine::log("list page: missing image %s", kTitleImage);
    }

    // One category needs no switch: the toggle is shown from two on.
    if (categories.size() >= 2) {
        // The font size is a static setting of FontItem, not of one item, so it is set before the
        // items are created.
        engine::FontItem::setFontSize(kCategoryFontSize * dralNarrowScale());
        std::vector<engine::MenuItem*> items;
        items.reserve(categories.size());
        for (DralCategory* category : categories) {
            items.push_back(engine::FontItem::create(dralCategoryName(category->catid, category->catname)));
        }
        // The items stand in the manager's category order, so the toggle's index and mCategory
        // name the same category. The tap handler steps mCategory itself and does not read the
        // toggle, so the two must start equal, which the next line ensures.
        m_categoryToggle = engine::ToggleItem::create([this](RefCounted* s) { category_toggled(s); }, items);
        m_categoryToggle->setSelectedIndex(static_cast<unsigned int>(mCategory));
        placeInMenu(this, m_categoryToggle, w / 2, y0);
    }

    engine::ImageItem* back =
        engine::ImageItem::create("a/level_page/level_btn_back.png", "a/level_page/level_btn_back_p.png",
                                  [this](RefCounted* s) { back_toggled(s); });
    if (back) {
        // Half the scaled width as the centre puts the button's left edge on the screen's edge: an
        // image 100 wide at k = 0.5 is centred at 25. The add button mirrors this on the right.
        back->setScale(k);
        placeInMenu(this, back, back->getSize().width * k / 2, y0);
    }
    engine::ImageItem* add = engine::ImageItem::create("a/level_list/ll_btn_add.png", "a/level_list/ll_btn_add.png",
                                                       [this](RefCounted* s) { add_toggled(s); });
    if (add) {
        add->setScale(k);
        placeInMenu(this, add, w - add->getSize().width * k / 2, y0);
    }

    engine::Sprite* cellProbe = engine::Sprite::create(kCellImage);
    // Rows keep their own height from 640 up; on a narrower screen they shrink with it,
    // as their texts do (DralLevelCell).
    m_cellHeight = static_cast<int>((cellProbe ? cellProbe->getSize().height : 96) * dralNarrowScale());
    // The list takes the height left under the title bar. This size and m_cellHeight are set
    // before the list gets its data source, because cellSizeForList and cellForRow answer from
    // them.
    m_tableSize = Size(w, h - th);
    m_tableView = engine::ListView::create(this, m_tableSize);
    m_tableView->setPosition(0, 0);
    m_tableView->setDirection(engine::ScrollView::Direction::Vertical);
    m_tableView->setListener(this);
    m_tableView->setDataSource(this);
    // Row 0 is at the top, so the rows read downwards in level order.
    m_tableView->setFillOrder(engine::ListFillOrder::TopDown);
    addChild(m_tableView);
    return true;
}

// Null when mCategory lies outside the manager's list, as it does when there are no categories.
// The negative test comes before the cast, which would turn a negative index into a huge one.
// Callers check for null.
DralCategory* DralListPage::shownCategory() const
{
    const std::vector<DralCategory*>& categories = LevelManager::sharedManager()->m_categories;
    if (mCategory < 0 || static_cast<size_t>(mCategory) >= categories.size()) {
        return nullptr;
    }
    return categories[static_cast<size_t>(mCategory)];
}

void DralListPage::onScrolled(engine::ScrollView*) {}

// No category, or a category without a level list, counts as an empty list, so no cells are asked
// for.
unsigned int DralListPage::rowCountOfList(engine::ListView*)
{
    DralCategory* category = shownCategory();
    const std::vector<DralLevel*>* list =
        category ? LevelManager::sharedManager()->getLevelListForCategory(category->catid) : nullptr;
    return list ? static_cast<unsigned int>(list->size()) : 0;
}

Size DralListPage::cellSizeForList(engine::ListView*)
{
    return Size(m_tableSize.width, static_cast<float>(m_cellHeight));
}

engine::ListCell* DralListPage::cellForRow(engine::ListView* table, unsigned int idx)
{
    // The cast gives null both when no spare cell is waiting and when the spare is of another
    // type; either way a new cell is made. A reused cell still holds its former row's texts, so
    // both labels are rewritten below.
    auto* cell = dynamic_cast<DralLevelCell*>(table->takeSpareCell());
    if (!cell) {
        cell = DralLevelCell::create(Size(m_tableSize.width, static_cast<float>(m_cellHeight)));
    }
    LevelManager* manager = LevelManager::sharedManager();
    engine::log("mCategory:%d cellIndex:%d", mCategory, static_cast<int>(idx));
    engine::log("cat size:%d", static_cast<int>(manager->m_categories.size()));
    DralCategory* category = shownCategory();
    if (!category) {
        engine::log("category is null");
        return cell;
    }
    DralLevel* level = manager->getLevelWithIndex(category->catid, static_cast<int>(idx));
    if (!level) {
        engine::log("LEVEL IS NULL");
        return cell;
    }
    char text[64];
    // Rows count from 0 but the label counts from 1, so row 0 reads "level1".
    std::snprintf(text, sizeof text, "level%d", static_cast<int>(idx) + 1);
    cell->getLevelLabel()->setText(text);
    // Two ints of 11 characters each and the fixed words come to 36 characters, which fits the
    // buffer of 64.
    std::snprintf(text, sizeof text, "level_id:%d seq:%d", level->level_id, level->seq);
    cell->getInfoLabel()->setText(text);
    return cell;
}

// The level is handed on as category id and row, the same pair cellForRow looks it up by, so the
// row must still match the manager's order. The edit scene is pushed, which leaves this page
// beneath it to return to.
void DralListPage::onCellTouched(engine::ListView*, engine::ListCell* cell)
{
    engine::log("cell %d touched", cell->getRow());
    DralCategory* category = shownCategory();
    if (!category) {
        return;
    }
    engine::Theatre::shared()->pushScene(engine::FadeTransition::create(
        kFadeSeconds, DralEditPage::scene(category->catid, cell->getRow()), engine::Rgb(0, 0, 0)));
}

// Steps to the next category and wraps at the end: with three categories, 2 becomes 3 and then 0.
// The reload makes the list ask for its row count and cells again, now for the new category.
void DralListPage::category_toggled(RefCounted*)
{
    engine::log("category toggled");
    const int count = static_cast<int>(LevelManager::sharedManager()->m_categories.size());
    mCategory += 1;
    if (mCategory >= count) {
        mCategory = 0;
    }
    m_tableView->reload();
}

void DralListPage::back_toggled(RefCounted*)
{
    engine::log(" == back toggled == ");
    DralMusic::sharedMusic()->playPressButtonMusic();
    // Leaves by popping, so the scene that pushed this one comes back.
    engine::Theatre::shared()->popScene();
}

void DralListPage::add_toggled(RefCounted*)
{
    DralMusic::sharedMusic()->playPressButtonMusic();
    engine::log(" --- add toggle ----");
    const int id = LevelManager::sharedManager()->createNewLevel();
    engine::log("just do what you should do!");
    // A negative id means that no level was made, so the edit page must not be opened with it.
    if (id < 0) {
        return;  // logged by the manager; nothing to open
    }
    // A new level is opened by its level id alone, unlike a tapped row, which is opened by
    // category and position.
    engine::Theatre::shared()->pushScene(
        engine::FadeTransition::create(kFadeSeconds, DralEditPage::scene(id), engine::Rgb(216, 15, 162)));
}
