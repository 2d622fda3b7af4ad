#include "data/LevelDataLoad.h"

#include <cstdlib>
#include <utility>

namespace {

// Set on the load's own thread: its calls into the level data must not wait for itself.
thread_local bool t_loading = false;

}  // namespace

std::atomic<bool> LevelDataLoad::s_running{false};
std::mutex LevelDataLoad::s_joinMutex;
std::thread LevelDataLoad::s_thread;

void LevelDataLoad::start(std::function<void()> load)
{
    wait();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    load();
#else
    // A thread still running when the program's statics go would end the program
    // with an abort: whatever leaves by exit() without asking for the data first
    // waits for the load here.
    static const bool s_waitsAtExit = std::atexit([] { wait(); }) == 0;
    (void)s_waitsAtExit;
    std::lock_guard<std::mutex> lock(s_joinMutex);
    s_running.store(true, std::memory_order_release);
    s_thread = std::thread([load = std::move(load)] {
        t_loading = true;
        load();
    });
#endif
}

void LevelDataLoad::wait()
{
    if (!s_running.load(std::memory_order_acquire) || t_loading)
        return;
    std::lock_guard<std::mutex> lock(s_joinMutex);
    if (s_thread.joinable())
        s_thread.join();  // everything the load wrote is seen from here on
    s_running.store(false, std::memory_order_release);
}
