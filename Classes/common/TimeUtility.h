#pragma once
// How long numbered events take, in processor time, and the local time as text.
#include <ctime>
#include <string>

// Event ids run from 0 to EVENT_ID_AMOUNT - 1.
inline constexpr int EVENT_ID_AMOUNT = 10;

class TimeUtility {
public:
    static TimeUtility* sharedUtility();
    // Tests only (see GameSingletons): the next sharedUtility() has no events started.
    static void resetSharedForTesting();
    virtual ~TimeUtility() = default;

    // Ids outside 0 .. EVENT_ID_AMOUNT - 1 are refused with a message; stopTime then
    // gives -1.
    void startTiming(int eventId);
    int stopTime(int eventId);

    // "2026-03-05-07-08-09" and "202635789" for the current local time.
    static std::string time_stamp_string();
    static std::string time_stamp_string2();
    // The same two forms of a given local time.
    static std::string time_stamp_string(const std::tm& local);
    static std::string time_stamp_string2(const std::tm& local);

private:
    TimeUtility() = default;
    std::clock_t m_starts[EVENT_ID_AMOUNT] = {};
};
