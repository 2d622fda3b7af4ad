#include "engine/KeyRouter.h"

#include <algorithm>

namespace engine {

void KeyRouter::addDelegate(KeyHandler* delegate)
{
    if (!delegate || isRegistered(delegate))
        return;
    auto entry = std::make_shared<Entry>();
    entry->delegate = delegate;
    m_delegates.push_back(entry);
}

void KeyRouter::removeDelegate(KeyHandler* delegate)
{
    for (auto it = m_delegates.begin(); it != m_delegates.end(); ++it) {
        if ((*it)->delegate == delegate) {
            (*it)->removed = true;
            m_delegates.erase(it);
            return;
        }
    }
}

void KeyRouter::removeAllHandlers()
{
    for (auto& entry : m_delegates)
        entry->removed = true;
    m_delegates.clear();
}

bool KeyRouter::isRegistered(const KeyHandler* delegate) const
{
    return std::any_of(m_delegates.begin(), m_delegates.end(),
                       [delegate](const auto& e) { return e->delegate == delegate; });
}

bool KeyRouter::dispatchKey(Key key)
{
    const std::vector<std::shared_ptr<Entry>> snapshot(m_delegates.rbegin(), m_delegates.rend());
    bool delivered = false;
    for (const auto& entry : snapshot) {
        if (entry->removed)
            continue;
        delivered = true;
        if (key == Key::Back)
            entry->delegate->onBackKey();
        else
            entry->delegate->onMenuKey();
    }
    return delivered;
}

}  // namespace engine
