// A level with one-way lines played through the real desktop host, headless: the
// first such level of the shipped pack (or, while the pack has none, a test level in a
// database of its own). Its one-way lines carry arrows and its two-way lines none; the
// first time it opens a tip says what the arrows mean, and never again; a stroke that
// reaches a one-way line's first dot from its second makes the line blink and lights
// nothing; the solver's stroke, which honours every arrow, passes the level and the
// pass is in the file.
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
#include "data/LevelSchema.h"
#include "rules/EulerSolver.h"
#include "rules/LevelFigure.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 720, kHeight = 1280;
const char* const kArrow = "a/game_page/gp_line_arrow.png";
const char* const kTipZh = "带箭头的线只能顺着箭头画";

struct Point {
    double x = 0, y = 0;
};

std::string at(const Point& p)
{
    std::ostringstream s;
    s << p.x << " " << p.y;
    return s.str();
}

Point centre(const Json::Value& node)
{
    const Json::Value& b = node["box"];
    return {b[0].asDouble() + b[2].asDouble() / 2, b[1].asDouble() + b[3].asDouble() / 2};
}

struct OneWayLevel {
    int levelId = 0;
    int catid = 0;
    int index = 0;  // in its category, by seq
    LevelFigure figure;
};

// The first level in menu order (classic, normal, hard; by seq) with a one-way line.
bool firstOneWayLevel(const std::string& dbPath, OneWayLevel& out)
{
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "select level_id, catid, data from drallevel order by catid, seq", -1, &q,
                               nullptr) == SQLITE_OK) {
            std::map<int, int> seen;  // catid → levels before this one
            while (!found && sqlite3_step(q) == SQLITE_ROW) {
                const int catid = sqlite3_column_int(q, 1);
                const int index = seen[catid]++;
                const unsigned char* data = sqlite3_column_text(q, 2);
                LevelFigure f;
                if (data && e2e::figureFromJson(reinterpret_cast<const char*>(data), f) && f.hasOneWayLines()) {
                    out = {sqlite3_column_int(q, 0), catid, index, f};
                    out.figure.levelId = out.levelId;
                    found = true;
                }
            }
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return found;
}

int queryInt(const fs::path& db, const std::string& sql)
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

class OneWayPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/onestroke-oneway-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        const std::string pack = std::string(ONESTROKE_GENERATED_RESOURCE_DIR) + "/dral_0_2.db";
        if (!firstOneWayLevel(pack, m_level))
            makeTestLevel();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The house (a square with its diagonals and a roof) with four lines one-way, in a
    // category 4 of its own ahead of the pack's levels (seq 0).
    void makeTestLevel()
    {
        m_seed = m_dir / "seed.db";
        const std::string json =
            "{\"dotmap\":[{\"id\":0,\"x\":160,\"y\":90},{\"id\":1,\"x\":480,\"y\":90},{\"id\":2,\"x\":480,\"y\":"
            "330},{\"id\":3,\"x\":160,\"y\":330},{\"id\":4,\"x\":320,\"y\":510}],\"linemap\":["
            "{\"d1\":0,\"d2\":1,\"dash\":false,\"dir\":true,\"id\":0},{\"d1\":1,\"d2\":2,\"dash\":false,\"dir\":true,"
            "\"id\":1},{\"d1\":2,\"d2\":3,\"dash\":false,\"dir\":false,\"id\":2},{\"d1\":3,\"d2\":0,\"dash\":false,"
            "\"dir\":false,\"id\":3},{\"d1\":0,\"d2\":2,\"dash\":false,\"dir\":false,\"id\":4},{\"d1\":1,\"d2\":3,"
            "\"dash\":false,\"dir\":true,\"id\":5},{\"d1\":3,\"d2\":4,\"dash\":false,\"dir\":false,\"id\":6},"
            "{\"d1\":4,\"d2\":2,\"dash\":false,\"dir\":true,\"id\":7}],\"max_dot_index\":5,\"max_line_index\":8}\n";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_seed.c_str(), &db), SQLITE_OK);
        const std::string sql = LevelSchema::createAll() +
                                "insert into dralcat(catid, catname, progress) values(4, '困难', 1);"
                                "insert into drallevel(level_id, catid, data, seq) values(990001, 4, '" +
                                json + "', 0);";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        m_level.levelId = 990001;
        m_level.catid = 4;
        m_level.index = 0;
        ASSERT_TRUE(e2e::figureFromJson(json, m_level.figure));
    }

    // Runs the script lines on dataDir (seeded with the test database when there is
    // one); returns the exit code.
    int run(const std::vector<std::string>& lines, const fs::path& dataDir, const fs::path& shots)
    {
        if (!fs::exists(dataDir)) {
            fs::create_directories(dataDir);
            if (!m_seed.empty())
                fs::copy_file(m_seed, dataDir / "dral_0_2.db");
        }
        fs::create_directories(shots);
        const fs::path script = m_dir / ("script" + std::to_string(++m_runs) + ".txt");
        std::ofstream out(script);
        for (const std::string& line : lines)
            out << line << "\n";
        out.close();
        const std::string command =
            "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen " +
            e2e::shellQuote(std::string(ONESTROKE_BIN_DIR) + "/onestroke") + " --headless --size " +
            std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --lang zh --data-dir " +
            e2e::shellQuote(dataDir.string()) + " --level " + std::to_string(m_level.catid) + ":" +
            std::to_string(m_level.index) + " --script " + e2e::shellQuote(script.string()) + " --screenshot-dir " +
            e2e::shellQuote(shots.string()) + " >" +
            e2e::shellQuote((m_dir / ("run" + std::to_string(m_runs) + ".log")).string()) + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Json::Value dump(const fs::path& path)
    {
        Json::Value root;
        std::string errors;
        if (!e2e::readDump(path, root, &errors))
            ADD_FAILURE() << "no dump " << path << ": " << errors;
        return root;
    }

    const Json::Value* node(const Json::Value& root, const std::string& name)
    {
        auto found = e2e::findNodes(root, [&](const Json::Value& n) { return n["name"].asString() == name; });
        return found.size() == 1 ? found.front() : nullptr;
    }

    // The chevrons a line view carries (they hang under it, in its overlay).
    static int arrowsOn(const Json::Value& line)
    {
        int n = 0;
        for (const Json::Value& child : line["children"])
            n += (child["texture"].asString() == kArrow ? 1 : 0) + arrowsOn(child);
        return n;
    }

    // A drag from dot to dot along the straight line, in small moves.
    static void drag(std::vector<std::string>& script, const Point& a, const Point& b)
    {
        for (int s = 1; s <= 10; ++s)
            script.push_back("move " + at({a.x + (b.x - a.x) * s / 10, a.y + (b.y - a.y) * s / 10}));
        script.push_back("wait 0.05");
    }

    fs::path m_dir, m_seed;
    OneWayLevel m_level;
    int m_runs = 0;
};

}  // namespace

TEST_F(OneWayPlay, ArrowsShowTheWayAndTheStrokeMustFollowThem)
{
    const LevelFigure& f = m_level.figure;
    const std::vector<int> stroke = EulerSolver::solve(f);
    ASSERT_FALSE(stroke.empty()) << "level " << m_level.levelId << " has no stroke honouring its arrows";

    // The page as it opens: arrows on exactly the one-way lines, and the tip.
    const fs::path data = m_dir / "player";
    ASSERT_EQ(run({"wait 1", "dump open", "shot open", "wait 3", "dump later"}, data, m_dir / "shots1"), 0);
    const Json::Value open = dump(m_dir / "shots1/open.json");
    ASSERT_TRUE(e2e::hasClass(open, "DralGamePage"));
    std::map<int, Point> dotAt;
    for (const FigureDot& d : f.dots) {
        const Json::Value* view = node(open, "dot:" + std::to_string(d.id));
        ASSERT_NE(view, nullptr) << "dot " << d.id;
        dotAt[d.id] = centre(*view);
    }
    const FigureLine* oneWay = nullptr;
    for (const FigureLine& l : f.lines) {
        const Json::Value* view = node(open, "line:" + std::to_string(l.id));
        ASSERT_NE(view, nullptr) << "line " << l.id;
        if (l.oneWay) {
            EXPECT_GE(arrowsOn(*view), 2) << "one-way line " << l.id;
            oneWay = oneWay ? oneWay : &l;
        } else {
            EXPECT_EQ(arrowsOn(*view), 0) << "two-way line " << l.id;
        }
    }
    ASSERT_NE(oneWay, nullptr);
    EXPECT_TRUE(e2e::showsText(open, kTipZh));

    // Against a one-way line: from its second dot to its first, the line blinks and
    // then nothing is lit. The tip came once and does not come again.
    std::vector<std::string> wrong{"wait 1", "down " + at(dotAt[oneWay->d2])};
    drag(wrong, dotAt[oneWay->d2], dotAt[oneWay->d1]);
    wrong.push_back("dump blink");
    wrong.push_back("wait 0.6");
    wrong.push_back("dump wrong");
    ASSERT_EQ(run(wrong, data, m_dir / "shots2"), 0);
    EXPECT_EQ((*node(dump(m_dir / "shots2/blink.json"), "line:" + std::to_string(oneWay->id)))["texture"].asString(),
              "a/game_page/gp_line_refused.png");
    const Json::Value refused = dump(m_dir / "shots2/wrong.json");
    EXPECT_FALSE(e2e::showsText(refused, kTipZh));
    EXPECT_EQ((*node(refused, "line:" + std::to_string(oneWay->id)))["texture"].asString(),
              "a/game_page/gp_line_gray.png");
    EXPECT_EQ((*node(refused, "dot:" + std::to_string(oneWay->d1)))["texture"].asString(),
              "a/game_page/gp_dot_gray.png");
    EXPECT_EQ((*node(refused, "dot:" + std::to_string(oneWay->d2)))["texture"].asString(),
              "a/game_page/gp_dot_roseo.png");

    // The solver's stroke, every arrow its way: passed, and so in the file.
    std::vector<std::string> script{"wait 1", "down " + at(dotAt[stroke[0]])};
    for (size_t i = 1; i < stroke.size(); ++i)
        drag(script, dotAt[stroke[i - 1]], dotAt[stroke[i]]);
    script.push_back("up " + at(dotAt[stroke.back()]));
    script.push_back("wait 1.5");
    script.push_back("dump passed");
    script.push_back("shot passed");
    ASSERT_EQ(run(script, data, m_dir / "shots3"), 0);
    EXPECT_TRUE(e2e::hasClass(dump(m_dir / "shots3/passed.json"), "DralPassPage"));
    EXPECT_EQ(queryInt(data / "dral_0_2.db",
                       "select passed from drallevel where level_id = " + std::to_string(m_level.levelId)),
              1);
}
