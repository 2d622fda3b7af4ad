// Today's puzzle played through the real desktop host, headless, with the day fixed the
// way the README says (ONESTROKE_DATE, then --date): the main menu's gold button opens
// it, the solver's stroke passes it, the pass panel and the file hold the day; the next
// day the menu shows the streak, its puzzle is another figure, its pass makes the
// streak two, and the calendar shows both days ticked.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EndToEnd.h"
#include "daily/DailyDate.h"
#include "daily/DailyPuzzle.h"
#include "rules/EulerSolver.h"
#include "support/HeadlessGame.h"

namespace fs = std::filesystem;

namespace {

// The menu at 640x1136: the gold button's middle and the calendar button's.
const char* const kTapDaily = "tap 320 984";
const char* const kTapCalendar = "tap 592 1088";

std::string queryText(const fs::path& db, const std::string& sql)
{
    sqlite3* h = nullptr;
    std::string value = "<none>";
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW &&
            sqlite3_column_text(q, 0))
            value = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        sqlite3_finalize(q);
    }
    sqlite3_close(h);
    return value;
}

class DailyPlay : public HeadlessGame {
protected:
    GameConfig config() const override
    {
        GameConfig c;
        c.loadLevels = false;  // the game runs in its own process; this one makes the day's figure
        return c;
    }

    // Runs the binary on the test's data folder with the script; `how` fixes the day
    // (an environment assignment or an option). The exit code.
    int run(const std::vector<std::string>& lines, const std::string& env, const std::string& option,
            const std::string& name)
    {
        const fs::path dir = fs::path(tempRoot()) / name;
        fs::create_directories(dir);
        std::ofstream out(dir / "script.txt");
        for (const std::string& line : lines)
            out << line << "\n";
        out.close();
        const std::string command =
            "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen " + env + " " +
            e2e::shellQuote(std::string(ONESTROKE_BIN_DIR) + "/onestroke") + " --headless --size 640x1136 --lang zh " +
            option + " --data-dir " + e2e::shellQuote(data().string()) + " --script " +
            e2e::shellQuote((dir / "script.txt").string()) + " --screenshot-dir " + e2e::shellQuote(dir.string()) +
            " >" + e2e::shellQuote((dir / "run.log").string()) + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path data() const { return fs::path(tempRoot()) / "player"; }
    Json::Value dump(const std::string& name, const std::string& file)
    {
        Json::Value root;
        std::string errors;
        if (!e2e::readDump(fs::path(tempRoot()) / name / (file + ".json"), root, &errors))
            ADD_FAILURE() << "no dump " << name << "/" << file << ": " << errors;
        return root;
    }

    // The script lines that drag the solver's stroke of the day's figure over the dots
    // as the dump of its game page shows them.
    std::vector<std::string> stroke(const DailyDate& day, const Json::Value& page)
    {
        const LevelFigure figure = DailyPuzzle::make(day).figure;
        std::map<int, std::pair<double, double>> at;
        for (const Json::Value* dot :
             e2e::findNodes(page, [](const Json::Value& n) { return n["name"].asString().rfind("dot:", 0) == 0; })) {
            const Json::Value& b = (*dot)["box"];
            at[std::stoi((*dot)["name"].asString().substr(4))] = {b[0].asDouble() + b[2].asDouble() / 2,
                                                                  b[1].asDouble() + b[3].asDouble() / 2};
        }
        EXPECT_EQ(at.size(), figure.dots.size()) << "the page shows the figure this process makes of the day";
        const std::vector<int> dots = EulerSolver::solve(figure);
        std::vector<std::string> lines;
        if (dots.empty() || at.size() != figure.dots.size())
            return lines;
        auto point = [&](double x, double y) { return std::to_string(x) + " " + std::to_string(y); };
        lines.push_back("down " + point(at[dots[0]].first, at[dots[0]].second));
        for (size_t i = 1; i < dots.size(); ++i) {
            const auto a = at[dots[i - 1]], b = at[dots[i]];
            for (int s = 1; s <= 8; ++s)
                lines.push_back("move " +
                                point(a.first + (b.first - a.first) * s / 8, a.second + (b.second - a.second) * s / 8));
        }
        lines.push_back("up " + point(at[dots.back()].first, at[dots.back()].second));
        return lines;
    }

    // Two runs on one day: the first shows the day's page, the second traces it.
    void playDay(const DailyDate& day, const std::string& env, const std::string& option, const std::string& name)
    {
        ASSERT_EQ(run({"wait 1", "dump menu", kTapDaily, "wait 1.5", "dump page"}, env, option, name + "-look"), 0);
        const Json::Value page = dump(name + "-look", "page");
        ASSERT_TRUE(e2e::hasClass(page, "DralGamePage"));
        std::vector<std::string> lines = {"wait 1", kTapDaily, "wait 1.5"};
        const std::vector<std::string> drag = stroke(day, page);
        ASSERT_FALSE(drag.empty());
        lines.insert(lines.end(), drag.begin(), drag.end());
        lines.insert(lines.end(), {"wait 1.5", "dump passed", "shot passed"});
        ASSERT_EQ(run(lines, env, option, name), 0);
    }
};

}  // namespace

TEST_F(DailyPlay, TodaysPuzzleIsPlayedAndTheNextDayTheStreakGrowsAndTheCalendarFills)
{
    DailyDate first, second;
    ASSERT_TRUE(DailyDate::parse("2025-03-04", first));
    ASSERT_TRUE(DailyDate::parse("2025-03-05", second));

    playDay(first, "ONESTROKE_DATE=2025-03-04", "", "day1");
    const Json::Value menu = dump("day1-look", "menu");
    EXPECT_TRUE(e2e::showsText(menu, "连续 0 天"));
    const Json::Value passed = dump("day1", "passed");
    EXPECT_TRUE(e2e::hasClass(passed, "DralPassPage"));
    EXPECT_TRUE(e2e::showsText(passed, "连续 1 天"));
    EXPECT_TRUE(e2e::showsText(passed, "每日一题 2025年3月4日"));
    const fs::path db = data() / "dral_0_2.db";
    EXPECT_EQ(queryText(db, "select day || ' ' || nohint || ' ' || ontime from draldaily"), "20250304 1 1");

    // The next day, by the option: the streak stands on the menu before the day is
    // played, the figure is another, and its pass makes two.
    playDay(second, "", "--date 2025-03-05", "day2");
    EXPECT_TRUE(e2e::showsText(dump("day2-look", "menu"), "连续 1 天"));
    EXPECT_NE(DailyPuzzle::canonicalText(DailyPuzzle::make(first).figure),
              DailyPuzzle::canonicalText(DailyPuzzle::make(second).figure));
    EXPECT_TRUE(e2e::showsText(dump("day2", "passed"), "连续 2 天"));
    EXPECT_EQ(queryText(db, "select group_concat(day, ',') from draldaily where ontime = 1"), "20250304,20250305");

    ASSERT_EQ(run({"wait 1", "dump menu", kTapCalendar, "wait 1.5", "dump calendar", "shot calendar"}, "",
                  "--date 2025-03-05", "calendar"),
              0);
    EXPECT_TRUE(e2e::showsText(dump("calendar", "menu"), "连续 2 天"));
    const Json::Value calendar = dump("calendar", "calendar");
    EXPECT_TRUE(e2e::hasClass(calendar, "DralCalendarPage"));
    EXPECT_TRUE(e2e::showsText(calendar, "2025年3月"));
    // The days' tiles that carry a tick (the legend's tick stands on its own).
    const auto ticks = e2e::findNodes(calendar, [](const Json::Value& n) {
        if (n["class"].asString() != "DralLevelButton")
            return false;
        for (const Json::Value& child : n["children"])
            if (child["texture"].asString() == "a/level_page/level_mark_passed.png" && child["visible"].asBool())
                return true;
        return false;
    });
    EXPECT_EQ(ticks.size(), 2u) << "the 4th and the 5th ticked";
}
