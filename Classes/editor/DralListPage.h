#pragma once
// The entry page of design mode: the levels of one category as a list (position,
// level id, sequence number), a toggle in the title bar that switches the category,
// a tap on a row that opens the level on the edit page, and an add button that makes
// a new empty level and opens it at once. Back returns to the main menu.
//
// The list makes only the rows that can be seen and reuses them as it scrolls, so a
// category of any size opens at once.
#include "engine/Layer.h"
#include "engine/ListView.h"

namespace engine {
class ToggleItem;
class Scene;
}  // namespace engine
struct DralCategory;

class DralListPage : public engine::Layer, public engine::ListListener, public engine::ListDataSource {
public:
    static engine::Scene* scene();
    static DralListPage* create();

    bool init() override;

    void onScrolled(engine::ScrollView* view) override;
    void onCellTouched(engine::ListView* table, engine::ListCell* cell) override;
    engine::Size cellSizeForList(engine::ListView* table) override;
    engine::ListCell* cellForRow(engine::ListView* table, unsigned int idx) override;
    unsigned int rowCountOfList(engine::ListView* table) override;

    void back_toggled(engine::RefCounted* sender);
    void add_toggled(engine::RefCounted* sender);
    void category_toggled(engine::RefCounted* sender);

    // For tests and screenshots.
    engine::ListView* getListView() const { return m_tableView; }
    engine::ToggleItem* getCategoryToggle() const { return m_categoryToggle; }
    int getCategoryPosition() const { return mCategory; }

private:
    DralListPage() = default;
    DralCategory* shownCategory() const;

    engine::Size m_visibleSize;
    engine::ListView* m_tableView = nullptr;
    engine::Size m_tableSize;
    int m_cellHeight = 0;
    int mCategory = 1;  // position in the manager's category list of the category shown
    engine::ToggleItem* m_categoryToggle = nullptr;
};
