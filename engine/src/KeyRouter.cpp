/*
 * Passes the Back and Menu keys to every registered handler, the newest first. Handlers are kept
 * as plain pointers inside shared entries, so a handler must be removed before it is destroyed. An
 * entry's removed flag lets a dispatch already under way notice that removal.
 */
#include "engine/KeyRouter.h"

#include <algorithm>

namespace engine {

void KeyRouter::addHandler(KeyHandler* handler)
{
    if (!handler || isRegistered(handler))
        return;
    auto entry = std::make_shared<Entry>();
    entry->handler = handler;
    m_handlers.push_back(entry);
}

void KeyRouter::removeHandler(KeyHandler* handler)
{
    for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
        if ((*it)->handler == handler) {
            (*it)->removed = true;
            // The flag is set before the erase because a running dispatch may still hold this
            // entry in its snapshot.
            m_handlers.erase(it);
            return;
        }
    }
}

void KeyRouter::removeAllHandlers()
{
    for (auto& entry : m_handlers)
        entry->removed = true;
    m_handlers.clear();
}

bool KeyRouter::isRegistered(const KeyHandler* handler) const
{
    return std::any_of(m_handlers.begin(), m_handlers.end(),
                       [handler](const auto& e) { return e->handler == handler; });
}

bool KeyRouter::dispatchKey(Key key)
{
    // Handlers may add or remove others while being called, so the loop runs over a copy. One
    // added meanwhile misses this key; one removed is skipped before its pointer is touched.
    const std::vector<std::shared_ptr<Entry>> snapshot(m_handlers.rbegin(), m_handlers.rend());
    bool delivered = false;
    for (const auto& entry : snapshot) {
        if (entry->removed)
            continue;
        delivered = true;
        if (key == Key::Back)
            entry->handler->onBackKey();
        else
            entry->handler->onMenuKey();
    }
    return delivered;
}

}  // namespace engine
