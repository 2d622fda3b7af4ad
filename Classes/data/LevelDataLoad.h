#pragma once
// The start's load of the level data (the player's copy made ready and opened, every
// level read) on a thread of its own, so the main menu, which shows none of it, is
// made, drawn and shown meanwhile. Whatever asks for the level database or the level
// manager first waits here until the load is over (SqliteDB::sharedDB and
// LevelManager::sharedManager call wait()), so nothing sees half-loaded data, and a
// damaged copy is still caught before anything uses it. Where there are no threads
// (the browser build) the load is kept until the first wait(): the browser host asks
// once the main menu's first frame is out, and anything that needs the data earlier
// runs the load then.
#include <functional>

class LevelDataLoad {
public:
    // Runs `load` on its own thread (without threads: keeps it for the first wait());
    // at most one load at a time (a second start waits for the first to end).
    static void start(std::function<void()> load);
    // Returns once no load runs (without threads: runs a kept load first); at once
    // when called by the load itself.
    static void wait();
};
