#pragma once
// A day of the calendar (year, month, day), the key of the puzzle of the day. Days are
// counted by whole-number arithmetic on the proleptic Gregorian calendar, so a leap day,
// a month's end and a year's end need no table and no time zone. Today is the player's
// local date by the engine's clock (which a headless run fixes), unless a date was fixed
// for the run (the host's --date, ONESTROKE_DATE), so tests and scripted plays see one.
#include <string>

struct DailyDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    // Days since 1970-01-01 (negative before).
    long daysSinceEpoch() const;
    static DailyDate fromDays(long days);
    DailyDate plusDays(long n) const { return fromDays(daysSinceEpoch() + n); }
    // 0 Monday ... 6 Sunday.
    int weekday() const;
    // 20240229 for 2024-02-29: the key the player's copy stores.
    int key() const { return year * 10000 + month * 100 + day; }
    static bool fromKey(int key, DailyDate& out);
    // "2024-02-29".
    std::string text() const;
    // A real date of the years 1900..9999 in the form "YYYY-MM-DD"; false for anything else.
    static bool parse(const std::string& text, DailyDate& out);
    static int daysInMonth(int year, int month);
    bool isValid() const;

    bool operator==(const DailyDate& o) const { return key() == o.key(); }
    bool operator!=(const DailyDate& o) const { return key() != o.key(); }
    bool operator<(const DailyDate& o) const { return key() < o.key(); }
    bool operator<=(const DailyDate& o) const { return key() <= o.key(); }

    // The player's date now: the fixed one, else the local calendar date of the engine's clock.
    static DailyDate today();
    // From now on today() is `date`, until clearFixedToday().
    static void fixToday(const DailyDate& date);
    static void clearFixedToday();
    // The variable a run's date can be fixed by, read by the desktop host.
    static const char* dateVariable() { return "ONESTROKE_DATE"; }
};
