#pragma once
// The platform's clocks, behind functions so that timing code can be tested and a run
// can be repeated.
//
// processorTime: processor time of the process in clock ticks of 1/1000000 second (the
// clock() reading). currentTime: the calendar time in whole seconds (the time()
// reading), unless a fixed time was set: a headless host fixes it, so that whatever is
// seeded or stamped from it gives the same run twice.
#include <ctime>

namespace engine {

std::clock_t processorTime();

std::time_t currentTime();
// From now on currentTime() gives t, until clearFixedTime().
void setFixedTime(std::time_t t);
void clearFixedTime();

}  // namespace engine
