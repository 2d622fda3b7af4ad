#include "engine/FixedStepClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

FixedStepClock::FixedStepClock(double interval, int maxCatchUp)
    : m_interval(interval > 0 ? interval : 1.0 / 60), m_maxCatchUp(maxCatchUp > 0 ? maxCatchUp : 1)
{}

void FixedStepClock::setInterval(double seconds)
{
    if (seconds > 0)
        m_interval = seconds;
}

int FixedStepClock::advance(double elapsedSeconds)
{
    if (elapsedSeconds > 0 && std::isfinite(elapsedSeconds))
        m_pending += elapsedSeconds;
    // A hair of tolerance: sixty frames of exactly 1/60 s must give sixty steps, not
    // fifty-nine and a remainder one rounding error short of a step.
    const double steps = std::floor(m_pending / m_interval + 1e-9);
    if (steps >= m_maxCatchUp) {
        m_pending = 0;  // the backlog beyond the cap is dropped
        return m_maxCatchUp;
    }
    m_pending = std::max(0.0, m_pending - steps * m_interval);
    return int(steps);
}

}  // namespace engine
