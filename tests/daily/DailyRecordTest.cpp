// What the player earns with the puzzle of the day: passes kept in the player's copy
// (table draldaily) and only ever raised, the streak across a month's end, a year's end,
// a leap day, a missed day, a day passed late and a clock moved back, a pass the file
// refuses, the note a browser keeps, and the calendar's marks after a repair of a
// damaged copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "daily/DailyCalendar.h"
#include "daily/DailyDate.h"
#include "daily/DailyNote.h"
#include "daily/DailyRecord.h"
#include "data/LevelManager.h"
#include "data/LevelSchema.h"
#include "data/SqliteDB.h"
#include "common/GameSingletons.h"
#include "support/HeadlessGame.h"

namespace {

// Usable inside an expression, so it returns a value and can only use the non-fatal EXPECT: a text
// that does not parse fails the test, but the caller still gets a DailyDate and runs on.
DailyDate date(const std::string& text)
{
    DailyDate d;
    EXPECT_TRUE(DailyDate::parse(text, d)) << text;
    return d;
}

// Row callback in sqlite's form, with `context` being the string to append to. Columns are joined
// by "|", SQL NULL is spelled NULL and ";" closes the row, so day 20240301 with marks 0 and 1 and
// no stroke gives "20240301|0|1|NULL;".
int rowText(void* context, int columns, char** values, char**)
{
    auto* out = static_cast<std::string*>(context);
    for (int i = 0; i < columns; ++i)
        *out += std::string(i ? "|" : "") + (values[i] ? values[i] : "NULL");
    *out += ";";
    // A nonzero return would tell sqlite to stop the query, and the rows after this one would be
    // missing from the text.
    return 0;
}

class DailyRecordTest : public HeadlessGame {
protected:
    GameConfig config() const override
    {
        GameConfig c;
        c.loadLevels = false;
        return c;
    }
    // Asked for at each call, so that no test holds a pointer across
    // GameSingletons::resetForTesting().
    DailyRecord* record() { return DailyRecord::sharedRecord(); }
    // Every row of the table, "day|nohint|ontime|answer;" in day order.
    std::string rows()
    {
        // Goes to the database and not to the record, so it shows what was really written, even
        // while the record holds a pass the file refused. Days are stored as yyyymmdd numbers, so
        // ordering by them is ordering by date.
        std::string out;
        SqliteDB::sharedDB()->getRecords("select day, nohint, ontime, answer from draldaily order by day;", rowText,
                                         &out);
        return out;
    }
    // The record read afresh from the file, as at the next start.
    void restart()
    {
        // The next question to the record has to read the table again. The check on isLoaded()
        // keeps a test from comparing remembered marks when it means to compare stored ones.
        record()->forget();
        EXPECT_FALSE(record()->isLoaded());
    }
};

}  // namespace

TEST_F(DailyRecordTest, TheStreakCountsDaysPassedOnTheirDayWhereverMonthsAndYearsEnd)
{
    struct Pass {
        const char* day;
        bool onTime;
    };
    // The run is counted back from today, or from yesterday while today is open. With the 1st,
    // 2nd, 4th and 5th passed and today the 5th, the 5th and 4th count and the missing 3rd ends
    // it: 2. When today lies before the newest pass, as with the clock moved back, the run up to
    // that pass still counts.
    const struct {
        const char* what;
        std::vector<Pass> passes;
        const char* today;
        int streak;
    } cases[] = {
        {"nothing passed", {}, "2025-03-04", 0},
        {"today passed", {{"2025-03-04", true}}, "2025-03-04", 1},
        {"yesterday passed, today still open", {{"2025-03-03", true}}, "2025-03-04", 1},
        {"the day before yesterday: broken", {{"2025-03-02", true}}, "2025-03-04", 0},
        {"across a month's end", {{"2025-01-30", true}, {"2025-01-31", true}, {"2025-02-01", true}}, "2025-02-01", 3},
        {"across a year's end", {{"2024-12-30", true}, {"2024-12-31", true}, {"2025-01-01", true}}, "2025-01-02", 3},
        {"over a leap day", {{"2024-02-28", true}, {"2024-02-29", true}, {"2024-03-01", true}}, "2024-03-01", 3},
        {"no leap day in 2023", {{"2023-02-28", true}, {"2023-03-01", true}}, "2023-03-01", 2},
        {"a leap day missed", {{"2024-02-28", true}, {"2024-03-01", true}}, "2024-03-01", 1},
        {"a missed day starts the count again",
         {{"2025-03-01", true}, {"2025-03-02", true}, {"2025-03-04", true}, {"2025-03-05", true}},
         "2025-03-05",
         2},
        {"a day passed late fills the calendar, not the streak",
         {{"2025-03-01", true}, {"2025-03-02", true}, {"2025-03-03", false}, {"2025-03-04", true}},
         "2025-03-04",
         1},
        {"the clock moved back a week: the streak stands",
         {{"2025-03-01", true}, {"2025-03-02", true}, {"2025-03-03", true}},
         "2025-02-24",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share days, so each needs a fresh table and a fresh record. If the 3rd of
        // March kept its on-time mark from an earlier case, the late pass could not lower it, and
        // that case would count 4 instead of 1.
        useDatabase(shippedDatabase());
        GameSingletons::resetForTesting();
        for (const Pass& p : c.passes)
            EXPECT_TRUE(record()->recordPass(date(p.day), false, p.onTime, {0, 1}));
        EXPECT_EQ(record()->streak(date(c.today)), c.streak);
        restart();
        EXPECT_EQ(record()->streak(date(c.today)), c.streak) << "read from the file";
    }
}

TEST_F(DailyRecordTest, APassIsStoredOnceAndItsMarksAreNeverTakenAway)
{
    EXPECT_EQ(rows(), "") << "the table is made when the record is first read";
    const DailyDate day = date("2025-03-04");
    EXPECT_FALSE(record()->markOf(day).passed);
    // The flags are no hint and on time, in that order, followed by the stroke as dot ids. The
    // stroke is stored as JSON ending in a line feed, hence the "\n" before the ";" in the
    // expected rows.
    EXPECT_TRUE(record()->recordPass(day, true, true, {3, 1, 2}));
    EXPECT_EQ(rows(), "20250304|1|1|[{\"id\":3},{\"id\":1},{\"id\":2}]\n;");
    // Played again later, with a hint: the day keeps both marks; the newest stroke is stored.
    EXPECT_TRUE(record()->recordPass(day, false, false, {2, 1}));
    EXPECT_EQ(rows(), "20250304|1|1|[{\"id\":2},{\"id\":1}]\n;");
    restart();
    const DailyRecord::Mark mark = record()->markOf(day);
    EXPECT_TRUE(mark.passed);
    EXPECT_TRUE(mark.noHint);
    EXPECT_TRUE(mark.onTime);
    EXPECT_FALSE(record()->markOf(date("2025-03-05")).passed);
}

TEST_F(DailyRecordTest, APassTheFileRefusesIsKeptAndWrittenWithTheNext)
{
    record()->markOf(date("2025-03-01"));  // read, with the table made
    // Makes sqlite refuse writes on this connection while reads go on working, so rows() can still
    // look at the table.
    SqliteDB::sharedDB()->execute("pragma query_only = 1;");
    EXPECT_FALSE(record()->recordPass(date("2025-03-03"), true, true, {0, 1}));
    EXPECT_TRUE(record()->hasUnsaved());
    EXPECT_TRUE(record()->markOf(date("2025-03-03")).passed) << "the calendar shows it meanwhile";
    EXPECT_EQ(rows(), "");
    SqliteDB::sharedDB()->execute("pragma query_only = 0;");
    // One later pass that gets through also writes the waiting one, with its own marks and stroke,
    // and only then is nothing left unsaved.
    EXPECT_TRUE(record()->recordPass(date("2025-03-04"), false, true, {1, 0}));
    EXPECT_FALSE(record()->hasUnsaved());
    EXPECT_EQ(rows(), "20250303|1|1|[{\"id\":0},{\"id\":1}]\n;20250304|0|1|[{\"id\":1},{\"id\":0}]\n;");
    EXPECT_EQ(record()->streak(date("2025-03-04")), 2);
}

TEST_F(DailyRecordTest, TheCalendarShowsEveryDayAsThePlayerLeftIt)
{
    record()->recordPass(date("2025-03-02"), false, true, {});
    record()->recordPass(date("2025-03-03"), true, false, {});
    // Entry 0 is the 1st of the month. The 3rd was passed late but without a hint and still shows
    // PassedNoHint: lateness matters to the streak, not to the calendar.
    const std::vector<DailyCalendar::Day> days = DailyCalendar::month(2025, 3, date("2025-03-04"), *record());
    ASSERT_EQ(days.size(), 31u);
    EXPECT_EQ(days[0].state, DailyCalendar::State::Missed);
    EXPECT_EQ(days[1].state, DailyCalendar::State::Passed);
    EXPECT_EQ(days[2].state, DailyCalendar::State::PassedNoHint);
    EXPECT_EQ(days[3].state, DailyCalendar::State::Today);
    EXPECT_EQ(days[4].state, DailyCalendar::State::Future);
    EXPECT_TRUE(days[3].playable);
    EXPECT_FALSE(days[4].playable);
    // The clock moved back: the passed days keep their marks, though not playable now.
    const std::vector<DailyCalendar::Day> back = DailyCalendar::month(2025, 3, date("2025-02-20"), *record());
    EXPECT_EQ(back[1].state, DailyCalendar::State::Passed);
    EXPECT_EQ(back[2].state, DailyCalendar::State::PassedNoHint);
    EXPECT_FALSE(back[1].playable);
    // The same 1st of March that was Missed above is Future here, because an unpassed day is
    // judged only against the given today.
    EXPECT_EQ(back[0].state, DailyCalendar::State::Future);
    // March 2025 starts on a Saturday; months step over years; none after today's shows.
    EXPECT_EQ(DailyCalendar::leadingBlanks(2025, 3), 5);
    // April 2024 starts on a Monday and needs no blank cell, so weeks begin on Monday; the
    // Saturday above has Monday to Friday before it, which makes 5.
    EXPECT_EQ(DailyCalendar::leadingBlanks(2024, 4), 0);
    int year = 2025, month = 1;
    // Changes both arguments in place. One month back from January 2025 is December 2024, and two
    // months on from there is February 2025; year * 100 + month checks the pair in one comparison.
    DailyCalendar::step(year, month, -1);
    EXPECT_EQ(year * 100 + month, 202412);
    DailyCalendar::step(year, month, 2);
    EXPECT_EQ(year * 100 + month, 202502);
    EXPECT_TRUE(DailyCalendar::isShown(2025, 3, date("2025-03-04")));
    EXPECT_TRUE(DailyCalendar::isShown(1999, 1, date("2025-03-04")));
    EXPECT_FALSE(DailyCalendar::isShown(2025, 4, date("2025-03-04")));
}

TEST_F(DailyRecordTest, ANoteRecordsItsPassAgainAndNothingElse)
{
    const std::string note = DailyNote::text(date("2024-02-29"), true, false, {4, 2, 4});
    EXPECT_EQ(note, "daily 20240229 1 0 4,2,4");
    // Without a stroke the last field is left out together with the space before it.
    EXPECT_EQ(DailyNote::text(date("2024-02-29"), false, true, {}), "daily 20240229 0 1");
    EXPECT_TRUE(DailyNote::replay(note));
    EXPECT_TRUE(DailyNote::replay(note)) << "twice changes nothing more";
    EXPECT_EQ(rows(), "20240229|1|0|[{\"id\":4},{\"id\":2},{\"id\":4}]\n;");
    // Each text breaks one part of the form: missing fields, a day that 2023 does not have, a flag
    // other than 0 or 1, a space or comma at the end, an empty or negative id, or another first
    // word.
    for (const char* bad :
         {"daily", "daily 20230229 0 0", "daily 20240229 2 0", "daily 20240229 0", "daily x 0 0", "daily 20240229 0 0 ",
          "daily 20240229 0 0 1,", "daily 20240229 0 0 1,,2", "pass 1 1001 0,1", "daily 20240301 0 0 -1"}) {
        EXPECT_FALSE(DailyNote::replay(bad)) << bad;
        EXPECT_TRUE(logContains("is no note of a day's pass")) << bad;
    }
    EXPECT_TRUE(DailyNote::replay("daily 20240301 0 1"));
    // The first day still has its stroke 4,2,4 and there is no further row, so none of the refused
    // notes reached the table.
    EXPECT_EQ(rows(), "20240229|1|0|[{\"id\":4},{\"id\":2},{\"id\":4}]\n;20240301|0|1|NULL;");
}

TEST_F(DailyRecordTest, TheCalendarsMarksSurviveTheRepairOfADamagedCopy)
{
    // A copy that lost its categories (the game cannot use it) but still holds the days.
    const std::string broken =
        makeDatabase(std::string(LevelSchema::kCreateLevelTable) + LevelSchema::kCreateDailyTable +
                     "insert into draldaily values(20250302, 0, 1, '[{\"id\":0}]');"
                     "insert into draldaily values(20250303, 1, 1, null);"
                     "insert into draldaily values(20250304, 0, 0, null);");
    useDatabase(shippedDatabase());
    // The broken copy over the player's; the pack stays the shipped one.
    LevelManager::resetSharedForTesting();
    // The shared connection is dropped before the file is replaced, so that the next sharedDB()
    // opens the damaged copy anew.
    SqliteDB::resetSharedForTesting();
    GameSingletons::resetForTesting();
    std::filesystem::copy_file(broken, databasePath(), std::filesystem::copy_options::overwrite_existing);
    ::testing::internal::CaptureStdout();
    // Opening is what triggers the repair, so the call stands alone between the start and end of
    // the capture.
    SqliteDB::sharedDB();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("kept aside"), std::string::npos) << out;
    EXPECT_NE(out.find("3 days of the puzzle of the day"), std::string::npos) << out;
    const std::vector<DailyCalendar::Day> days = DailyCalendar::month(2025, 3, date("2025-03-05"), *record());
    EXPECT_EQ(days[0].state, DailyCalendar::State::Missed);
    EXPECT_EQ(days[1].state, DailyCalendar::State::Passed);
    EXPECT_EQ(days[2].state, DailyCalendar::State::PassedNoHint);
    EXPECT_EQ(days[3].state, DailyCalendar::State::Passed);
    EXPECT_EQ(days[4].state, DailyCalendar::State::Today);
    EXPECT_EQ(record()->streak(date("2025-03-05")), 0) << "the 4th was passed late: the run ended on the 3rd";
    // Seen from the 4th, its own late pass counts as an open today, and the 3rd and 2nd make 2. A
    // day later the 4th is yesterday, and the same late pass leaves 0.
    EXPECT_EQ(record()->streak(date("2025-03-04")), 2);
    EXPECT_EQ(rows(), "20250302|0|1|[{\"id\":0}];20250303|1|1|NULL;20250304|0|0|NULL;");
}
