/*
 * Runs timed callbacks, and functions queued from other threads, from update(). Timers are
 * identified by target and key, and pausing applies to a whole target. Only the function queue is
 * guarded by a mutex, so the timer methods belong on the thread that calls update(). Callbacks may
 * add or remove timers, because update() walks a snapshot and checks each timer's removed flag.
 */
#include "engine/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

void Scheduler::schedule(const Callback& callback, const void* target, const std::string& key, float interval,
                         bool paused, unsigned int repeat, float delay)
{
    if (!callback)
        return;
    // Scheduling the same key and target again replaces the old timer and starts its time afresh.
    unschedule(key, target);
    auto timer = std::make_shared<Timer>();
    timer->callback = callback;
    timer->target = target;
    timer->key = key;
    timer->interval = interval > 0 ? interval : 0;
    timer->delay = delay > 0 ? delay : 0;
    timer->repeat = repeat;
    m_timers.push_back(timer);
    // This sets the pause for all of the target's timers, not just the new one.
    if (paused)
        m_paused.insert(target);
    else
        m_paused.erase(target);
}

void Scheduler::unschedule(const std::string& key, const void* target)
{
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if ((*it)->target == target && (*it)->key == key && !(*it)->removed) {
            (*it)->removed = true;
            m_timers.erase(it);
            return;
        }
    }
}

void Scheduler::unscheduleAllForTarget(const void* target)
{
    for (auto& timer : m_timers)
        if (timer->target == target)
            timer->removed = true;
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](const TimerPtr& t) { return t->removed; }),
                   m_timers.end());
    m_paused.erase(target);
}

void Scheduler::unscheduleAll()
{
    for (auto& timer : m_timers)
        timer->removed = true;
    m_timers.clear();
    m_paused.clear();
    std::lock_guard<std::mutex> lock(m_functionsMutex);
    m_functions.clear();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const TimerPtr& t) { return !t->removed && t->target == target && t->key == key; });
}

std::size_t Scheduler::size() const
{
    return m_timers.size();
}

void Scheduler::pauseTarget(const void* target)
{
    m_paused.insert(target);
}

void Scheduler::resumeTarget(const void* target)
{
    m_paused.erase(target);
}

void Scheduler::runOnMainThread(std::function<void()> function)
{
    if (!function)
        return;
    std::lock_guard<std::mutex> lock(m_functionsMutex);
    m_functions.push_back(std::move(function));
}

void Scheduler::runQueuedOnMainThread()
{
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(m_functionsMutex);
        functions.swap(m_functions);
    }
    // Run with the mutex free, so a function may queue another without a deadlock; that one waits
    // for the next call.
    for (auto& function : functions)
        function();
}

// Returns true when the timer has finished. Repeat counts the runs after the first, so 2 means
// three runs.
bool Scheduler::fire(Timer& timer, float dt)
{
    timer.elapsed += dt;
    // A delay replaces the interval for the first run only; it is not added to it.
    const float threshold = (!timer.ranOnce && timer.delay > 0) ? timer.delay : timer.interval;
    // The tolerance lets steps whose sum falls just short through rounding still fire on time.
    if (timer.elapsed + kTimeEpsilon < threshold)
        return false;
    const float passed = static_cast<float>(timer.elapsed);
    // Time past the threshold is not carried over: an interval of 1 with steps of 0.6 fires at 1.2
    // and then at 2.4.
    timer.elapsed = 0;
    timer.ranOnce = true;
    timer.callback(passed);
    if (timer.repeat == kRepeatForever)
        return false;
    if (timer.repeat == 0)
        return true;
    --timer.repeat;
    return false;
}

void Scheduler::update(float dt)
{
    runQueuedOnMainThread();
    if (m_updating)
        return;  // a callback stepping the scheduler again runs no timers
    m_updating = true;
    m_snapshot.assign(m_timers.begin(), m_timers.end());  // keeps the callbacks alive too
    for (const TimerPtr& timer : m_snapshot) {
        if (timer->removed || m_paused.count(timer->target))
            continue;
        // If the callback scheduled its own key anew, this timer is already marked removed, and
        // unscheduling by key would drop the new one.
        if (fire(*timer, dt) && !timer->removed)
            unschedule(timer->key, timer->target);
    }
    m_snapshot.clear();
    m_updating = false;
}

}  // namespace engine
