#include "engine/TimerRunner.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

void TimerRunner::startTimer(const Callback& callback, const void* target, const std::string& key, float interval,
                             bool paused, unsigned int repeat, float delay)
{
    if (!callback)
        return;
    stopTimer(key, target);
    auto timer = std::make_shared<Timer>();
    timer->callback = callback;
    timer->target = target;
    timer->key = key;
    timer->interval = interval > 0 ? interval : 0;
    timer->delay = delay > 0 ? delay : 0;
    timer->repeat = repeat;
    m_timers.push_back(timer);
    if (paused)
        m_paused.insert(target);
    else
        m_paused.erase(target);
}

void TimerRunner::stopTimer(const std::string& key, const void* target)
{
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if ((*it)->target == target && (*it)->key == key && !(*it)->removed) {
            (*it)->removed = true;
            m_timers.erase(it);
            return;
        }
    }
}

void TimerRunner::stopTimersOf(const void* target)
{
    for (auto& timer : m_timers)
        if (timer->target == target)
            timer->removed = true;
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](const TimerPtr& t) { return t->removed; }),
                   m_timers.end());
    m_paused.erase(target);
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

bool TimerRunner::hasTimer(const std::string& key, const void* target) const
{
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const TimerPtr& t) { return !t->removed && t->target == target && t->key == key; });
}

std::size_t TimerRunner::size() const
{
    return m_timers.size();
}

void TimerRunner::pauseOwner(const void* target)
{
    m_paused.insert(target);
}

void TimerRunner::resumeOwner(const void* target)
{
    m_paused.erase(target);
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
        functions.swap(m_functions);
    }
    for (auto& function : functions)
        function();
}

bool TimerRunner::fire(Timer& timer, float dt)
{
    timer.elapsed += dt;
    const float threshold = (!timer.ranOnce && timer.delay > 0) ? timer.delay : timer.interval;
    if (timer.elapsed + kTimeEpsilon < threshold)
        return false;
    const float passed = static_cast<float>(timer.elapsed);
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

void TimerRunner::update(float dt)
{
    runQueuedOnMainThread();
    if (m_updating)
        return;  // a callback stepping the scheduler again runs no timers
    m_updating = true;
    m_snapshot.assign(m_timers.begin(), m_timers.end());  // keeps the callbacks alive too
    for (const TimerPtr& timer : m_snapshot) {
        if (timer->removed || m_paused.count(timer->target))
            continue;
        if (fire(*timer, dt) && !timer->removed)
            stopTimer(timer->key, timer->target);
    }
    m_snapshot.clear();
    m_updating = false;
}

}  // namespace engine
