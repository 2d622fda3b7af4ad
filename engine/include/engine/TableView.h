#pragma once
// A vertical list of rows of one size in a ScrollView. The data source says how many
// rows there are, how large a row is and makes the row for an index; the table asks
// it only for the rows that can be seen (and those coming into view while it
// scrolls), so a list of ten thousand rows costs what a screenful costs. Rows that
// leave the view wait in a queue of reusable cells (dequeueCell) for the next row the
// data source fills.
//
// Fill order TopDown puts row 0 at the top (the usual list); BottomUp at the bottom.
// A list shorter than the view starts at its top (or bottom) edge. reloadData asks
// everything again and shows the list from its start; the first entering of the
// stage does so by itself when nothing was loaded yet.
//
// A touch that begins in the view and ends without having moved more than a few
// points is a tap: the delegate hears tableCellTouched for the row under it. A
// touch that drags scrolls the list and taps nothing.
#include <map>
#include <vector>

#include "engine/ScrollView.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size cellSizeForTable(TableView* table) = 0;
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned int idx) = 0;
    virtual unsigned int numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell)
    {
        (void)table;
        (void)cell;
    }
};

enum class TableViewFillOrder { TopDown, BottomUp };

class TableView : public ScrollView {
public:
    static TableView* create(TableViewDataSource* dataSource, const Size& size);
    virtual bool initWithDataSource(TableViewDataSource* dataSource, const Size& size);
    ~TableView() override;

    // Neither is retained.
    void setDataSource(TableViewDataSource* source) { m_dataSource = source; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return m_tableDelegate; }

    void setVerticalFillOrder(TableViewFillOrder order);
    TableViewFillOrder getVerticalFillOrder() const { return m_fillOrder; }

    void reloadData();
    // A cell from the queue (handed to the autorelease pool), or null when it is empty.
    TableViewCell* dequeueCell();
    // The shown cell of a row, or null when that row is not in view.
    TableViewCell* cellAtIndex(unsigned int idx) const;
    std::size_t shownCellCount() const { return m_shown.size(); }
    std::size_t queuedCellCount() const { return m_queue.size(); }
    unsigned int rowCount() const { return m_rowCount; }
    // Scrolls so that the row's top edge meets the view's top edge (as far as the list allows).
    void scrollToRow(unsigned int idx);

    void onEnter() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    TableView() = default;
    void contentOffsetChanged() override;

private:
    float contentHeight() const;
    float rowBottom(unsigned int idx) const;  // in the container
    int rowAt(float containerY) const;        // -1 when no row is there
    void layoutShownCells();
    void queueCell(TableViewCell* cell);
    Vec2 startOffset() const;

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    TableViewFillOrder m_fillOrder = TableViewFillOrder::BottomUp;
    bool m_loaded = false;
    unsigned int m_rowCount = 0;
    Size m_cellSize;
    std::map<unsigned int, TableViewCell*> m_shown;  // by row; children of the container
    std::vector<TableViewCell*> m_queue;             // retained
    bool m_touchMoved = false;                       // the touch in hand went past the tap slop
    Vec2 m_touchStart;
};

}  // namespace engine
