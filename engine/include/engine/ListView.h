#pragma once
// A vertical list of rows of one size in a ScrollView. The data source says how many
// rows there are, how large a row is and makes the cell of a row; the list asks it
// only for the rows that can be seen (and those coming into view while it scrolls), so
// a list of ten thousand rows costs what a screenful costs. Cells of rows that leave
// the view wait as spare cells (takeSpareCell) for the next row the data source fills.
//
// Fill order TopDown puts row 0 at the top (the usual list); BottomUp at the bottom.
// A list shorter than the view starts at its top (or bottom) edge. reload asks
// everything again and shows the list from its start; the first entering of the
// stage does so by itself when nothing was loaded yet.
//
// A touch that begins in the view and ends without having moved more than a few
// points is a tap: the listener hears onCellTouched for the row under it. A
// touch that drags scrolls the list and taps nothing.
#include <map>
#include <vector>

#include "engine/ScrollView.h"

namespace engine {

class ListView;
class ListCell;

class ListDataSource {
public:
    virtual ~ListDataSource() = default;
    virtual Size cellSizeForList(ListView* list) = 0;
    virtual ListCell* cellForRow(ListView* list, unsigned int row) = 0;
    virtual unsigned int rowCountOfList(ListView* list) = 0;
};

class ListListener : public ScrollListener {
public:
    virtual void onCellTouched(ListView* list, ListCell* cell)
    {
        (void)list;
        (void)cell;
    }
};

enum class ListFillOrder { TopDown, BottomUp };

class ListView : public ScrollView {
public:
    static ListView* create(ListDataSource* dataSource, const Size& size);
    ~ListView() override;

    // Neither is retained.
    void setDataSource(ListDataSource* source) { m_dataSource = source; }
    void setListener(ListListener* listener);

    void setFillOrder(ListFillOrder order);

    void reload();
    // A spare cell (handed to the release pool), or null when there is none.
    ListCell* takeSpareCell();
    // The shown cell of a row, or null when that row is not in view.
    ListCell* getShownCell(unsigned int row) const;
    std::size_t shownCellCount() const { return m_shown.size(); }
    std::size_t spareCellCount() const { return m_spareCells.size(); }
    unsigned int rowCount() const { return m_rowCount; }

    void onEnterStage() override;
    bool onTouchDown(Touch* touch) override;
    void onTouchMove(Touch* touch) override;
    void onTouchUp(Touch* touch) override;
    void onTouchCancel(Touch* touch) override;

protected:
    using ScrollView::init;
    bool init(ListDataSource* dataSource, const Size& size);
    ListView() = default;
    void scrollOffsetChanged() override;

private:
    float contentHeight() const;
    float rowBottom(unsigned int row) const;  // in the container
    int rowAt(float containerY) const;        // -1 when no row is there
    void layoutShownCells();
    void keepAsSpare(ListCell* cell);
    Vec2 startOffset() const;

    ListDataSource* m_dataSource = nullptr;
    ListListener* m_listener = nullptr;
    ListFillOrder m_fillOrder = ListFillOrder::BottomUp;
    bool m_loaded = false;
    unsigned int m_rowCount = 0;
    Size m_cellSize;
    std::map<unsigned int, ListCell*> m_shown;  // by row; children of the container
    std::vector<ListCell*> m_spareCells;        // retained
    bool m_touchMoved = false;                  // the touch in hand went past the tap slop
    Vec2 m_touchStart;
};

}  // namespace engine
