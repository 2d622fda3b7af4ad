#pragma once
// Tells the host when the player's data folder has changed: after every finished write of
// the settings file or of the database outside a transaction. A host whose folder lives
// in memory (the browser keeps it in IndexedDB) copies it out from there; the desktop
// sets no handler, and a write is then only the write itself.
#include <functional>

namespace engine {

class DataSync {
public:
    using Handler = std::function<void()>;
    // Replaces the handler; an empty one stops the calls.
    static void setHandler(Handler handler);
    // Called by the writers, after a write that succeeded.
    static void written();
};

}  // namespace engine
