#pragma once
// Device keys: the back key and the menu key. dispatchKey delivers a key to every
// registered delegate, the most recently added first. Delegates may be added or removed
// while a key is delivered (the delivery goes over a snapshot; removed ones are
// skipped). Layers register while they are running and have key input enabled.
#include <memory>
#include <vector>

namespace engine {

enum class Key { Back, Menu };

class KeyHandler {
public:
    virtual ~KeyHandler() = default;
    virtual void onBackKey() {}
    virtual void onMenuKey() {}
};

class KeyRouter {
public:
    void addDelegate(KeyHandler* delegate);
    void removeDelegate(KeyHandler* delegate);
    void removeAllHandlers();
    bool isRegistered(const KeyHandler* delegate) const;
    std::size_t delegateCount() const { return m_delegates.size(); }
    // true when at least one delegate received the key.
    bool dispatchKey(Key key);

private:
    struct Entry {
        KeyHandler* delegate;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> m_delegates;  // oldest first
};

}  // namespace engine
