#pragma once
// Timed callbacks by (target, key), run by Theatre::step in the order they were
// scheduled. A callback with interval 0 runs on every step with that step's dt; with an
// interval it runs once its target's time since the last run reaches the interval and
// gets that time. Callbacks of a paused target (a node off stage) do not run.
// Scheduling and unscheduling from inside a callback is allowed: the run goes over a
// snapshot, unscheduled callbacks are skipped, new ones start on the next step.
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

    // Replaces a callback with the same (target, key).
    void startTimer(const Callback& callback, const void* target, const std::string& key, float interval, bool paused,
                    unsigned int repeat = kRepeatForever, float delay = 0);
    void stopTimer(const std::string& key, const void* target);
    void stopTimersOf(const void* target);
    void stopAllTimers();
    bool hasTimer(const std::string& key, const void* target) const;
    std::size_t size() const;

    void pauseOwner(const void* target);
    void resumeOwner(const void* target);

    void runOnMainThread(std::function<void()> function);

    void update(float dt);

private:
    struct Timer {
        Callback callback;
        const void* target;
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
