#pragma once
// One month of the puzzle of the day as the calendar page shows it: every day with what
// the player made of it, laid out in weeks that start on Monday. Days up to today can
// be played; days after it cannot. The current month is the last one shown; every month
// before it can be shown, back to the calendar's first year.
#include <vector>

#include "daily/DailyDate.h"

class DailyRecord;

class DailyCalendar {
public:
    enum class State {
        Passed,        // passed, with a hint
        PassedNoHint,  // passed at least once without a hint
        Missed,        // an earlier day not passed (still playable)
        Today,         // today, not yet passed
        Future,        // after today: not playable
    };
    struct Day {
        DailyDate date;
        State state = State::Future;
        bool playable = false;
    };

    // The month's days in order, their states as of `today`.
    static std::vector<Day> month(int year, int month, const DailyDate& today, DailyRecord& record);
    // Empty cells before the first of the month in a week from Monday.
    static int leadingBlanks(int year, int month);
    // The month before or after (year and month moved together).
    static void step(int& year, int& month, int by);
    // Whether the calendar shows the month: not after today's, not before the first year.
    static bool isShown(int year, int month, const DailyDate& today);
};
