#pragma once
// Routes touches to handlers.
//
// Single-touch handlers are asked first, in ascending priority; among equal priorities
// the most recently added is asked first. A handler claims a touch by returning true
// from onTouchDown and then receives that touch's moves and its end (or cancel). A
// handler that keeps the touches it claims hides each of them from every handler after
// it, single-touch and multi-touch. Multi-touch handlers, in ascending priority (equal:
// earlier added first), then get each phase's remaining touches as a set. Menus sit at
// kMenuTouchPriority, so they are served before handlers at 0.
//
// Handlers may be added or removed while a touch is routed: the event in flight goes to
// the handlers present when it started, minus those removed meanwhile; a removed
// handler loses its claims. Events are dropped while routing is switched off (the
// theatre does so during scene transitions).
//
// Cost: adding is logarithmic and removing constant in the number of handlers, so a
// page of thousands of buttons comes and goes in linear time.
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Touch;

constexpr int kMenuTouchPriority = -128;

// Common base so one removeHandler serves both kinds.
class TouchHandler {
public:
    virtual ~TouchHandler() = default;
};

class MultiTouchHandler : public virtual TouchHandler {
public:
    virtual void onTouchesDown(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void onTouchesMove(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void onTouchesUp(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void onTouchesCancel(const std::vector<Touch*>& touches) { (void)touches; }
};

class SingleTouchHandler : public virtual TouchHandler {
public:
    // true claims the touch.
    virtual bool onTouchDown(Touch* touch)
    {
        (void)touch;
        return false;
    }
    virtual void onTouchMove(Touch* touch) { (void)touch; }
    virtual void onTouchUp(Touch* touch) { (void)touch; }
    virtual void onTouchCancel(Touch* touch) { (void)touch; }
};

class TouchRouter {
public:
    TouchRouter();
    ~TouchRouter();

    // Adding a handler that is already registered (as that kind) changes nothing.
    void addMultiTouchHandler(MultiTouchHandler* handler, int priority);
    void addSingleTouchHandler(SingleTouchHandler* handler, int priority, bool keeps);
    void removeHandler(TouchHandler* handler);
    void removeAllHandlers();
    void setPriority(int priority, TouchHandler* handler);
    bool isRegistered(const TouchHandler* handler) const;
    std::size_t singleTouchHandlerCount() const;
    std::size_t multiTouchHandlerCount() const;

    void setRoutesTouches(bool on) { m_routesTouches = on; }
    bool routesTouches() const { return m_routesTouches; }

    // Window pixels, y down (the host's and the tests' entry). The height used to turn
    // y up is the theatre's surface height.
    void handleTouchDown(int id, float x, float y);
    void handleTouchMove(int id, float x, float y);
    void handleTouchUp(int id, float x, float y);
    void handleTouchCancel(int id, float x, float y);
    // Touches down right now.
    std::size_t activeTouchCount() const { return m_touches.size(); }

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler;
    using HandlerPtr = std::shared_ptr<Handler>;
    // Serving order: priority, then the adding order (negated for single-touch handlers,
    // so that among equals the newest comes first).
    using OrderKey = std::pair<int, long long>;
    using HandlerList = std::map<OrderKey, HandlerPtr>;
    struct Registration {
        HandlerList::iterator single, multi;
        bool hasSingleTouch = false, hasMultiTouch = false;
    };

    void dispatch(Phase phase, Touch* touch);
    bool dispatchSingleTouch(Phase phase, Touch* touch);
    void dispatchMultiTouch(Phase phase, Touch* touch);
    Touch* findTouch(int id) const;
    void finishTouch(int id);
    void forget(const TouchHandler* handler, bool single);
    static std::vector<HandlerPtr> snapshot(const HandlerList& list);

    HandlerList m_singleTouch;  // in serving order
    HandlerList m_multiTouch;   // likewise
    std::unordered_map<const TouchHandler*, Registration> m_registered;
    std::map<int, Touch*> m_touches;  // retained while down
    unsigned long m_addCounter = 0;
    bool m_routesTouches = true;
};

}  // namespace engine
