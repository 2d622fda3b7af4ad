/*
 * Advances running actions once per step and keeps three views of them: a list in start order, an
 * index by target and an index by action. One shared entry ties the views together, and addAction
 * and removeEntry change all three. Pausing is held per target, not per action. Actions may be
 * added and removed while a step runs, because step walks a snapshot and checks an entry's removed
 * flag before using it.
 */
#include "engine/ActionRunner.h"

#include <algorithm>

#include "engine/Actions.h"
#include "engine/platform/Log.h"

namespace engine {

ActionRunner::~ActionRunner()
{
    removeAllActions();
}

void ActionRunner::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target)
        return;
    if (m_byAction.count(action)) {
        log("ActionRunner: an action can run on one node at a time; not started again");
        return;
    }
    action->retain();
    auto entry = std::make_shared<Entry>();
    entry->action = action;
    entry->target = target;
    entry->place = m_order.insert(m_order.end(), entry);
    m_byTarget[target].push_back(entry);
    m_byAction.emplace(action, entry);
    // The flag covers the whole target: adding an unpaused action also resumes the paused ones
    // already on it, and adding a paused one halts them all.
    if (paused)
        m_paused.insert(target);
    else
        m_paused.erase(target);
    action->startOnNode(target);
}

// The books are put right before the action hears of it: stop() may start or stop
// other actions.
void ActionRunner::removeEntry(const EntryPtr& entry)
{
    if (entry->removed)
        return;
    // Marked before stop() below, so a removal of the same action from inside stop() ends at the
    // check above and releases once.
    entry->removed = true;
    m_order.erase(entry->place);
    m_byAction.erase(entry->action);
    auto list = m_byTarget.find(entry->target);
    if (list != m_byTarget.end()) {
        std::vector<EntryPtr>& entries = list->second;
        entries.erase(std::find(entries.begin(), entries.end(), entry));
        if (entries.empty())
            m_byTarget.erase(list);
    }
    entry->action->stop();
    entry->action->releaseLater();  // it may be the action whose step is running
}

void ActionRunner::removeAction(Action* action)
{
    auto it = m_byAction.find(action);
    // The argument is a copy because removeEntry erases the map element holding the original
    // pointer while still using it.
    if (it != m_byAction.end())
        removeEntry(EntryPtr(it->second));
}

void ActionRunner::removeTaggedAction(int tag, Node* target)
{
    auto list = m_byTarget.find(target);
    if (list == m_byTarget.end())
        return;
    for (const EntryPtr& e : list->second) {
        if (e->action->getTag() == tag) {
            // The first match alone goes. Its erase invalidates this loop's iterators, so the
            // return has to follow at once.
            removeEntry(EntryPtr(e));
            return;
        }
    }
}

void ActionRunner::removeActionsOf(Node* target)
{
    auto list = m_byTarget.find(target);
    if (list != m_byTarget.end()) {
        // Copied, as each removal shrinks the target's list and the last one erases it.
        const std::vector<EntryPtr> entries = list->second;
        for (const EntryPtr& e : entries)
            removeEntry(e);
    }
    m_paused.erase(target);
}

void ActionRunner::removeAllActions()
{
    const std::vector<EntryPtr> entries(m_order.begin(), m_order.end());
    for (const EntryPtr& e : entries)
        removeEntry(e);
    m_paused.clear();
}

Action* ActionRunner::findAction(int tag, const Node* target) const
{
    auto list = m_byTarget.find(target);
    if (list == m_byTarget.end())
        return nullptr;
    for (const EntryPtr& e : list->second)
        if (e->action->getTag() == tag)
            return e->action;
    return nullptr;
}

int ActionRunner::getActionCountOf(const Node* target) const
{
    auto list = m_byTarget.find(target);
    return list == m_byTarget.end() ? 0 : static_cast<int>(list->second.size());
}

std::size_t ActionRunner::size() const
{
    return m_order.size();
}

void ActionRunner::pauseOwner(Node* target)
{
    m_paused.insert(target);
}

void ActionRunner::resumeOwner(Node* target)
{
    m_paused.erase(target);
}

void ActionRunner::step(float dt)
{
    if (m_updating)
        return;  // an action stepping the manager again gets nothing
    m_updating = true;
    // Actions added during the step are not in the snapshot and get their first time on the next
    // step.
    m_snapshot.assign(m_order.begin(), m_order.end());
    for (const EntryPtr& e : m_snapshot) {
        if (e->removed || m_paused.count(e->target))
            continue;
        Action* action = e->action;
        // Holds the action until its step is over, even if that step removes it.
        action->retain();
        action->step(dt);
        if (!e->removed && action->isDone())
            removeEntry(e);
        action->release();
    }
    m_snapshot.clear();
    m_updating = false;
}

}  // namespace engine
