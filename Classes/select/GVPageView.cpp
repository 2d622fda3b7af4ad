/*
 * Turns finger movement into page changes over a ScrollView whose own touch handling is off. Page
 * i lies at x = i * width in the container, so m_dragOffset is 0 on the first page and grows more
 * negative further along. A touch going down records its start, each move adds its step to the
 * offset, and lifting weighs the net travel and picks a slide. The slides all go through slideTo,
 * and those that change the page then notify the target.
 */
#include "select/GVPageView.h"

#include <cmath>
#include <cstdlib>

#include "engine/Touch.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {

// The row may be pulled this many pages past either end while dragging.
constexpr float kDragOverrun = 0.24f;
// Net travel, in pages, that turns the page.
constexpr float kTurnRate = 0.08f;
constexpr float kSlideSeconds = 0.36f;

}  // namespace

GVPageView* GVPageView::create(const Size& pageSize)
{
    auto* view = new GVPageView();
    return engine::adoptOrDelete(view, view->initWithPageSize(pageSize));
}

bool GVPageView::initWithPageSize(const Size& pageSize)
{
    if (!Layer::init())
        return false;
    m_pageSize = pageSize;
    setTakesTouches(true);
    setTouchMode(TouchMode::MultiTouch);
    setTouchPriority(0);

    auto* back = ColorLayer::create(Rgba(30, 30, 30, 0), pageSize.width, pageSize.height);
    back->setPosition(0, -pageSize.height / 2);
    addChild(back);

    m_scrollView = ScrollView::create(pageSize, Node::create());
    // Only this view may move the row; otherwise the same finger would drive it twice.
    m_scrollView->setTakesTouches(false);
    m_scrollView->setDirection(ScrollView::Direction::Horizontal);
    // Pages are page-sized and draw inside themselves: those out of the window are skipped.
    m_scrollView->getContainer()->setSkipsChildrenOutsideClip(true);
    m_scrollView->setPosition(0, -pageSize.height / 2);
    addChild(m_scrollView);
    return true;
}

void GVPageView::addPage(Node* page)
{
    // The count before the increment is the new page's index: with width 640 the third page goes
    // to x = 1280 and the content becomes 1920 wide.
    page->setPosition(m_pageSize.width * m_pageCount, 0);
    m_scrollView->getContainer()->addChild(page);
    ++m_pageCount;
    m_scrollView->resizeContent(Size(m_pageSize.width * m_pageCount, m_pageSize.height));
}

void GVPageView::setPageCount(int count)
{
    m_pageCount = count > 0 ? count : 0;
    m_scrollView->setSize(Size(m_pageSize.width * m_pageCount, m_pageSize.height));
}

void GVPageView::placePage(int index, Node* page)
{
    // The range comes from m_pageCount, so setPageCount has to run before pages are placed.
    if (!page || index < 0 || index >= m_pageCount)
        return;
    page->setPosition(m_pageSize.width * index, 0);
    m_scrollView->getContainer()->addChild(page, index);
}

void GVPageView::setSelectedPage(int page)
{
    // Jumps without a slide and without telling the target. An index out of range changes nothing.
    if (page < 0 || page >= m_pageCount)
        return;
    m_currentPage = page;
    // Kept equal to the shown offset so that the next drag starts from here: page 2 at width 640
    // gives -1280.
    m_dragOffset = -m_pageSize.width * page;
    m_scrollView->setScrollOffset(Vec2(m_dragOffset, 0));
}

void GVPageView::setTarget(Node* target, GVPageViewCallback callback)
{
    m_target = target;
    m_callback = std::move(callback);
}

void GVPageView::onEnterStage()
{
    Layer::onEnterStage();
    // Set after the base class has entered and cleared before it leaves, so touches count only
    // while the view is fully on stage.
    m_active = true;
}

void GVPageView::onExitStage()
{
    m_active = false;
    Layer::onExitStage();
}

void GVPageView::onTouchesDown(const std::vector<Touch*>& touches)
{
    if (!m_active || touches.empty())
        return;
    Touch* touch = touches.front();
    Vec2 loc = touch->getWindowLocation();
    Vec2 scene = touch->getLocation();
    log(" ==== cc touches begai :%.2f,%.2f==== ", loc.x, loc.y);
    log(" loc :%.2f,%.2f  ", scene.x, scene.y);
    // Both points start equal, so the first move adds only its own step. Only the first touch of
    // the list is followed.
    m_touchStart = m_lastTouch = loc;
    // Catch a slide in flight: the finger takes the row from where it is now. At rest
    // the drag offset is left alone, so after a cancelled drag past an end the row
    // waits until the finger brings the offset back in range.
    if (m_scrollView->isScrolling()) {
        Vec2 now = m_scrollView->getScrollOffset();
        m_scrollView->setScrollOffset(now);
        // slideTo has already put the slide's goal into m_dragOffset. Without this line the next
        // move would jump the row to that goal.
        m_dragOffset = now.x;
    }
}

void GVPageView::onTouchesMove(const std::vector<Touch*>& touches)
{
    if (!m_active || touches.empty())
        return;
    Vec2 loc = touches.front()->getWindowLocation();
    m_dragOffset += loc.x - m_lastTouch.x;
    log(" ==== cc touches moved :%.2f,%.2f offset_x:%.2f==== ", loc.x, loc.y, m_dragOffset);
    const float w = m_pageSize.width;
    // Past the limit the row stands still while m_dragOffset keeps following the finger, so it
    // moves again only once the finger has come back. At width 640 the first page can be pulled
    // 153.6 to the right.
    if (m_dragOffset >= -(m_pageCount + kDragOverrun) * w && m_dragOffset <= kDragOverrun * w) {
        m_scrollView->setScrollOffset(Vec2(m_dragOffset, 0));
    }
    m_lastTouch = loc;
}

void GVPageView::onTouchesUp(const std::vector<Touch*>& touches)
{
    if (!m_active || touches.empty())
        return;
    Vec2 loc = touches.front()->getWindowLocation();
    float step = loc.x - m_lastTouch.x;
    m_dragOffset += step;
    float totalDrag = loc.x - m_touchStart.x;
    // Travel is cut to whole units first. At width 640, 51.9 counts as 51, a rate just under 0.08
    // that stays on the page; 52 gives 0.08125 and turns it.
    float moveRate = std::fabs(std::trunc(totalDrag)) / m_pageSize.width;
    log("move rate:%.2f  all_offset:%.2f", moveRate, totalDrag);
    log(" ==== c ended :%.2f,%.2f, offset:%.2f cur:%d tp:%d==== ", loc.x, loc.y, step, m_currentPage, m_pageCount);
    log("content offset:%.2f", m_scrollView->getScrollOffset().x);

    // Dragging left leads to the next page and right to the previous one. A long drag at either
    // end fails the page test and falls through to slideToCurPage, which brings the row back.
    if (moveRate > kTurnRate && totalDrag < 0 && m_currentPage + 1 < m_pageCount) {
        slideToNextPage();
    } else if (moveRate > kTurnRate && totalDrag > 0 && m_currentPage > 0) {
        slideToPrePage();
    } else {
        slideToCurPage();
    }
}

void GVPageView::onTouchesCancel(const std::vector<Touch*>&)
{
    // The content stays where the finger left it until the next touch ends.
}

// The page is not checked here or in the prev and next methods; onTouchesUp checks before calling,
// and any other caller must too. m_currentPage changes before the movement ends, so the callback
// already reads the new page.
void GVPageView::slideTo(int page)
{
    m_currentPage = page;
    m_dragOffset = -m_pageSize.width * m_currentPage;
    m_scrollView->scrollTo(Vec2(m_dragOffset, 0), kSlideSeconds);
}

void GVPageView::slideToPrePage()
{
    slideTo(m_currentPage - 1);
    log("sp xxxx content offset:%.2f xxxx", m_dragOffset);
    notifyTarget();
}

void GVPageView::slideToNextPage()
{
    slideTo(m_currentPage + 1);
    log("sn xxxx content offset:%.2f xxxx", m_dragOffset);
    notifyTarget();
}

void GVPageView::slideToCurPage()
{
    // The page stays the same, so the target is not told.
    slideTo(m_currentPage);
    log("sc xxxx content offset:%.2f xxxx", m_dragOffset);
}

void GVPageView::notifyTarget()
{
    // The target is only tested for null; the callback receives the view, not the target.
    if (m_target && m_callback)
        m_callback(this);
}
