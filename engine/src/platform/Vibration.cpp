/*
 * Passes vibration requests to one replaceable handler; without a handler, or with a duration of
 * zero or less, pulse does nothing.
 */
#include "engine/platform/Vibration.h"

#include <utility>

namespace engine {
namespace {

Vibration::Handler& handler()
{
    static Vibration::Handler instance;
    return instance;
}

}  // namespace

void Vibration::setHandler(Handler h)
{
    handler() = std::move(h);
}

void Vibration::pulse(int milliseconds)
{
    if (milliseconds > 0 && handler())
        handler()(milliseconds);
}

}  // namespace engine
