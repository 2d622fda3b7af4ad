#pragma once
// The start's load of the level data (the player's copy made ready and opened, every
// level read) on a thread of its own, so the main menu, which shows none of it, is
// made, drawn and shown meanwhile. Whatever asks for the level database or the level
// manager first waits here until the load is over (SqliteDB::sharedDB and
// LevelManager::sharedManager call wait()), so nothing sees half-loaded data, and a
// damaged copy is still caught before anything uses it. Where there are no threads
// (the browser build) the load runs at once.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class LevelDataLoad {
public:
    // Runs `load` on its own thread; at most one load at a time (a second start
    // waits for the first to end).
    static void start(std::function<void()> load);
    // Returns once no load runs; at once when called by the load itself.
    static void wait();

private:
    static std::atomic<bool> s_running;
    static std::mutex s_joinMutex;
    static std::thread s_thread;
};
