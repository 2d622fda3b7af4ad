/*
 * Shows a long column of rows with cells only for the rows in view. reload asks the data source
 * for the row count and cell size and puts the view at the start; a scroll change then runs
 * layoutShownCells, which turns the offset into a range of rows, moves cells outside it to
 * m_spareCells and asks for the missing ones. The data source can take a spare cell back instead
 * of making a new one. Touches go to ScrollView first, and one that hardly moved is reported as a
 * tap on its row.
 */
#include "engine/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/ListCell.h"
#include "engine/Touch.h"

namespace engine {

namespace {

// A finger never stays quite still; a tap may wander this far.
constexpr float kTapSlop = 10;

}  // namespace

ListView* ListView::create(ListDataSource* dataSource, const Size& size)
{
    auto* list = new ListView();
    return adoptOrDelete(list, list->init(dataSource, size));
}

bool ListView::init(ListDataSource* dataSource, const Size& size)
{
    if (!ScrollView::init(size, nullptr)) {
        return false;
    }
    m_dataSource = dataSource;
    setDirection(Direction::Vertical);
    return true;
}

ListView::~ListView()
{
    for (ListCell* cell : m_spareCells) {
        cell->release();
    }
}

void ListView::setListener(ListListener* listener)
{
    m_listener = listener;
    ScrollView::setListener(listener);
}

void ListView::setFillOrder(ListFillOrder order)
{
    if (order == m_fillOrder) {
        return;
    }
    m_fillOrder = order;
    if (m_loaded) {
        reload();
    }
}

void ListView::onEnterStage()
{
    ScrollView::onEnterStage();
    if (!m_loaded) {
        reload();
    }
}

float ListView::contentHeight() const
{
    // Never less than the view, so that a few top-down rows sit at its top: 3 rows of 40 in a view
    // of 200 give 200, and row 0 has its bottom at 160.
    return std::max(m_rowCount * m_cellSize.height, getViewSize().height);
}

float ListView::rowBottom(unsigned int row) const
{
    if (m_fillOrder == ListFillOrder::TopDown) {
        return contentHeight() - (row + 1) * m_cellSize.height;
    }
    return row * m_cellSize.height;
}

int ListView::rowAt(float y) const
{
    if (m_cellSize.height <= 0) {
        return -1;
    }
    const float fromStart = m_fillOrder == ListFillOrder::TopDown ? contentHeight() - y : y;
    if (fromStart < 0) {
        return -1;
    }
    const auto row = static_cast<unsigned int>(fromStart / m_cellSize.height);
    // A short list leaves room past its last row; a point there gives -1.
    return row < m_rowCount ? static_cast<int>(row) : -1;
}

Vec2 ListView::startOffset() const
{
    if (m_fillOrder == ListFillOrder::TopDown) {
        // Ten rows of 50 in a view of 200 give -300, which shows the container from 300 to 500,
        // where row 0 is.
        return Vec2(0, getViewSize().height - contentHeight());
    }
    return Vec2(0, 0);
}

void ListView::reload()
{
    m_loaded = true;
    for (auto& [row, cell] : m_shown) {
        keepAsSpare(cell);
    }
    m_shown.clear();
    m_rowCount = m_dataSource ? m_dataSource->rowCountOfList(this) : 0;
    m_cellSize = m_dataSource ? m_dataSource->cellSizeForList(this) : Size();
    if (m_cellSize.height <= 0) {
        m_rowCount = 0;  // rows of no height cannot be shown
    }
    resizeContent(Size(std::max(m_cellSize.width, getViewSize().width), contentHeight()));
    stopScrolling();
    getContainer()->setPosition(startOffset());
    layoutShownCells();
}

void ListView::keepAsSpare(ListCell* cell)
{
    // The spare list's own reference, taken before the container lets go of the cell.
    // takeSpareCell or the destructor gives it up.
    cell->retain();
    cell->reset();
    cell->removeFromParent();
    m_spareCells.push_back(cell);
}

ListCell* ListView::takeSpareCell()
{
    if (m_spareCells.empty()) {
        return nullptr;
    }
    ListCell* cell = m_spareCells.back();
    m_spareCells.pop_back();
    // Given up later rather than now, so the caller has time to add the cell to a parent.
    cell->releaseLater();
    return cell;
}

ListCell* ListView::getShownCell(unsigned int row) const
{
    auto it = m_shown.find(row);
    return it == m_shown.end() ? nullptr : it->second;
}

void ListView::scrollOffsetChanged()
{
    if (m_loaded) {
        layoutShownCells();
    }
    ScrollView::scrollOffsetChanged();
}

void ListView::layoutShownCells()
{
    if (m_rowCount == 0) {
        return;
    }
    // The part of the container the window shows, in the container's coordinates.
    const float bottom = -getScrollOffset().y;
    const float top = bottom + getViewSize().height;
    const float h = m_cellSize.height;
    const float fromStartLo = m_fillOrder == ListFillOrder::TopDown ? contentHeight() - top : bottom;
    const float fromStartHi = m_fillOrder == ListFillOrder::TopDown ? contentHeight() - bottom : top;
    // Ten rows of 50, top-down, in a view of 200 at offset -270: the window covers 30 to 230 from
    // the start, so rows 0 to 4. Taking 1 from the ceil keeps out a row that only touches the
    // edge: an end of 200 gives row 3 as the last.
    const long first = std::max(0L, static_cast<long>(std::floor(fromStartLo / h)));
    const long last = std::min(static_cast<long>(m_rowCount) - 1, static_cast<long>(std::ceil(fromStartHi / h)) - 1);

    // Runs before the loop that adds cells, so that rows leaving the window can supply those
    // entering it.
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (static_cast<long>(it->first) < first || static_cast<long>(it->first) > last) {
            keepAsSpare(it->second);
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
    for (long i = first; i <= last; ++i) {
        const auto row = static_cast<unsigned int>(i);
        if (m_shown.count(row)) {
            continue;
        }
        ListCell* cell = m_dataSource->cellForRow(this, row);
        // A row without a cell stays out of m_shown and is asked for again at the next layout.
        if (!cell) {
            continue;
        }
        cell->setRow(static_cast<int>(row));
        cell->setPosition(0, rowBottom(row));
        if (cell->getParent() != getContainer()) {
            cell->removeFromParent();
            getContainer()->addChild(cell);
        }
        m_shown[row] = cell;
    }
}

bool ListView::onTouchDown(Touch* touch)
{
    if (!ScrollView::onTouchDown(touch)) {
        return false;
    }
    m_touchMoved = false;
    m_touchStart = touch->getLocation();
    return true;
}

void ListView::onTouchMove(Touch* touch)
{
    const Vec2 d = touch->getLocation() - m_touchStart;
    // Once set, this lasts until the next touch down: a finger that wanders off and returns is no
    // tap.
    if (std::hypot(d.x, d.y) > kTapSlop) {
        m_touchMoved = true;
    }
    ScrollView::onTouchMove(touch);
}

void ListView::onTouchUp(Touch* touch)
{
    ScrollView::onTouchUp(touch);
    if (m_touchMoved || !m_listener) {
        return;
    }
    const Vec2 p = getContainer()->touchToLocal(touch);
    const int row = rowAt(p.y);
    ListCell* cell = row < 0 ? nullptr : getShownCell(static_cast<unsigned int>(row));
    if (cell) {
        m_listener->onCellTouched(this, cell);
    }
}

void ListView::onTouchCancel(Touch* touch)
{
    m_touchMoved = true;
    ScrollView::onTouchCancel(touch);
}

}  // namespace engine
