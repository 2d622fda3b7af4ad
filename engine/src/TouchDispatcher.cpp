/*
 * Turns raw touch events into calls on two lists of handlers, sorted by priority. A finger that is
 * down has one Touch in m_touches, made by handleTouchBegan and given up by finishTouch. Targeted
 * handlers come first: one that claims a touch at its start gets the later phases too, and if it
 * also swallows, no handler after it sees them. Standard handlers get whatever was not swallowed,
 * without claiming. Dispatching walks a copy of each list, so callbacks may add or remove
 * handlers.
 */
#include "engine/TouchDispatcher.h"

#include <algorithm>
#include <set>

#include "engine/Director.h"
#include "engine/Touch.h"
#include "engine/platform/Log.h"

namespace engine {

// One registration, shared by the lists and the copies made for dispatching, so that setting
// removed reaches a dispatch already under way. key is the base pointer by which both lists are
// searched.
struct TouchDispatcher::Handler {
    TouchDelegate* key = nullptr;
    StandardTouchDelegate* standard = nullptr;
    TargetedTouchDelegate* targeted = nullptr;
    int priority = 0;
    bool swallows = false;
    unsigned long order = 0;
    bool removed = false;
    std::set<int> claimed;  // ids of the touches this targeted handler claimed
};

namespace {

template <typename List>
bool contains(const List& list, const TouchDelegate* key)
{
    return std::any_of(list.begin(), list.end(), [key](const auto& h) { return h->key == key; });
}

template <typename List>
void eraseKey(List& list, const TouchDelegate* key)
{
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->key == key) {
            (*it)->removed = true;
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher()
{
    for (auto& entry : m_touches)
        entry.second->release();
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority)
{
    // Adding a delegate twice changes nothing, not even its priority; setPriority is for that.
    if (!delegate || contains(m_standard, delegate))
        return;
    auto h = std::make_shared<Handler>();
    h->key = delegate;
    h->standard = delegate;
    h->priority = priority;
    h->order = ++m_addCounter;
    // Ascending priority; equal priority keeps the order of adding.
    auto pos = std::upper_bound(m_standard.begin(), m_standard.end(), priority,
                                [](int p, const HandlerPtr& e) { return p < e->priority; });
    // With priorities 0, 0, 5 in the list, a new 0 goes to index 2 here but to index 0 in
    // addTargetedDelegate, where lower_bound stops before the equals.
    m_standard.insert(pos, h);
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallows)
{
    if (!delegate || contains(m_targeted, delegate))
        return;
    auto h = std::make_shared<Handler>();
    h->key = delegate;
    h->targeted = delegate;
    h->priority = priority;
    h->swallows = swallows;
    h->order = ++m_addCounter;
    // Ascending priority; among equals the newest is served first.
    auto pos = std::lower_bound(m_targeted.begin(), m_targeted.end(), priority,
                                [](const HandlerPtr& e, int p) { return e->priority < p; });
    m_targeted.insert(pos, h);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate)
{
    if (!delegate)
        return;
    eraseKey(m_targeted, delegate);
    eraseKey(m_standard, delegate);
}

void TouchDispatcher::removeAllDelegates()
{
    for (auto& h : m_targeted)
        h->removed = true;
    for (auto& h : m_standard)
        h->removed = true;
    m_targeted.clear();
    m_standard.clear();
    // Autoreleased and not released, because the call may come from a handler that is still using
    // the touch.
    for (auto& entry : m_touches)
        entry.second->autorelease();
    m_touches.clear();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate)
{
    for (auto& h : m_targeted) {
        if (h->key != delegate)
            continue;
        // What is needed is copied out first, since eraseKey destroys the list entry that h refers
        // to; the loop has to break for the same reason. The claims move to the new entry, so a
        // finger already down keeps its handler. Among equal priorities the delegate now counts as
        // newly added.
        TargetedTouchDelegate* d = h->targeted;
        bool swallows = h->swallows;
        std::set<int> claimed = h->claimed;
        eraseKey(m_targeted, delegate);
        addTargetedDelegate(d, priority, swallows);
        for (auto& n : m_targeted)
            if (n->key == delegate)
                n->claimed = claimed;
        break;
    }
    for (auto& h : m_standard) {
        if (h->key != delegate)
            continue;
        StandardTouchDelegate* d = h->standard;
        eraseKey(m_standard, delegate);
        addStandardDelegate(d, priority);
        break;
    }
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const
{
    return contains(m_targeted, delegate) || contains(m_standard, delegate);
}

std::size_t TouchDispatcher::targetedCount() const
{
    return m_targeted.size();
}

std::size_t TouchDispatcher::standardCount() const
{
    return m_standard.size();
}

Touch* TouchDispatcher::findTouch(int id) const
{
    auto it = m_touches.find(id);
    return it == m_touches.end() ? nullptr : it->second;
}

void TouchDispatcher::handleTouchBegan(int id, float x, float y)
{
    // An id still in the map belongs to a touch that was never finished. While dispatching is on,
    // its handlers get a cancel, so they do not wait for an end, and then the id is freed.
    if (Touch* stale = findTouch(id)) {
        log("TouchDispatcher: touch %d began while still down; the old one is cancelled", id);
        if (m_dispatchEvents)
            dispatch(Phase::Cancelled, stale);
        finishTouch(id);
    }
    // With dispatching off no Touch is made, so the later phases of this finger find nothing and
    // are ignored, even if dispatching is switched on meanwhile.
    if (!m_dispatchEvents)
        return;
    const float height = Director::getInstance()->getWinSize().height;
    Touch* touch = new Touch(id, Vec2(x, y), height);
    m_touches[id] = touch;
    dispatch(Phase::Began, touch);
}

void TouchDispatcher::handleTouchMoved(int id, float x, float y)
{
    Touch* touch = findTouch(id);
    if (!touch || !m_dispatchEvents)
        return;
    touch->moveTo(Vec2(x, y));
    dispatch(Phase::Moved, touch);
}

void TouchDispatcher::handleTouchEnded(int id, float x, float y)
{
    Touch* touch = findTouch(id);
    if (!touch)
        return;
    touch->moveTo(Vec2(x, y));
    // The touch is finished even with dispatching off, or its id would stay taken.
    if (m_dispatchEvents)
        dispatch(Phase::Ended, touch);
    finishTouch(id);
}

void TouchDispatcher::handleTouchCancelled(int id, float x, float y)
{
    Touch* touch = findTouch(id);
    if (!touch)
        return;
    touch->moveTo(Vec2(x, y));
    if (m_dispatchEvents)
        dispatch(Phase::Cancelled, touch);
    finishTouch(id);
}

void TouchDispatcher::finishTouch(int id)
{
    auto it = m_touches.find(id);
    // A callback may have called removeAllDelegates, which has already emptied the map.
    if (it == m_touches.end())
        return;
    Touch* touch = it->second;
    m_touches.erase(it);
    // An end that was not dispatched leaves its claims behind, and a later touch with the same id
    // would inherit them.
    for (auto& h : m_targeted)
        h->claimed.erase(id);
    touch->autorelease();  // a handler may still hold it until the end of the step
}

void TouchDispatcher::dispatch(Phase phase, Touch* touch)
{
    // Holds the touch through both lists, whatever the callbacks do to m_touches.
    touch->retain();
    const bool swallowed = dispatchTargeted(phase, touch);
    if (!swallowed)
        dispatchStandard(phase, touch);
    touch->release();
}

bool TouchDispatcher::dispatchTargeted(Phase phase, Touch* touch)
{
    const std::vector<HandlerPtr> snapshot = m_targeted;
    const int id = touch->getId();
    for (const HandlerPtr& h : snapshot) {
        if (h->removed)
            continue;
        if (phase == Phase::Began) {
            const bool claimed = h->targeted->onTouchBegan(touch);
            // A handler removed during its own callback makes no claim and swallows nothing; the
            // next one is asked.
            if (!claimed || h->removed)
                continue;
            h->claimed.insert(id);
        } else {
            if (!h->claimed.count(id))
                continue;
            if (phase == Phase::Moved) {
                h->targeted->onTouchMoved(touch);
            } else {
                h->claimed.erase(id);
                if (phase == Phase::Ended)
                    h->targeted->onTouchEnded(touch);
                else
                    h->targeted->onTouchCancelled(touch);
            }
        }
        // Reached only with a claim on this touch, so a handler that declined it cannot swallow
        // it.
        if (h->swallows)
            return true;
    }
    return false;
}

void TouchDispatcher::dispatchStandard(Phase phase, Touch* touch)
{
    // Copied after the targeted handlers have run, so it includes the changes they made to this
    // list.
    const std::vector<HandlerPtr> snapshot = m_standard;
    const std::vector<Touch*> touches{touch};
    for (const HandlerPtr& h : snapshot) {
        if (h->removed)
            continue;
        switch (phase) {
            case Phase::Began:
                h->standard->onTouchesBegan(touches);
                break;
            case Phase::Moved:
                h->standard->onTouchesMoved(touches);
                break;
            case Phase::Ended:
                h->standard->onTouchesEnded(touches);
                break;
            case Phase::Cancelled:
                h->standard->onTouchesCancelled(touches);
                break;
        }
    }
}

}  // namespace engine
