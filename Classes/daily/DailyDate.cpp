/*
 * Converts calendar days to and from a day count, a numeric key and text, and decides which day is
 * today. Arithmetic such as plusDays and weekday goes through the day count, where month and year
 * ends need no special care. The fixed date is shared by the whole process and overrides the clock
 * while s_fixed is set.
 */
#include "daily/DailyDate.h"

#include <cstdio>
#include <ctime>

#include "engine/platform/Clock.h"
#include "common/GameSingletons.h"

namespace {

bool s_fixed = false;
DailyDate s_fixedDate;

bool isLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

int DailyDate::daysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return kDays[month - 1] + (month == 2 && isLeap(year) ? 1 : 0);
}

bool DailyDate::isValid() const
{
    return year >= 1900 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

// Days are counted in eras of 400 years (146097 days), each starting on a 1 March, so
// the leap day is the last day of its year of the era.
long DailyDate::daysSinceEpoch() const
{
    // January and February count with the year before, as the counted year starts in March.
    const long y = long(year) - (month <= 2 ? 1 : 0);
    // Rounds down for negative years as well, where plain division would round toward zero.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yearOfEra = y - era * 400;
    // Days before the month, counted from March, by a formula that follows the 31 and 30 day
    // pattern. For 1970-01-01 the month number is 10, giving 306; with year 369 of era 4 the total
    // is 719468, and the result is 0.
    const long dayOfYear = (153L * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

DailyDate DailyDate::fromDays(long days)
{
    const long z = days + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long dayOfEra = z - era * 146097;
    // Takes the leap days out before dividing by 365, so the last day of a leap year is not
    // counted into the next.
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // The month counted from March: day 306 gives 10, which is January, and the day works out as
    // 1.
    const long mp = (5 * dayOfYear + 2) / 153;
    DailyDate d;
    d.day = int(dayOfYear - (153 * mp + 2) / 5 + 1);
    d.month = int(mp < 10 ? mp + 3 : mp - 9);
    d.year = int(yearOfEra + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

int DailyDate::weekday() const
{
    // 1970-01-01 was a Thursday (3, counting from Monday).
    const long w = (daysSinceEpoch() + 3) % 7;
    // The remainder of a negative number is negative in C++: 1969-12-28 is day -4, giving -1,
    // which becomes 6, a Sunday.
    return int(w < 0 ? w + 7 : w);
}

bool DailyDate::fromKey(int key, DailyDate& out)
{
    DailyDate d;
    // 20240229 splits into 2024, 02 and 29. out is written only once the date proves real.
    d.year = key / 10000;
    d.month = key / 100 % 100;
    d.day = key % 100;
    if (!d.isValid())
        return false;
    out = d;
    return true;
}

std::string DailyDate::text() const
{
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", year, month, day);
    return out;
}

bool DailyDate::parse(const std::string& text, DailyDate& out)
{
    // The length is tested first, so the fixed positions read below all exist.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    int parts[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            parts[p] = parts[p] * 10 + (text[i] - '0');
        }
    }
    DailyDate d;
    d.year = parts[0];
    d.month = parts[1];
    d.day = parts[2];
    if (!d.isValid())
        return false;
    out = d;
    return true;
}

DailyDate DailyDate::today()
{
    if (s_fixed)
        return s_fixedDate;
    const std::time_t now = engine::currentTime();
    std::tm local = {};
    DailyDate d;
    if (!localtime_r(&now, &local))
        return d;  // a clock no calendar can show: the first day of 1970
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    // A year outside 1900..9999 falls back to 1970-01-01 too.
    return d.isValid() ? d : DailyDate();
}

void DailyDate::fixToday(const DailyDate& date)
{
    // Tests drop a fixed date with the game's singletons, so none leaks into the next.
    GameSingletons::add(&DailyDate::clearFixedToday);
    s_fixed = true;
    s_fixedDate = date;
}

void DailyDate::clearFixedToday()
{
    // The old date stays in s_fixedDate but is not read while the flag is off.
    s_fixed = false;
}
