#pragma once
// Processor time of the process in clock ticks of 1/1000000 second (the clock()
// reading), behind one function so timing code can be tested.
#include <ctime>

namespace engine {

std::clock_t processorTime();

}  // namespace engine
