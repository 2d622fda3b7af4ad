// The calendar arithmetic of the puzzle of the day: days counted across month ends,
// year ends, leap days and centuries, weekdays, the stored key, the text a date is
// fixed by, and today from the engine's clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "daily/DailyDate.h"
#include "engine/platform/Clock.h"

namespace {

// Turns text into a date for the tests below, reporting text that does not parse but still
// returning a date. The tests compare day numbers, weekdays, texts and keys with fixed values,
// then walk four centuries to show that the conversions undo each other. The last one changes the
// time zone, the engine's clock and the fixed date, which are shared by the whole process, and
// puts them back at its end.
DailyDate date(const char* text)
{
    DailyDate d;
    EXPECT_TRUE(DailyDate::parse(text, d)) << text;
    return d;
}

}  // namespace

TEST(DailyDateTest, CountsDaysAndWeekdaysAcrossMonthsYearsAndLeapDays)
{
    // The century rule shows in the pairs: 11016 to 11017 leaves 29 February 2000, while 47540 to
    // 47541 goes straight from 28 February to 1 March 2100.
    const struct {
        const char* text;
        long days;    // since 1970-01-01
        int weekday;  // 0 Monday
    } cases[] = {
        {"1970-01-01", 0, 3},     {"1969-12-31", -1, 2},    {"1900-03-01", -25508, 3}, {"2000-02-29", 11016, 1},
        {"2000-03-01", 11017, 2}, {"2023-12-31", 19722, 6}, {"2024-01-01", 19723, 0},  {"2024-02-29", 19782, 3},
        {"2024-03-01", 19783, 4}, {"2100-02-28", 47540, 6}, {"2100-03-01", 47541, 0},  {"9999-12-31", 2932896, 4},
    };
    for (const auto& c : cases) {
        const DailyDate d = date(c.text);
        EXPECT_EQ(d.daysSinceEpoch(), c.days) << c.text;
        // Day 0 is a Thursday, 3, so the weekday is the day number plus 3, modulo 7. Before 1970
        // the remainder must be wrapped: -25508 + 3 leaves -4, which counts as 3.
        EXPECT_EQ(d.weekday(), c.weekday) << c.text;
        EXPECT_EQ(DailyDate::fromDays(c.days).text(), c.text);
    }
    // Every day of four centuries comes back as itself and follows the one before.
    DailyDate previous = date("1999-12-31");
    for (long day = previous.daysSinceEpoch() + 1; day < date("2400-01-01").daysSinceEpoch(); ++day) {
        const DailyDate d = DailyDate::fromDays(day);
        // Assertions stop at the first wrong day instead of reporting thousands after it.
        ASSERT_TRUE(d.isValid()) << day;
        ASSERT_EQ(d.daysSinceEpoch(), day);
        ASSERT_TRUE(previous < d);
        ASSERT_EQ(d.weekday(), (previous.weekday() + 1) % 7);
        previous = d;
    }
    EXPECT_EQ(date("2024-02-28").plusDays(1).text(), "2024-02-29");
    EXPECT_EQ(date("2023-02-28").plusDays(1).text(), "2023-03-01");
    EXPECT_EQ(date("2024-12-31").plusDays(1).text(), "2025-01-01");
    EXPECT_EQ(date("2025-01-01").plusDays(-1).text(), "2024-12-31");
}

TEST(DailyDateTest, ReadsOnlyRealDatesAndKeysThemAsTheyAreStored)
{
    // 1899-12-31 is a real day but still refused, as it lies before 1900.
    for (const char* bad : {"", "2024-2-29", "2023-02-29", "1900-02-29", "2024-13-01", "2024-00-10", "2024-04-31",
                            "1899-12-31", "2024-01-01 ", "2024/01/01", "+024-01-01", "２０２４-01-01"}) {
        DailyDate d;
        EXPECT_FALSE(DailyDate::parse(bad, d)) << bad;
    }
    // 2024 * 10000 + 2 * 100 + 29.
    EXPECT_EQ(date("2024-02-29").key(), 20240229);
    DailyDate d;
    EXPECT_TRUE(DailyDate::fromKey(20240229, d));
    EXPECT_EQ(d.text(), "2024-02-29");
    EXPECT_FALSE(DailyDate::fromKey(20230229, d));
    EXPECT_FALSE(DailyDate::fromKey(-1, d));
    EXPECT_EQ(DailyDate::daysInMonth(2024, 2), 29);
    EXPECT_EQ(DailyDate::daysInMonth(2100, 2), 28);
    EXPECT_EQ(DailyDate::daysInMonth(2000, 2), 29);
    EXPECT_EQ(DailyDate::daysInMonth(2024, 13), 0);
}

TEST(DailyDateTest, TodayIsTheLocalDateOfTheEnginesClockUnlessADateIsFixed)
{
    const char* zone = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv; later zone only tells whether
    // the variable was set.
    const std::string saved = zone ? zone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    engine::setFixedTime(date("2024-02-29").daysSinceEpoch() * 86400L + 23 * 3600L + 59 * 60L);
    EXPECT_EQ(DailyDate::today().text(), "2024-02-29");
    // Eight hours east the same moment is already the first of March.
    setenv("TZ", "UTC-8", 1);
    // A POSIX zone counts westwards, so UTC-8 lies ahead of UTC and 23:59 becomes 07:59 the next
    // day. tzset makes the C library read the new value.
    tzset();
    EXPECT_EQ(DailyDate::today().text(), "2024-03-01");
    // A fixed date wins over the clock; clearing it returns to the clock, which is still fixed.
    DailyDate::fixToday(date("2031-07-04"));
    EXPECT_EQ(DailyDate::today().text(), "2031-07-04");
    DailyDate::clearFixedToday();
    EXPECT_EQ(DailyDate::today().text(), "2024-03-01");
    engine::clearFixedTime();
    // An unset TZ is not the same as an empty one, so it is removed again.
    if (zone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
