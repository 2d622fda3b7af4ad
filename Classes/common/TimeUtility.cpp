/*
 * Measures numbered events by the processor time between startTiming and stopTime, and formats
 * local times as text. Each event id owns one slot of m_starts, so different events may overlap
 * freely.
 */
#include "common/TimeUtility.h"

#include <cstdio>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "common/GameSingletons.h"

namespace {

TimeUtility* s_utility = nullptr;

bool validEvent(int eventId)
{
    if (eventId >= 0 && eventId < EVENT_ID_AMOUNT)
        return true;
    std::printf("event id is too large, enlarge EVENT_ID_AMOUNT in TimeUtility\n");
    // Flushed at once so the message is not left sitting in the output buffer.
    std::fflush(stdout);
    return false;
}

std::tm localNow()
{
    const std::time_t now = engine::currentTime();
    std::tm local{};
    // The reentrant form fills the caller's own struct instead of a shared static one.
    localtime_r(&now, &local);
    return local;
}

}  // namespace

TimeUtility* TimeUtility::sharedUtility()
{
    return GameSingletons::shared(
        s_utility, [] { return new TimeUtility(); }, resetSharedForTesting);
}

void TimeUtility::resetSharedForTesting()
{
    GameSingletons::drop(s_utility);
}

void TimeUtility::startTiming(int eventId)
{
    if (!validEvent(eventId))
        return;
    // Starting an event again overwrites its earlier start.
    m_starts[eventId] = engine::processorTime();
}

int TimeUtility::stopTime(int eventId)
{
    if (!validEvent(eventId))
        return -1;
    const std::clock_t now = engine::processorTime();
    // Takes a million clock ticks to the second: 12500 ticks give 12.5 ms, logged as 12.50 and
    // returned as 12. The start is left in place, so a second stop measures from the same point.
    const double elapsedMs = double(now - m_starts[eventId]) * 1000 / 1000000;
    const float elapsed = float(elapsedMs);
    engine::log("###EVENT%d : %.2fms", eventId, elapsed);
    return int(elapsed);
}

std::string TimeUtility::time_stamp_string(const std::tm& t)
{
    char text[96];
    // tm counts years from 1900 and months from 0, hence the two additions.
    std::snprintf(text, sizeof text, "%d-%02d-%02d-%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::string TimeUtility::time_stamp_string2(const std::tm& t)
{
    char text[96];
    // No padding here, so the length of the text varies with the values.
    std::snprintf(text, sizeof text, "%d%d%d%d%d%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                  t.tm_sec);
    return text;
}

std::string TimeUtility::time_stamp_string()
{
    return time_stamp_string(localNow());
}

std::string TimeUtility::time_stamp_string2()
{
    return time_stamp_string2(localNow());
}
