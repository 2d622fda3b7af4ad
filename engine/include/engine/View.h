#pragma once
// The drawing surface as the director sees it: its size in pixels, and the entry point
// for the host's touches (window pixels, y down), which go to the director's touch
// dispatcher. The host owns the view and hands it to Director::setView.
#include "engine/Types.h"

namespace engine {

struct InputEvent;

class View {
public:
    View() = default;
    explicit View(const Size& frameSize) : m_frameSize(frameSize) {}
    virtual ~View() = default;

    void setFrameSize(float width, float height) { m_frameSize = Size(width, height); }
    const Size& getFrameSize() const { return m_frameSize; }

    void handleTouchBegan(int id, float x, float y);
    void handleTouchMoved(int id, float x, float y);
    void handleTouchEnded(int id, float x, float y);
    void handleTouchCancelled(int id, float x, float y);
    // Hands a touch event of the backend to the matching handler above; false (and
    // nothing done) for any other kind of event, which the host handles itself.
    bool handleTouchEvent(const InputEvent& event);

private:
    Size m_frameSize;
};

}  // namespace engine
