#pragma once
// A clipping window (the view size) over a content node (the container). The scroll
// offset is the container's position inside the window: (0, 0) shows its lower-left
// corner at the window's lower-left corner; (-w, 0) shows what lies w points to the
// right of it. Children are drawn clipped to the window in window pixels.
//
// The view can drag its content itself (setTakesTouches(true), the default): it then
// claims single touches that begin inside the window, moves the content along the
// allowed direction and keeps it within the content's bounds. Owners that do their
// own dragging (a paged view) switch that off and set the offset themselves.
//
// scrollTo moves the offset linearly over a time; setting the offset directly while such
// a move runs stops the move, so the last call wins.
#include "engine/Layer.h"

namespace engine {

class ScrollView;

// Told when the content moved (by a drag, a timed move or setScrollOffset).
class ScrollListener {
public:
    virtual ~ScrollListener() = default;
    virtual void onScrolled(ScrollView* view) { (void)view; }
};

class ScrollView : public Layer {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // container null: an empty node is made.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    Node* getContainer() const { return m_container; }

    // Sets the size of the content, that is the container's size; the view's own size
    // stays the view size.
    void resizeContent(const Size& size);

    void setDirection(Direction direction) { m_direction = direction; }

    // The view's own dragging (on by default). Off: the view takes no touches at all.
    void setTakesTouches(bool takes) { Layer::setTakesTouches(takes); }

    // animated: a short linear move (0.15 s); otherwise at once.
    void setScrollOffset(const Vec2& offset, bool animated = false);
    void scrollTo(const Vec2& offset, float seconds);
    Vec2 getScrollOffset() const;
    // A timed move is under way.
    bool isScrolling() const { return m_scrolling; }
    // Stops a timed move where it is.
    void stopScrolling();

    // Not retained.
    void setListener(ScrollListener* listener) { m_listener = listener; }

    // Lowest and highest offsets that keep the content covering the window.
    Vec2 minScrollOffset() const;
    Vec2 maxScrollOffset() const;

    bool onTouchDown(Touch* touch) override;
    void onTouchMove(Touch* touch) override;
    void onTouchUp(Touch* touch) override;
    void onTouchCancel(Touch* touch) override;

    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;

protected:
    using Layer::init;
    bool init(const Size& viewSize, Node* container);
    // Every change of the offset ends here; subclasses lay out what came into view.
    virtual void scrollOffsetChanged();

private:
    void moveContainer(const Vec2& offset);
    void stepAnimation(float dt);
    Rect windowRectInPixels(const AffineTransform& toWorld) const;

    Size m_viewSize;
    Node* m_container = nullptr;  // child; holds the content
    ScrollListener* m_listener = nullptr;
    Direction m_direction = Direction::Both;
    bool m_dragging = false;  // a touch of ours is moving the content
    Vec2 m_lastTouch;         // node-space point of the previous drag event
    // Timed move: from m_animFrom to m_animTo over m_animDuration seconds.
    bool m_scrolling = false;
    Vec2 m_animFrom, m_animTo;
    float m_animDuration = 0, m_animElapsed = 0;
};

}  // namespace engine
