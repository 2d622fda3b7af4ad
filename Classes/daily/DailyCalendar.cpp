/*
 * Builds the calendar page's view of a month by combining the date arithmetic of DailyDate with
 * the marks in DailyRecord. It keeps no state of its own; today is passed in.
 */
#include "daily/DailyCalendar.h"

#include "daily/DailyRecord.h"

std::vector<DailyCalendar::Day> DailyCalendar::month(int year, int month, const DailyDate& today, DailyRecord& record)
{
    std::vector<Day> days;
    // A month outside 1..12 has 0 days, which gives an empty list.
    const int count = DailyDate::daysInMonth(year, month);
    for (int d = 1; d <= count; ++d) {
        Day day;
        day.date = {year, month, d};
        // Depends on the date alone, so a day already passed can still be unplayable if the clock
        // was set back.
        day.playable = day.date <= today;
        const DailyRecord::Mark mark = record.markOf(day.date);
        // A day passed keeps its mark even when the clock now says it is still to come.
        if (mark.passed)
            day.state = mark.noHint ? State::PassedNoHint : State::Passed;
        else if (day.date == today)
            day.state = State::Today;
        else if (day.date < today)
            day.state = State::Missed;
        else
            day.state = State::Future;
        days.push_back(day);
    }
    return days;
}

int DailyCalendar::leadingBlanks(int year, int month)
{
    return DailyDate{year, month, 1}.weekday();
}

void DailyCalendar::step(int& year, int& month, int by)
{
    // Months are counted in one number so that years carry over: December 2025 plus 1 is 24312,
    // which splits into 2026 and month 1.
    const int index = year * 12 + (month - 1) + by;
    year = index / 12;
    month = index % 12 + 1;
}

bool DailyCalendar::isShown(int year, int month, const DailyDate& today)
{
    const int index = year * 12 + month - 1;
    return year >= 1900 && month >= 1 && month <= 12 && index <= today.year * 12 + today.month - 1;
}
