#include "engine/platform/Clock.h"

namespace engine {

std::clock_t processorTime()
{
    return std::clock();
}

}  // namespace engine
