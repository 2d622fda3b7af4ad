#pragma once
// Timers: callbacks by (owner, key), run by Theatre::step in the order they were
// started. A timer with interval 0 runs on every step with that step's dt; with an
// interval it runs once its owner's time since the last run reaches the interval and
// gets that time. Timers of a paused owner (a node off stage) do not run. Starting and
// stopping timers from inside a callback is allowed: the run goes over a snapshot,
// stopped timers are skipped, new ones start on the next step.
//
// runOnMainThread may be called from any thread; the functions run, in
// order, at the start of the next step.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class TimerRunner {
public:
    using Callback = std::function<void(float)>;
    // repeat: how many more times after the first run; kRepeatForever runs until removed.
    static constexpr unsigned int kRepeatForever = ~0u;

    TimerRunner() = default;

    // Replaces a timer with the same (owner, key). The owner is only a key (a node, or
    // another object of the caller's); it is not retained.
    void startTimer(const Callback& callback, const void* owner, const std::string& key, float interval, bool paused,
                    unsigned int repeat = kRepeatForever, float delay = 0);
    void stopTimer(const std::string& key, const void* owner);
    void stopTimersOf(const void* owner);
    void stopAllTimers();
    bool hasTimer(const std::string& key, const void* owner) const;
    std::size_t size() const;

    void pauseOwner(const void* owner);
    void resumeOwner(const void* owner);

    void runOnMainThread(std::function<void()> function);

    void step(float dt);

private:
    struct Timer {
        Callback callback;
        const void* owner;
        std::string key;
        float interval;
        float delay;
        unsigned int repeat;
        double elapsed = 0;
        bool ranOnce = false;
        bool removed = false;
    };
    using TimerPtr = std::shared_ptr<Timer>;
    void runQueuedOnMainThread();
    bool fire(Timer& timer, float dt);  // true when the timer is used up

    std::vector<TimerPtr> m_timers;
    std::vector<TimerPtr> m_snapshot;  // the walk's copy, kept for its capacity
    bool m_updating = false;
    std::unordered_set<const void*> m_paused;
    std::mutex m_functionsMutex;
    std::vector<std::function<void()>> m_functions;
};

}  // namespace engine
