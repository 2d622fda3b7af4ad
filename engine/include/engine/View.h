#pragma once
// The drawing surface as the theatre sees it: its size in pixels, and the entry point
// for the host's touches (window pixels, y down), which go to the theatre's touch
// router. The host owns the view and hands it to Theatre::setView.
#include "engine/Types.h"

namespace engine {

struct InputEvent;

class View {
public:
    View() = default;
    explicit View(const Size& surfaceSize) : m_surfaceSize(surfaceSize) {}
    virtual ~View() = default;

    void setSurfaceSize(float width, float height) { m_surfaceSize = Size(width, height); }
    const Size& getSurfaceSize() const { return m_surfaceSize; }

    void handleTouchDown(int id, float x, float y);
    void handleTouchMove(int id, float x, float y);
    void handleTouchUp(int id, float x, float y);
    void handleTouchCancel(int id, float x, float y);
    // Hands a touch event of the backend to the matching handler above; false (and
    // nothing done) for any other kind of event, which the host handles itself.
    bool handleTouchEvent(const InputEvent& event);

private:
    Size m_surfaceSize;
};

}  // namespace engine
