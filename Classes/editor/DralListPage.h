#pragma once
// The entry page of design mode: the levels of one category as a list (position,
// level id, sequence number), a toggle in the title bar that switches the category,
// a tap on a row that opens the level on the edit page, and an add button that makes
// a new empty level and opens it at once. Back returns to the main menu.
//
// The list makes only the rows that can be seen and reuses them as it scrolls, so a
// category of any size opens at once.
#include "engine/Layer.h"
#include "engine/TableView.h"

namespace engine {
class MenuItemToggle;
class Scene;
}  // namespace engine
struct DralCategory;

class DralListPage : public engine::Layer, public engine::TableViewDelegate, public engine::TableViewDataSource {
public:
    static engine::Scene* scene();
    static DralListPage* create();

    bool init() override;

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::TableView* table) override;

    void back_toggled(engine::Ref* sender);
    void add_toggled(engine::Ref* sender);
    void category_toggled(engine::Ref* sender);

    // For tests and screenshots.
    engine::TableView* getTableView() const { return m_tableView; }
    engine::MenuItemToggle* getCategoryToggle() const { return m_categoryToggle; }
    int getCategoryPosition() const { return mCategory; }

private:
    DralListPage() = default;
    DralCategory* shownCategory() const;

    engine::Size m_visibleSize;
    engine::TableView* m_tableView = nullptr;
    engine::Size m_tableSize;
    int m_cellHeight = 0;
    int mCategory = 1;  // position in the manager's category list of the category shown
    engine::MenuItemToggle* m_categoryToggle = nullptr;
};
