/*
 * Runs timed callbacks for owners, each timer known by its owner and key, and functions queued for
 * the main thread. step() drains the queue first, then offers the elapsed time to a snapshot of
 * the timers, skipping removed ones and paused owners. The removed flag links the two lists: a
 * timer stopped by a callback leaves m_timers at once but may still sit in the snapshot. The mutex
 * guards only the function queue, so the timers themselves belong to one thread.
 */
#include "engine/TimerRunner.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

void TimerRunner::startTimer(const Callback& callback, const void* owner, const std::string& key, float interval,
                             bool paused, unsigned int repeat, float delay)
{
    if (!callback)
        return;
    // A second start under the same key and owner replaces the first timer, and its elapsed time
    // starts again from zero.
    stopTimer(key, owner);
    auto timer = std::make_shared<Timer>();
    timer->callback = callback;
    timer->owner = owner;
    timer->key = key;
    timer->interval = interval > 0 ? interval : 0;
    timer->delay = delay > 0 ? delay : 0;
    timer->repeat = repeat;
    m_timers.push_back(timer);
    // Pausing is kept per owner, so this flag also pauses or resumes the owner's other timers.
    if (paused)
        m_paused.insert(owner);
    else
        m_paused.erase(owner);
}

void TimerRunner::stopTimer(const std::string& key, const void* owner)
{
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if ((*it)->owner == owner && (*it)->key == key && !(*it)->removed) {
            (*it)->removed = true;
            m_timers.erase(it);
            return;
        }
    }
}

void TimerRunner::stopTimersOf(const void* owner)
{
    for (auto& timer : m_timers)
        if (timer->owner == owner)
            timer->removed = true;
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](const TimerPtr& t) { return t->removed; }),
                   m_timers.end());
    m_paused.erase(owner);
}

void TimerRunner::stopAllTimers()
{
    for (auto& timer : m_timers)
        timer->removed = true;
    m_timers.clear();
    m_paused.clear();
    std::lock_guard<std::mutex> lock(m_functionsMutex);
    m_functions.clear();
}

bool TimerRunner::hasTimer(const std::string& key, const void* owner) const
{
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const TimerPtr& t) { return !t->removed && t->owner == owner && t->key == key; });
}

std::size_t TimerRunner::size() const
{
    return m_timers.size();
}

void TimerRunner::pauseOwner(const void* owner)
{
    m_paused.insert(owner);
}

void TimerRunner::resumeOwner(const void* owner)
{
    m_paused.erase(owner);
}

void TimerRunner::runOnMainThread(std::function<void()> function)
{
    if (!function)
        return;
    std::lock_guard<std::mutex> lock(m_functionsMutex);
    m_functions.push_back(std::move(function));
}

void TimerRunner::runQueuedOnMainThread()
{
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(m_functionsMutex);
        // Swapped out so that the functions run without the lock; one that queues another neither
        // deadlocks nor extends this round.
        functions.swap(m_functions);
    }
    for (auto& function : functions)
        function();
}

bool TimerRunner::fire(Timer& timer, float dt)
{
    timer.elapsed += dt;
    // With delay 2 and interval 0.5 the first call comes after 2 seconds, later ones every 0.5.
    const float threshold = (!timer.ranOnce && timer.delay > 0) ? timer.delay : timer.interval;
    if (timer.elapsed + kTimeEpsilon < threshold)
        return false;
    const float passed = static_cast<float>(timer.elapsed);
    timer.elapsed = 0;
    timer.ranOnce = true;
    timer.callback(passed);
    if (timer.repeat == kRepeatForever)
        return false;
    // The count is of extra calls: repeat 2 fires, drops to 1, fires, drops to 0, then fires a
    // third and last time.
    if (timer.repeat == 0)
        return true;
    --timer.repeat;
    return false;
}

void TimerRunner::step(float dt)
{
    runQueuedOnMainThread();
    if (m_updating)
        return;  // a callback stepping the timer runner again runs no timers
    m_updating = true;
    m_snapshot.assign(m_timers.begin(), m_timers.end());  // keeps the callbacks alive too
    for (const TimerPtr& timer : m_snapshot) {
        if (timer->removed || m_paused.count(timer->owner))
            continue;
        // If the callback restarted its own key, this timer is already marked removed, and
        // stopping by key would kill the new one.
        if (fire(*timer, dt) && !timer->removed)
            stopTimer(timer->key, timer->owner);
    }
    m_snapshot.clear();
    m_updating = false;
}

}  // namespace engine
