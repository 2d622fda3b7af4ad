/*
 * Forwards touch events from the view to the shared Theatre's TouchRouter, unchanged. A caller can
 * use the four handlers directly or pass an InputEvent to handleTouchEvent(), which picks the
 * handler by type.
 */
#include "engine/View.h"

#include "engine/Backend.h"
#include "engine/Theatre.h"
#include "engine/TouchRouter.h"

namespace engine {

void View::handleTouchDown(int id, float x, float y)
{
    Theatre::shared()->getTouchRouter()->handleTouchDown(id, x, y);
}

void View::handleTouchMove(int id, float x, float y)
{
    Theatre::shared()->getTouchRouter()->handleTouchMove(id, x, y);
}

void View::handleTouchUp(int id, float x, float y)
{
    Theatre::shared()->getTouchRouter()->handleTouchUp(id, x, y);
}

void View::handleTouchCancel(int id, float x, float y)
{
    Theatre::shared()->getTouchRouter()->handleTouchCancel(id, x, y);
}

// The result tells only whether the event was a touch event, not whether a handler wanted it; for
// other types it is false and nothing is called.
bool View::handleTouchEvent(const InputEvent& event)
{
    switch (event.type) {
        case InputEventType::TouchDown:
            handleTouchDown(event.id, event.x, event.y);
            return true;
        case InputEventType::TouchMove:
            handleTouchMove(event.id, event.x, event.y);
            return true;
        case InputEventType::TouchUp:
            handleTouchUp(event.id, event.x, event.y);
            return true;
        case InputEventType::TouchCancel:
            handleTouchCancel(event.id, event.x, event.y);
            return true;
        default:
            return false;
    }
}

}  // namespace engine
