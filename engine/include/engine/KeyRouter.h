#pragma once
// Device keys: the back key and the menu key. dispatchKey delivers a key to every
// registered handler, the most recently added first. Handlers may be added or removed
// while a key is delivered (the delivery goes over a snapshot; removed ones are
// skipped). Layers register while they are on stage and take keys.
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
    void addHandler(KeyHandler* handler);
    void removeHandler(KeyHandler* handler);
    void removeAllHandlers();
    bool isRegistered(const KeyHandler* handler) const;
    // true when at least one handler received the key.
    bool dispatchKey(Key key);

private:
    struct Entry {
        KeyHandler* handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> m_handlers;  // oldest first
};

}  // namespace engine
