/*
 * Keeps running actions in one vector in the order they were added and steps them once per update.
 * Removal happens in two stages: removeEntry flags an entry and stops its action, and compact
 * later erases flagged entries, waiting while an update runs. Lookups and counts therefore have to
 * skip flagged entries. Pausing is kept per target in m_paused, apart from the entries.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Actions.h"
#include "engine/platform/Log.h"

namespace engine {

ActionManager::~ActionManager()
{
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target)
        return;
    // Flagged entries do not count, so an action removed during an update can be added again
    // before compact has run.
    for (const EntryPtr& e : m_entries) {
        if (!e->removed && e->action == action) {
            log("ActionManager: an action can run on one node at a time; not started again");
            return;
        }
    }
    action->retain();
    auto entry = std::make_shared<Entry>();
    entry->action = action;
    entry->target = target;
    m_entries.push_back(entry);
    // The flag covers the whole target: adding with paused false also resumes the actions already
    // on it.
    if (paused)
        m_paused.insert(target);
    else
        m_paused.erase(target);
    action->startWithTarget(target);
}

void ActionManager::removeEntry(const EntryPtr& entry)
{
    if (entry->removed)
        return;
    // Set before stop(), so that a removal of the same entry from inside stop() returns at once.
    entry->removed = true;
    entry->action->stop();
    entry->action->autorelease();  // it may be the action whose step is running
}

void ActionManager::compact()
{
    if (m_updating)
        return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const EntryPtr& e) { return e->removed; }),
                    m_entries.end());
}

void ActionManager::removeAction(Action* action)
{
    for (const EntryPtr& e : m_entries) {
        if (!e->removed && e->action == action) {
            removeEntry(e);
            break;
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    for (const EntryPtr& e : m_entries) {
        if (!e->removed && e->target == target && e->action->getTag() == tag) {
            removeEntry(e);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    // Walks a copy because stop() may add actions, and a growing m_entries would invalidate the
    // loop's iterators.
    const std::vector<EntryPtr> entries = m_entries;
    for (const EntryPtr& e : entries)
        if (e->target == target)
            removeEntry(e);
    // The set holds bare pointers; one left behind would pause a later node created at the same
    // address.
    m_paused.erase(target);
    compact();
}

void ActionManager::removeAllActions()
{
    const std::vector<EntryPtr> entries = m_entries;
    for (const EntryPtr& e : entries)
        removeEntry(e);
    m_paused.clear();
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    for (const EntryPtr& e : m_entries)
        if (!e->removed && e->target == target && e->action->getTag() == tag)
            return e->action;
    return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [target](const EntryPtr& e) { return !e->removed && e->target == target; }));
}

std::size_t ActionManager::size() const
{
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const EntryPtr& e) { return !e->removed; }));
}

void ActionManager::pauseTarget(Node* target)
{
    m_paused.insert(target);
}

void ActionManager::resumeTarget(Node* target)
{
    m_paused.erase(target);
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    return m_paused.count(target) != 0;
}

void ActionManager::update(float dt)
{
    if (m_updating)
        return;  // an action stepping the manager again gets nothing
    m_updating = true;
    // The walk's copy lives in a member so a frame allocates nothing once warmed up.
    m_snapshot.assign(m_entries.begin(), m_entries.end());
    // Actions added during the walk are not in the snapshot and get their first step at the next
    // update. Those removed or paused by an earlier step are skipped.
    for (const EntryPtr& e : m_snapshot) {
        if (e->removed || m_paused.count(e->target))
            continue;
        Action* action = e->action;
        // Keeps the action alive through isDone(), even if its own step removes it.
        action->retain();
        action->step(dt);
        if (!e->removed && action->isDone())
            removeEntry(e);
        action->release();
    }
    m_snapshot.clear();
    // Has to be cleared before compact, which otherwise returns without erasing.
    m_updating = false;
    compact();
}

}  // namespace engine
