// Plays the game from start to finish through the real desktop host, headless, on a
// temporary data folder: main menu → classic → level 1 → its solution traced dot by
// dot → pass overlay → next level → back to the level page (button 2 now open) → the
// main menu → the back key. A second run on the same folder must start with that
// progress, in its scene dump and in its database file.
//
// Where to tap is read from scene dumps of shorter runs of the same script (each probe
// replays the steps so far on a fresh folder and dumps the scene), and the stroke is
// computed from the first classic level in the shipped pack, so the test follows the
// pages and the levels rather than hard-coded pixels.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EndToEnd.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 640, kHeight = 1136;

const auto& quote = e2e::shellQuote;

struct Point {
    double x = 0, y = 0;
};

std::string at(const Point& p)
{
    std::ostringstream s;
    s << p.x << " " << p.y;
    return s.str();
}

// --- scene dumps -------------------------------------------------------------------------

const auto& findAll = e2e::findNodes;
using e2e::hasClass;

Point centre(const Json::Value& node)
{
    const Json::Value& b = node["box"];
    return {b[0].asDouble() + b[2].asDouble() / 2, b[1].asDouble() + b[3].asDouble() / 2};
}

// The one node showing that image (menu items show the image they display).
const Json::Value* byTexture(const Json::Value& root, const std::string& texture)
{
    auto found = findAll(root, [&](const Json::Value& n) { return n["texture"].asString() == texture; });
    return found.empty() ? nullptr : found.front();
}

const char* const kNewest = "a/level_page/level_frame_newest.png";
const char* const kPassed = "a/level_page/level_mark_passed.png";
const char* const kNoHint = "a/level_page/level_mark_nohint.png";

// The level button whose number reads `number`: its picture's image and its number.
struct LevelButtonView {
    std::string picture;
    Point number;
    bool found = false;
    std::vector<std::string> marks;  // the images over the picture: frame, tick, star
};

LevelButtonView levelButton(const Json::Value& root, int number)
{
    LevelButtonView view;
    for (const Json::Value* b :
         findAll(root, [](const Json::Value& n) { return n["class"].asString() == "DralLevelButton"; })) {
        for (const Json::Value& child : (*b)["children"]) {
            if (child["class"].asString() == "PushButton" && child["text"].asString() == std::to_string(number)) {
                view.found = true;
                view.number = centre(child);
                for (const Json::Value& c : (*b)["children"]) {
                    if (c["class"].asString() != "Sprite")
                        continue;
                    if (view.picture.empty())
                        view.picture = c["texture"].asString();  // the first: the tile
                    else if (c["visible"].asBool())
                        view.marks.push_back(c["texture"].asString());
                }
            }
        }
    }
    return view;
}

// --- the first classic level and its stroke ----------------------------------------------

struct Level {
    int levelId = 0;
    std::map<int, Point> dots;               // id → level position
    std::vector<std::pair<int, int>> lines;  // dot ids
};

bool firstClassicLevel(const std::string& dbPath, Level& level)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* q = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db, "select level_id, data from drallevel where catid = 1 order by seq asc limit 1", -1, &q,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW) {
        level.levelId = sqlite3_column_int(q, 0);
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
        Json::Value root;
        std::istringstream in(text ? text : "");
        Json::CharReaderBuilder reader;
        std::string errors;
        if (Json::parseFromStream(reader, in, &root, &errors)) {
            for (const Json::Value& d : root["dotmap"])
                level.dots[d["id"].asInt()] = {d["x"].asDouble(), d["y"].asDouble()};
            for (const Json::Value& l : root["linemap"])
                level.lines.push_back({l["d1"].asInt(), l["d2"].asInt()});
            ok = !level.lines.empty();
        }
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    return ok;
}

// A walk over every line once (Hierholzer), from an odd dot when there is one.
std::vector<int> oneStroke(const Level& level)
{
    std::map<int, std::vector<std::pair<int, int>>> adjacent;  // dot → (other dot, line index)
    for (size_t i = 0; i < level.lines.size(); ++i) {
        adjacent[level.lines[i].first].push_back({level.lines[i].second, static_cast<int>(i)});
        adjacent[level.lines[i].second].push_back({level.lines[i].first, static_cast<int>(i)});
    }
    int start = level.lines.front().first;
    for (auto& [dot, edges] : adjacent)
        if (edges.size() % 2 == 1) {
            start = dot;
            break;
        }
    std::vector<bool> used(level.lines.size(), false);
    std::vector<int> stack{start}, path;
    while (!stack.empty()) {
        int v = stack.back();
        auto& edges = adjacent[v];
        while (!edges.empty() && used[edges.back().second])
            edges.pop_back();
        if (edges.empty()) {
            path.push_back(v);
            stack.pop_back();
        } else {
            used[edges.back().second] = true;
            stack.push_back(edges.back().first);
        }
    }
    return path.size() == level.lines.size() + 1 ? path : std::vector<int>{};
}

// --- running the host --------------------------------------------------------------------

class PlayThrough : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/onestroke-play-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the script lines on dataDir; returns the exit code (-1 if it did not exit).
    int run(const std::vector<std::string>& lines, const fs::path& dataDir, const fs::path& shots)
    {
        fs::create_directories(dataDir);
        fs::create_directories(shots);
        fs::path script = m_dir / ("script" + std::to_string(++m_runs) + ".txt");
        std::ofstream out(script);
        for (const std::string& line : lines)
            out << line << "\n";
        out.close();
        std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen " +
                              quote(std::string(ONESTROKE_BIN_DIR) + "/onestroke") + " --headless --size " +
                              std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --lang zh --data-dir " +
                              quote(dataDir.string()) + " --script " + quote(script.string()) + " --screenshot-dir " +
                              quote(shots.string()) + " >" +
                              quote((m_dir / ("run" + std::to_string(m_runs) + ".log")).string()) + " 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Replays the lines on a fresh folder and returns the dump taken after them.
    Json::Value probe(const std::vector<std::string>& lines)
    {
        std::vector<std::string> withDump = lines;
        withDump.push_back("dump probe");
        fs::path shots = m_dir / ("probe" + std::to_string(m_runs + 1));
        EXPECT_EQ(run(withDump, m_dir / ("probe-data" + std::to_string(m_runs + 1)), shots), 0);
        return readDump(shots / "probe.json");
    }

    static Json::Value readDump(const fs::path& path)
    {
        Json::Value root;
        std::string errors;
        if (!e2e::readDump(path, root, &errors))
            ADD_FAILURE() << "no dump " << path << ": " << errors;
        return root;
    }

    static int queryInt(const fs::path& db, const std::string& sql)
    {
        sqlite3* h = nullptr;
        int value = -1;
        if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* q = nullptr;
            if (sqlite3_prepare_v2(h, sql.c_str(), -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
                value = sqlite3_column_int(q, 0);
            sqlite3_finalize(q);
        }
        sqlite3_close(h);
        return value;
    }

    fs::path m_dir;
    int m_runs = 0;
};

TEST_F(PlayThrough, FromTheMenuThroughTwoLevelsAndBackWithProgressKept)
{
    Level level;
    ASSERT_TRUE(firstClassicLevel(std::string(ONESTROKE_GENERATED_RESOURCE_DIR) + "/dral_0_2.db", level))
        << "the shipped pack is needed";
    std::vector<int> stroke = oneStroke(level);
    ASSERT_FALSE(stroke.empty()) << "level " << level.levelId << " has no single stroke";

    std::vector<std::string> script{"wait 1"};
    Json::Value menu = probe(script);
    ASSERT_TRUE(hasClass(menu, "DralMenuPage"));
    const Json::Value* classic = byTexture(menu, "a/menu_page/mp_btn_classic.png");
    ASSERT_NE(classic, nullptr);
    script.push_back("tap " + at(centre(*classic)));
    script.push_back("wait 1.5");

    Json::Value levels = probe(script);
    ASSERT_TRUE(hasClass(levels, "DralLevelPage"));
    LevelButtonView first = levelButton(levels, 1), second = levelButton(levels, 2);
    ASSERT_TRUE(first.found && second.found);
    EXPECT_EQ(first.picture, "a/level_page/level_btn_unlocked.png");
    ASSERT_EQ(second.picture, "a/level_page/level_btn_locked.png") << "a fresh start has level 2 locked";
    EXPECT_EQ(first.marks, std::vector<std::string>{kNewest}) << "the newest open level stands out";
    EXPECT_TRUE(second.marks.empty());
    script.push_back("tap " + at(first.number));
    script.push_back("wait 2");

    Json::Value game = probe(script);
    ASSERT_TRUE(hasClass(game, "DralGamePage"));
    std::map<int, Point> dotOnScreen;
    for (const auto& [id, where] : level.dots) {
        auto found =
            findAll(game, [&](const Json::Value& n) { return n["name"].asString() == "dot:" + std::to_string(id); });
        ASSERT_EQ(found.size(), 1u) << "dot " << id;
        dotOnScreen[id] = centre(*found[0]);
    }
    const Json::Value* gameBack = byTexture(game, "a/level_page/level_btn_back.png");
    ASSERT_NE(gameBack, nullptr);
    Point back = centre(*gameBack);

    // The stroke: down on the first dot, along each line in small moves, up at the end.
    script.push_back("down " + at(dotOnScreen[stroke[0]]));
    for (size_t i = 1; i < stroke.size(); ++i) {
        Point a = dotOnScreen[stroke[i - 1]], b = dotOnScreen[stroke[i]];
        for (int s = 1; s <= 8; ++s)
            script.push_back("move " + at({a.x + (b.x - a.x) * s / 8, a.y + (b.y - a.y) * s / 8}));
        script.push_back("wait 0.05");
    }
    script.push_back("up " + at(dotOnScreen[stroke.back()]));
    script.push_back("wait 2");

    Json::Value passed = probe(script);
    ASSERT_TRUE(hasClass(passed, "DralPassPage")) << "tracing the solution should pass level " << level.levelId;
    const Json::Value* next = byTexture(passed, "a/pass_page/pp_btn_next.png");
    ASSERT_NE(next, nullptr);
    script.push_back("shot pass");
    script.push_back("tap " + at(centre(*next)));
    script.push_back("wait 2");
    script.push_back("dump next_level");
    script.push_back("tap " + at(back));  // the game page's back: to the level page
    script.push_back("wait 1");
    script.push_back("dump level_page_after");
    script.push_back("tap 48 44");  // the level page's back: to the main menu
    script.push_back("wait 1");
    script.push_back("dump menu_after");
    script.push_back("key back");
    script.push_back("shot after_back_key");  // never reached: the back key ends the game

    fs::path data = m_dir / "player", shots = m_dir / "shots";
    ASSERT_EQ(run(script, data, shots), 0);
    EXPECT_TRUE(fs::exists(shots / "pass.png"));
    EXPECT_FALSE(fs::exists(shots / "after_back_key.png"));

    Json::Value nextLevel = readDump(shots / "next_level.json");
    EXPECT_TRUE(hasClass(nextLevel, "DralGamePage"));
    EXPECT_FALSE(hasClass(nextLevel, "DralPassPage"));
    Json::Value after = readDump(shots / "level_page_after.json");
    ASSERT_TRUE(hasClass(after, "DralLevelPage"));
    EXPECT_FALSE(hasClass(after, "DralGamePage"));
    EXPECT_EQ(levelButton(after, 2).picture, "a/level_page/level_btn_unlocked.png");
    EXPECT_EQ(levelButton(after, 3).picture, "a/level_page/level_btn_locked.png");
    EXPECT_EQ(levelButton(after, 1).marks, (std::vector<std::string>{kPassed, kNoHint})) << "passed, and no hint";
    EXPECT_EQ(levelButton(after, 2).marks, std::vector<std::string>{kNewest});
    EXPECT_TRUE(hasClass(readDump(shots / "menu_after.json"), "DralMenuPage"));

    fs::path db = data / "dral_0_2.db";
    EXPECT_EQ(queryInt(db, "select progress from dralcat where catid = 1"), 2);
    EXPECT_EQ(queryInt(db, "select passed from drallevel where level_id = " + std::to_string(level.levelId)), 1);

    // A second start on the same folder opens with that progress.
    fs::path shots2 = m_dir / "shots2";
    ASSERT_EQ(run({"wait 1", script[1], "wait 1.5", "dump again"}, data, shots2), 0);
    Json::Value again = readDump(shots2 / "again.json");
    EXPECT_EQ(levelButton(again, 2).picture, "a/level_page/level_btn_unlocked.png");
    EXPECT_EQ(levelButton(again, 3).picture, "a/level_page/level_btn_locked.png");
    EXPECT_EQ(levelButton(again, 1).marks, (std::vector<std::string>{kPassed, kNoHint})) << "kept across a restart";
    EXPECT_EQ(levelButton(again, 2).marks, std::vector<std::string>{kNewest});
    EXPECT_EQ(queryInt(db, "select progress from dralcat where catid = 1"), 2);
}

TEST_F(PlayThrough, BackKeyOnTheMainMenuEndsTheGameWithCodeZero)
{
    fs::path shots = m_dir / "shots";
    ASSERT_EQ(run({"wait 0.5", "dump before", "key back", "wait 1", "dump after"}, m_dir / "data", shots), 0);
    EXPECT_TRUE(hasClass(readDump(shots / "before.json"), "DralMenuPage"));
    EXPECT_FALSE(fs::exists(shots / "after.json"));
}

TEST_F(PlayThrough, BackKeyOnTheLevelPageIsIgnored)
{
    // Only the main menu takes the back key; once it is covered, a stray press must not
    // end the game.
    Json::Value menu = probe({"wait 1"});
    const Json::Value* classic = byTexture(menu, "a/menu_page/mp_btn_classic.png");
    ASSERT_NE(classic, nullptr);
    fs::path shots = m_dir / "shots";
    ASSERT_EQ(run({"wait 1", "tap " + at(centre(*classic)), "wait 1.5", "key back", "wait 1", "dump after"},
                  m_dir / "data", shots),
              0);
    ASSERT_TRUE(fs::exists(shots / "after.json")) << "the back key ended the game on the level page";
    EXPECT_TRUE(hasClass(readDump(shots / "after.json"), "DralLevelPage"));
}

}  // namespace
