/*
 * Shows a vertical list of rows of equal height and keeps cells just for the rows the window
 * covers. reloadData asks the data source for the row count and size, scrolls to the start and
 * calls layoutShownCells, which runs again whenever the offset changes. Cells that leave the
 * window go into a queue, and the data source can take them back with dequeueCell instead of
 * building new ones. A touch that ends without wandering is turned into a row by rowAt and
 * reported to the delegate.
 */
#include "engine/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/TableViewCell.h"
#include "engine/Touch.h"

namespace engine {

namespace {

// A finger never stays quite still; a tap may wander this far.
constexpr float kTapSlop = 10;

}  // namespace

TableView* TableView::create(TableViewDataSource* dataSource, const Size& size)
{
    auto* table = new TableView();
    return adoptOrDelete(table, table->initWithDataSource(dataSource, size));
}

bool TableView::initWithDataSource(TableViewDataSource* dataSource, const Size& size)
{
    if (!ScrollView::initWithViewSize(size, nullptr)) {
        return false;
    }
    m_dataSource = dataSource;
    setDirection(Direction::Vertical);
    return true;
}

TableView::~TableView()
{
    for (TableViewCell* cell : m_queue) {
        cell->release();
    }
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(TableViewFillOrder order)
{
    if (order == m_fillOrder) {
        return;
    }
    m_fillOrder = order;
    if (m_loaded) {
        reloadData();
    }
}

void TableView::onEnter()
{
    ScrollView::onEnter();
    if (!m_loaded) {
        reloadData();
    }
}

float TableView::contentHeight() const
{
    // At least the window's height, so a short top-down list still hangs from the top: 2 rows of
    // 50 in a window of 200 give 200, and row 0 gets its bottom at 150.
    return std::max(m_rowCount * m_cellSize.height, getViewSize().height);
}

float TableView::rowBottom(unsigned int idx) const
{
    if (m_fillOrder == TableViewFillOrder::TopDown) {
        return contentHeight() - (idx + 1) * m_cellSize.height;
    }
    return idx * m_cellSize.height;
}

int TableView::rowAt(float y) const
{
    if (m_cellSize.height <= 0) {
        return -1;
    }
    // With 10 rows of 50, top-down, y = 420 lies 80 from the start, and 80 / 50 is cut to row 1.
    // The spare room of a short list gives -1.
    const float fromStart = m_fillOrder == TableViewFillOrder::TopDown ? contentHeight() - y : y;
    if (fromStart < 0) {
        return -1;
    }
    const auto idx = static_cast<unsigned int>(fromStart / m_cellSize.height);
    return idx < m_rowCount ? static_cast<int>(idx) : -1;
}

Vec2 TableView::startOffset() const
{
    if (m_fillOrder == TableViewFillOrder::TopDown) {
        return Vec2(0, getViewSize().height - contentHeight());
    }
    return Vec2(0, 0);
}

void TableView::reloadData()
{
    m_loaded = true;
    // The old cells reach the queue before the new layout, so the data source can hand them out
    // again.
    for (auto& [idx, cell] : m_shown) {
        queueCell(cell);
    }
    m_shown.clear();
    m_rowCount = m_dataSource ? m_dataSource->numberOfCellsInTableView(this) : 0;
    m_cellSize = m_dataSource ? m_dataSource->cellSizeForTable(this) : Size();
    if (m_cellSize.height <= 0) {
        m_rowCount = 0;  // rows of no height cannot be shown
    }
    ScrollView::setContentSize(Size(std::max(m_cellSize.width, getViewSize().width), contentHeight()));
    stopAnimatedScroll();
    getContainer()->setPosition(startOffset());
    layoutShownCells();
}

void TableView::queueCell(TableViewCell* cell)
{
    // The retain has to come before removeFromParent: m_shown holds no reference, so leaving the
    // container could otherwise destroy the cell.
    cell->retain();
    cell->reset();
    cell->removeFromParent();
    m_queue.push_back(cell);
}

TableViewCell* TableView::dequeueCell()
{
    if (m_queue.empty()) {
        return nullptr;
    }
    TableViewCell* cell = m_queue.back();
    m_queue.pop_back();
    // The queue's reference passes to the autorelease pool, so the caller must retain the cell or
    // add it to a parent to keep it.
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(unsigned int idx) const
{
    auto it = m_shown.find(idx);
    return it == m_shown.end() ? nullptr : it->second;
}

void TableView::contentOffsetChanged()
{
    if (m_loaded) {
        layoutShownCells();
    }
    ScrollView::contentOffsetChanged();
}

void TableView::layoutShownCells()
{
    if (m_rowCount == 0) {
        return;
    }
    // The part of the container the window shows, in the container's coordinates.
    const float bottom = -getContentOffset().y;
    const float top = bottom + getViewSize().height;
    const float h = m_cellSize.height;
    const float fromStartLo = m_fillOrder == TableViewFillOrder::TopDown ? contentHeight() - top : bottom;
    const float fromStartHi = m_fillOrder == TableViewFillOrder::TopDown ? contentHeight() - bottom : top;
    // With 10 rows of 50 and a window of 200 scrolled 30 from the start, the window spans 30 to
    // 230: floor(0.6) = 0 and ceil(4.6) - 1 = 4. The ceil - 1 leaves out a row that merely touches
    // the edge: for 0 to 200 the last row is 3.
    const long first = std::max(0L, static_cast<long>(std::floor(fromStartLo / h)));
    const long last = std::min(static_cast<long>(m_rowCount) - 1, static_cast<long>(std::ceil(fromStartHi / h)) - 1);

    // Rows that left are queued before new ones are asked for, so their cells can be reused within
    // the same step.
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (static_cast<long>(it->first) < first || static_cast<long>(it->first) > last) {
            queueCell(it->second);
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
    for (long i = first; i <= last; ++i) {
        const auto idx = static_cast<unsigned int>(i);
        if (m_shown.count(idx)) {
            continue;
        }
        TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
        // A null cell leaves the row blank; nothing is recorded, so the next layout asks for it
        // again.
        if (!cell) {
            continue;
        }
        cell->setIdx(static_cast<int>(idx));
        cell->setPosition(0, rowBottom(idx));
        if (cell->getParent() != getContainer()) {
            cell->removeFromParent();
            getContainer()->addChild(cell);
        }
        m_shown[idx] = cell;
    }
}

void TableView::scrollToRow(unsigned int idx)
{
    // Brings the row's top edge to the window's top as far as the scroll limits allow. With 10
    // rows of 50, top-down, in a window of 200, row 5 has its top at 250, so wanted is -50.
    const float rowTop = rowBottom(idx) + m_cellSize.height;
    const float wanted = getViewSize().height - rowTop;
    const float lo = minContainerOffset().y, hi = maxContainerOffset().y;
    setContentOffset(Vec2(0, std::max(lo, std::min(hi, wanted))));
}

bool TableView::onTouchBegan(Touch* touch)
{
    if (!ScrollView::onTouchBegan(touch)) {
        return false;
    }
    m_touchMoved = false;
    m_touchStart = touch->getLocation();
    return true;
}

void TableView::onTouchMoved(Touch* touch)
{
    const Vec2 d = touch->getLocation() - m_touchStart;
    // Stays set once passed, so a finger that wanders off and comes back makes no tap.
    if (std::hypot(d.x, d.y) > kTapSlop) {
        m_touchMoved = true;
    }
    ScrollView::onTouchMoved(touch);
}

void TableView::onTouchEnded(Touch* touch)
{
    ScrollView::onTouchEnded(touch);
    if (m_touchMoved || !m_tableDelegate) {
        return;
    }
    const Vec2 p = getContainer()->convertTouchToNodeSpace(touch);
    const int row = rowAt(p.y);
    TableViewCell* cell = row < 0 ? nullptr : cellAtIndex(static_cast<unsigned int>(row));
    if (cell) {
        m_tableDelegate->tableCellTouched(this, cell);
    }
}

void TableView::onTouchCancelled(Touch* touch)
{
    m_touchMoved = true;
    ScrollView::onTouchCancelled(touch);
}

}  // namespace engine
