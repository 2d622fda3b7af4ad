/*
 * Gives the processor time and the current time; a time set by setFixedTime replaces the system's
 * for currentTime until clearFixedTime.
 */
#include "engine/platform/Clock.h"

namespace engine {

namespace {

bool s_timeIsFixed = false;
std::time_t s_fixedTime = 0;

}  // namespace

std::clock_t processorTime()
{
    return std::clock();
}

std::time_t currentTime()
{
    return s_timeIsFixed ? s_fixedTime : std::time(nullptr);
}

void setFixedTime(std::time_t t)
{
    s_timeIsFixed = true;
    s_fixedTime = t;
}

void clearFixedTime()
{
    s_timeIsFixed = false;
}

}  // namespace engine
