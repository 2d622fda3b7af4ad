/*
 * Hands touch input to the shared Director's TouchRouter, with ids and positions unchanged.
 * handleTouchEvent picks one of the four functions by the event's type, and they look the router
 * up on each call, so no touch state is kept here.
 */
#include "engine/View.h"

#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/TouchRouter.h"

namespace engine {

void View::handleTouchBegan(int id, float x, float y)
{
    Director::shared()->getTouchRouter()->handleTouchBegan(id, x, y);
}

void View::handleTouchMoved(int id, float x, float y)
{
    Director::shared()->getTouchRouter()->handleTouchMoved(id, x, y);
}

void View::handleTouchEnded(int id, float x, float y)
{
    Director::shared()->getTouchRouter()->handleTouchEnded(id, x, y);
}

void View::handleTouchCancelled(int id, float x, float y)
{
    Director::shared()->getTouchRouter()->handleTouchCancelled(id, x, y);
}

// True means that the event was a touch event, even if the router ignores it, as with a move for
// an unknown id. Other types give false.
bool View::handleTouchEvent(const InputEvent& event)
{
    switch (event.type) {
        case InputEventType::TouchBegan:
            handleTouchBegan(event.id, event.x, event.y);
            return true;
        case InputEventType::TouchMoved:
            handleTouchMoved(event.id, event.x, event.y);
            return true;
        case InputEventType::TouchEnded:
            handleTouchEnded(event.id, event.x, event.y);
            return true;
        case InputEventType::TouchCancelled:
            handleTouchCancelled(event.id, event.x, event.y);
            return true;
        default:
            return false;
    }
}

}  // namespace engine
