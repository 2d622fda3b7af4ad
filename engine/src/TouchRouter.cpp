/*
 * Turns raw touch events into calls on registered handlers. Each event finds or creates the Touch
 * for its id and goes through dispatch(), which asks the single-touch handlers first and the
 * multi-touch ones only if no keeping handler took it. A single-touch handler gets the later
 * phases only of touches it claimed on the way down. Handlers may be added or removed from inside
 * a callback, because dispatch walks a snapshot and checks each entry's removed flag. m_touches
 * owns one reference to each touch until it is finished.
 */
#include "engine/TouchRouter.h"

#include <algorithm>
#include <set>

#include "engine/Theatre.h"
#include "engine/Touch.h"
#include "engine/platform/Log.h"

namespace engine {

// One registration of one kind, so either multi or single is set. It is shared between the ordered
// list and running snapshots, which is why removal has to be marked here as well as made in the
// list.
struct TouchRouter::Handler {
    TouchHandler* key = nullptr;
    MultiTouchHandler* multi = nullptr;
    SingleTouchHandler* single = nullptr;
    int priority = 0;
    bool keeps = false;
    unsigned long order = 0;
    bool removed = false;
    std::set<int> claimed;  // ids of the touches this single-touch handler claimed
};

TouchRouter::TouchRouter() = default;

TouchRouter::~TouchRouter()
{
    for (auto& entry : m_touches)
        entry.second->release();
}

void TouchRouter::addMultiTouchHandler(MultiTouchHandler* handler, int priority)
{
    if (!handler)
        return;
    // This creates an empty registration on first sight; a handler may hold one of each kind, and
    // a repeated add of the same kind changes nothing, not even its priority.
    Registration& r = m_registered[handler];
    if (r.hasMultiTouch)
        return;
    auto h = std::make_shared<Handler>();
    h->key = handler;
    h->multi = handler;
    h->priority = priority;
    h->order = ++m_addCounter;
    // The iterator is kept so that forget() can erase the entry without searching. The counter
    // makes the key unique, so the insertion cannot collide.
    r.multi = m_multiTouch.emplace(OrderKey(priority, static_cast<long long>(h->order)), h).first;
    r.hasMultiTouch = true;
}

void TouchRouter::addSingleTouchHandler(SingleTouchHandler* handler, int priority, bool keeps)
{
    if (!handler)
        return;
    Registration& r = m_registered[handler];
    if (r.hasSingleTouch)
        return;
    auto h = std::make_shared<Handler>();
    h->key = handler;
    h->single = handler;
    h->priority = priority;
    h->keeps = keeps;
    h->order = ++m_addCounter;
    // The order is negated here, so handlers of equal priority sort the opposite way round from
    // multi-touch ones: the third one added has -3 in its key instead of 3.
    r.single = m_singleTouch.emplace(OrderKey(priority, -static_cast<long long>(h->order)), h).first;
    r.hasSingleTouch = true;
}

// Drops one kind of registration of the handler; the handler, if a dispatch holds it,
// is marked so that it is skipped.
void TouchRouter::forget(const TouchHandler* handler, bool single)
{
    auto found = m_registered.find(handler);
    if (found == m_registered.end())
        return;
    Registration& r = found->second;
    if (single && r.hasSingleTouch) {
        // The mark has to come before the erase, which ends the iterator's life and may drop the
        // last reference to the entry.
        r.single->second->removed = true;
        m_singleTouch.erase(r.single);
        r.hasSingleTouch = false;
    } else if (!single && r.hasMultiTouch) {
        r.multi->second->removed = true;
        m_multiTouch.erase(r.multi);
        r.hasMultiTouch = false;
    }
    if (!r.hasSingleTouch && !r.hasMultiTouch)
        m_registered.erase(found);
}

void TouchRouter::removeHandler(TouchHandler* handler)
{
    if (!handler)
        return;
    forget(handler, true);
    forget(handler, false);
}

void TouchRouter::removeAllHandlers()
{
    for (auto& entry : m_singleTouch)
        entry.second->removed = true;
    for (auto& entry : m_multiTouch)
        entry.second->removed = true;
    m_singleTouch.clear();
    m_multiTouch.clear();
    m_registered.clear();
    // Released later because a handler further up the call stack may still be using the touch.
    // Later moves and ups of these ids find no touch and are ignored.
    for (auto& entry : m_touches)
        entry.second->releaseLater();
    m_touches.clear();
}

void TouchRouter::setPriority(int priority, TouchHandler* handler)
{
    auto found = m_registered.find(handler);
    if (found == m_registered.end())
        return;
    // A copy, since forget() may erase the map entry that a reference would point into.
    Registration r = found->second;
    if (r.hasSingleTouch) {
        HandlerPtr old = r.single->second;
        forget(handler, true);
        addSingleTouchHandler(old->single, priority, old->keeps);
        // The claims move to the new entry, so touches already down keep reaching the handler
        // after its priority changes. Its order number is new, as if it had just been added.
        m_registered[handler].single->second->claimed = old->claimed;
    }
    if (r.hasMultiTouch) {
        HandlerPtr old = r.multi->second;
        forget(handler, false);
        addMultiTouchHandler(old->multi, priority);
    }
}

bool TouchRouter::isRegistered(const TouchHandler* handler) const
{
    return m_registered.count(handler) != 0;
}

std::size_t TouchRouter::singleTouchHandlerCount() const
{
    return m_singleTouch.size();
}

std::size_t TouchRouter::multiTouchHandlerCount() const
{
    return m_multiTouch.size();
}

Touch* TouchRouter::findTouch(int id) const
{
    auto it = m_touches.find(id);
    return it == m_touches.end() ? nullptr : it->second;
}

void TouchRouter::handleTouchDown(int id, float x, float y)
{
    // The old touch is ended first, so its claimers see a cancel and give up the id before the new
    // touch is offered under it.
    if (Touch* stale = findTouch(id)) {
        log("TouchRouter: touch %d began while still down; the old one is cancelled", id);
        if (m_routesTouches)
            dispatch(Phase::Cancelled, stale);
        finishTouch(id);
    }
    // A touch that begins while routing is off is never recorded, so its later events are ignored
    // even if routing comes back on.
    if (!m_routesTouches)
        return;
    const float height = Theatre::shared()->getSurfaceSize().height;
    Touch* touch = new Touch(id, Vec2(x, y), height);
    m_touches[id] = touch;
    dispatch(Phase::Began, touch);
}

void TouchRouter::handleTouchMove(int id, float x, float y)
{
    Touch* touch = findTouch(id);
    if (!touch || !m_routesTouches)
        return;
    touch->moveTo(Vec2(x, y));
    dispatch(Phase::Moved, touch);
}

void TouchRouter::handleTouchUp(int id, float x, float y)
{
    Touch* touch = findTouch(id);
    if (!touch)
        return;
    touch->moveTo(Vec2(x, y));
    // Routing off silences the handlers only; the touch is still finished, or it would stay in the
    // map.
    if (m_routesTouches)
        dispatch(Phase::Ended, touch);
    finishTouch(id);
}

void TouchRouter::handleTouchCancel(int id, float x, float y)
{
    Touch* touch = findTouch(id);
    if (!touch)
        return;
    touch->moveTo(Vec2(x, y));
    if (m_routesTouches)
        dispatch(Phase::Cancelled, touch);
    finishTouch(id);
}

void TouchRouter::finishTouch(int id)
{
    auto it = m_touches.find(id);
    if (it == m_touches.end())
        return;
    Touch* touch = it->second;
    m_touches.erase(it);
    // Claims can be left over when the last phase was not dispatched. A reused id would then send
    // moves to a handler that never claimed the new touch.
    for (auto& entry : m_singleTouch)
        entry.second->claimed.erase(id);
    touch->releaseLater();  // a handler may still hold it until the end of the step
}

std::vector<TouchRouter::HandlerPtr> TouchRouter::snapshot(const HandlerList& list)
{
    std::vector<HandlerPtr> handlers;
    handlers.reserve(list.size());
    for (const auto& entry : list)
        handlers.push_back(entry.second);
    return handlers;
}

void TouchRouter::dispatch(Phase phase, Touch* touch)
{
    // Held for the whole dispatch, as a callback may make the router drop its own reference.
    touch->retain();
    const bool kept = dispatchSingleTouch(phase, touch);
    if (!kept)
        dispatchMultiTouch(phase, touch);
    touch->release();
}

bool TouchRouter::dispatchSingleTouch(Phase phase, Touch* touch)
{
    const std::vector<HandlerPtr> handlers = snapshot(m_singleTouch);
    const int id = touch->getId();
    for (const HandlerPtr& h : handlers) {
        if (h->removed)
            continue;
        if (phase == Phase::Began) {
            const bool claimed = h->single->onTouchDown(touch);
            // A handler removed during its own callback gets no claim and does not keep the touch
            // from the others.
            if (!claimed || h->removed)
                continue;
            h->claimed.insert(id);
        } else {
            if (!h->claimed.count(id))
                continue;
            if (phase == Phase::Moved) {
                h->single->onTouchMove(touch);
            } else {
                // The claim ends before the callback, so a priority change made inside it does not
                // carry the finished id over.
                h->claimed.erase(id);
                if (phase == Phase::Ended)
                    h->single->onTouchUp(touch);
                else
                    h->single->onTouchCancel(touch);
            }
        }
        // A keeping handler that claimed touch 3 ends the walk here for each phase of touch 3, and
        // the multi-touch handlers see none of it. Without keeps, the touch goes on to the next
        // handler.
        if (h->keeps)
            return true;
    }
    return false;
}

void TouchRouter::dispatchMultiTouch(Phase phase, Touch* touch)
{
    const std::vector<HandlerPtr> handlers = snapshot(m_multiTouch);
    // Events arrive one touch at a time, so this list has exactly one entry.
    const std::vector<Touch*> touches{touch};
    for (const HandlerPtr& h : handlers) {
        if (h->removed)
            continue;
        switch (phase) {
            case Phase::Began:
                h->multi->onTouchesDown(touches);
                break;
            case Phase::Moved:
                h->multi->onTouchesMove(touches);
                break;
            case Phase::Ended:
                h->multi->onTouchesUp(touches);
                break;
            case Phase::Cancelled:
                h->multi->onTouchesCancel(touches);
                break;
        }
    }
}

}  // namespace engine
