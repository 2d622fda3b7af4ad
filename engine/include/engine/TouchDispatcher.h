#pragma once
// Routes touches to handlers.
//
// Targeted (single-touch) handlers are asked first, in ascending priority; among equal
// priorities the most recently added is asked first. A handler claims a touch by
// returning true from onTouchBegan and then receives that touch's moves and its end
// (or cancel). A claim by a handler that swallows hides the touch from every handler
// after it, targeted and standard. Standard (multi-touch) handlers, in ascending
// priority (equal: earlier added first), then get each phase's remaining touches as a
// set. Menus sit at kMenuHandlerPriority, so they are served before handlers at 0.
//
// Handlers may be added or removed during dispatch: the event in flight goes to the
// handlers present when it started, minus those removed meanwhile; a removed handler
// loses its claims. Events are dropped while dispatch is switched off (the director
// does so during scene transitions).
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

constexpr int kMenuHandlerPriority = -128;

// Common base so one removeDelegate serves both kinds.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
};

class StandardTouchDelegate : public virtual TouchDelegate {
public:
    virtual void onTouchesBegan(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void onTouchesMoved(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void onTouchesEnded(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) { (void)touches; }
};

class TargetedTouchDelegate : public virtual TouchDelegate {
public:
    // true claims the touch.
    virtual bool onTouchBegan(Touch* touch)
    {
        (void)touch;
        return false;
    }
    virtual void onTouchMoved(Touch* touch) { (void)touch; }
    virtual void onTouchEnded(Touch* touch) { (void)touch; }
    virtual void onTouchCancelled(Touch* touch) { (void)touch; }
};

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();

    // Adding a delegate that is already registered (as that kind) changes nothing.
    void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallows);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    bool isRegistered(const TouchDelegate* delegate) const;
    std::size_t targetedCount() const;
    std::size_t standardCount() const;

    void setDispatchEvents(bool on) { m_dispatchEvents = on; }
    bool isDispatchEvents() const { return m_dispatchEvents; }

    // Window pixels, y down (the host's and the tests' entry). The window height used
    // to turn y up is the director's window height.
    void handleTouchBegan(int id, float x, float y);
    void handleTouchMoved(int id, float x, float y);
    void handleTouchEnded(int id, float x, float y);
    void handleTouchCancelled(int id, float x, float y);
    // Touches down right now.
    std::size_t activeTouchCount() const { return m_touches.size(); }

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler;
    using HandlerPtr = std::shared_ptr<Handler>;
    // Serving order: priority, then the adding order (negated for targeted handlers,
    // so that among equals the newest comes first).
    using OrderKey = std::pair<int, long long>;
    using HandlerList = std::map<OrderKey, HandlerPtr>;
    struct Registration {
        HandlerList::iterator targeted, standard;
        bool hasTargeted = false, hasStandard = false;
    };

    void dispatch(Phase phase, Touch* touch);
    bool dispatchTargeted(Phase phase, Touch* touch);
    void dispatchStandard(Phase phase, Touch* touch);
    Touch* findTouch(int id) const;
    void finishTouch(int id);
    void forget(const TouchDelegate* delegate, bool targeted);
    static std::vector<HandlerPtr> snapshot(const HandlerList& list);

    HandlerList m_targeted;  // in serving order
    HandlerList m_standard;  // likewise
    std::unordered_map<const TouchDelegate*, Registration> m_registered;
    std::map<int, Touch*> m_touches;  // retained while down
    unsigned long m_addCounter = 0;
    bool m_dispatchEvents = true;
};

}  // namespace engine
