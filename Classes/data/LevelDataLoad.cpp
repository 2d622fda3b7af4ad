#include "data/LevelDataLoad.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// The load's state lives here, not as members of the class: statics built at start-up
// have no place in a header.
std::atomic<bool> s_running{false};
std::mutex s_joinMutex;
std::thread s_thread;

// Set on the load's own thread: its calls into the level data must not wait for itself.
thread_local bool t_loading = false;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
std::function<void()> s_kept;
#endif

}  // namespace

void LevelDataLoad::start(std::function<void()> load)
{
    wait();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    s_kept = std::move(load);
    s_running.store(true, std::memory_order_release);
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
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    const std::function<void()> load = std::move(s_kept);
    s_kept = nullptr;
    t_loading = true;
    if (load)
        load();
    t_loading = false;
    s_running.store(false, std::memory_order_release);
#else
    std::lock_guard<std::mutex> lock(s_joinMutex);
    if (s_thread.joinable())
        s_thread.join();  // everything the load wrote is seen from here on
    s_running.store(false, std::memory_order_release);
#endif
}
