/*
 * Shows part of a larger container through a clipped window and scrolls by moving that container,
 * whose position is the scroll offset. Drags, jumps and timed scrolls all end in moveContainer(),
 * which tells the listener. Drags are kept within the minimum and maximum offsets; offsets set by
 * code are used as given.
 */
#include "engine/ScrollView.h"

#include <algorithm>

#include "engine/RenderBackend.h"
#include "engine/Touch.h"

namespace engine {

namespace {

const char* const kAnimationKey = "ScrollView.animation";
constexpr float kAnimatedSeconds = 0.15f;

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container)
{
    auto* view = new ScrollView();
    return adoptOrDelete(view, view->init(viewSize, container));
}

bool ScrollView::init(const Size& viewSize, Node* container)
{
    if (!Layer::init())
        return false;
    m_container = container ? container : Node::create();
    m_container->setPositionAtCorner(true);
    m_container->setPosition(0, 0);
    addChild(m_container);
    setViewSize(viewSize);
    setTouchMode(TouchMode::SingleTouch);
    setTakesTouches(true);
    return true;
}

void ScrollView::setViewSize(const Size& size)
{
    m_viewSize = size;
    // The layer's size follows the view size, not the content's; resizeContent() changes the
    // container alone.
    Layer::setSize(size);
}

void ScrollView::resizeContent(const Size& size)
{
    m_container->setSize(size);
}

Vec2 ScrollView::getScrollOffset() const
{
    return m_container->getPosition();
}

void ScrollView::setScrollOffset(const Vec2& offset, bool animated)
{
    if (animated) {
        scrollTo(offset, kAnimatedSeconds);
        return;
    }
    // A running animation would otherwise overwrite this offset at its next step.
    stopScrolling();
    moveContainer(offset);
}

void ScrollView::moveContainer(const Vec2& offset)
{
    // The listener hears only of real changes, so dragging against an edge stays silent.
    if (m_container->getPosition() == offset) {
        return;
    }
    m_container->setPosition(offset);
    scrollOffsetChanged();
}

void ScrollView::scrollOffsetChanged()
{
    if (m_listener) {
        m_listener->onScrolled(this);
    }
}

void ScrollView::scrollTo(const Vec2& offset, float seconds)
{
    // A zero duration must not reach stepAnimation(), which divides by it.
    if (seconds <= 0) {
        setScrollOffset(offset);
        return;
    }
    m_animFrom = getScrollOffset();
    m_animTo = offset;
    m_animDuration = seconds;
    m_animElapsed = 0;
    m_scrolling = true;
    startTimer([this](float dt) { stepAnimation(dt); }, kAnimationKey);
}

void ScrollView::stopScrolling()
{
    if (!m_scrolling)
        return;
    m_scrolling = false;
    stopTimer(kAnimationKey);
}

void ScrollView::stepAnimation(float dt)
{
    m_animElapsed += dt;
    // Capped so that a late step does not overshoot: over 0.15 s, steps of 0.1 give about 0.67 and
    // then 1.
    float t = std::min(1.0f, m_animElapsed / m_animDuration);
    // Uses moveContainer() because setScrollOffset() would stop the animation that is running.
    moveContainer(m_animFrom + (m_animTo - m_animFrom) * t);
    if (t >= 1.0f)
        stopScrolling();
}

Vec2 ScrollView::minScrollOffset() const
{
    const Size& content = m_container->getSize();
    // Offsets run from this value up to 0. A view 300 wide over content 500 wide at scale 2 gives
    // -700; content smaller than the view gives 0 and cannot be dragged.
    return Vec2(std::min(0.0f, m_viewSize.width - content.width * m_container->getScaleX()),
                std::min(0.0f, m_viewSize.height - content.height * m_container->getScaleY()));
}

Vec2 ScrollView::maxScrollOffset() const
{
    return Vec2(0, 0);
}

bool ScrollView::onTouchDown(Touch* touch)
{
    if (!isVisible() || m_dragging)
        return false;
    for (Node* n = getParent(); n; n = n->getParent()) {
        if (!n->isVisible())
            return false;
    }
    Vec2 p = touchToLocal(touch);
    if (!Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(p))
        return false;
    // Touching the view halts a timed scroll where it is, so the drag starts from the offset on
    // screen.
    stopScrolling();
    m_dragging = true;
    m_lastTouch = p;
    return true;
}

void ScrollView::onTouchMove(Touch* touch)
{
    if (!m_dragging)
        return;
    // Measured in the view's own space, which does not move with the container, so scrolling does
    // not disturb the next delta.
    Vec2 p = touchToLocal(touch);
    Vec2 delta = p - m_lastTouch;
    m_lastTouch = p;
    if (m_direction == Direction::Horizontal)
        delta.y = 0;
    if (m_direction == Direction::Vertical)
        delta.x = 0;
    Vec2 lo = minScrollOffset(), hi = maxScrollOffset();
    Vec2 next = getScrollOffset() + delta;
    // Only the offset is limited, not m_lastTouch, so content held at an edge moves as soon as the
    // finger turns back.
    next.x = std::max(lo.x, std::min(hi.x, next.x));
    next.y = std::max(lo.y, std::min(hi.y, next.y));
    moveContainer(next);
}

void ScrollView::onTouchUp(Touch*)
{
    m_dragging = false;
}

void ScrollView::onTouchCancel(Touch*)
{
    m_dragging = false;
}

Rect ScrollView::windowRectInPixels(const AffineTransform& toWorld) const
{
    return toWorld.apply(Rect(0, 0, m_viewSize.width, m_viewSize.height));
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity)
{
    if (!isVisible())
        return;
    // The clip surrounds the drawing of the children and must be popped on every path after this;
    // the return for a hidden view comes before it.
    renderer->pushClip(windowRectInPixels(parentToWorld.concat(getLocalToParent())));
    Layer::visit(renderer, parentToWorld, parentOpacity);
    renderer->popClip();
}

}  // namespace engine
