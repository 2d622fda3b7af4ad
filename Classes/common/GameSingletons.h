#pragma once
// The game's process-wide singletons, dropped together between tests. Each service's
// accessor (DralMusic::sharedMusic, TimeUtility::sharedUtility, ...) tells this
// registry how to drop its instance when it makes one; the level data below the
// services (LevelManager, SqliteDB) does not know the registry, which drops it after
// them. A test fixture then calls resetForTesting once instead of knowing every
// service, so no test leaves a changed service (a sound switch turned off, a manager
// over another database) to the next.
// The game itself never resets: its singletons live as long as the process.
class GameSingletons {
public:
    using Reset = void (*)();

    // Called by an accessor when it has made its instance; the same reset is kept once.
    static void add(Reset reset);
    // Tests only: drops every registered singleton made so far, the newest first, then
    // the level manager and the database it was read from; the next accessor call makes
    // a fresh one over the data folder, settings and language current then.
    static void resetForTesting();

    // The body of an accessor: the instance in slot, made by make() on first use, when
    // its reset is registered too.
    template <typename T, typename Make>
    static T* shared(T*& slot, Make make, Reset reset)
    {
        if (!slot) {
            slot = make();
            add(reset);
        }
        return slot;
    }
    // The body of a reset: the instance goes, and the next accessor call makes another.
    template <typename T>
    static void drop(T*& slot)
    {
        delete slot;
        slot = nullptr;
    }
    // The same for a reference-counted instance: the registry's reference goes, and
    // the instance with it unless something else still holds it.
    template <typename T>
    static void dropRef(T*& slot)
    {
        if (slot)
            slot->release();
        slot = nullptr;
    }
};
