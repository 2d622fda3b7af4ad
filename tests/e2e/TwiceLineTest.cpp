// A level with lines traced twice played through the real desktop host, headless: the
// first such level of the shipped pack (or, while the pack has none, a test level in a
// database of its own: a square whose diagonals are traced twice, one of them one-way).
// Its twice lines are drawn doubled with their badge and the others plain; the first
// time it opens a tip says what they mean; one pass leaves a twice line grey without
// its badge; the solver's stroke passes the level, and the stored answer walks every
// twice line two times.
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
const char* const kTwiceBar = "a/game_page/gp_line_twice.png";
const char* const kTwiceMark = "a/game_page/gp_line_twice_mark.png";
const char* const kGrayBar = "a/game_page/gp_line_gray.png";
const char* const kRoseBar = "a/game_page/gp_line_roseo.png";
const char* const kTipZh = "标着 2 的双线要画两遍";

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

struct TwiceLevel {
    int levelId = 0;
    int catid = 0;
    int index = 0;  // in its category, by seq
    LevelFigure figure;
};

// The first level in menu order (classic, normal, hard; by seq) with a twice line.
bool firstTwiceLevel(const std::string& dbPath, TwiceLevel& out)
{
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "select level_id, catid, data from drallevel order by catid, seq", -1, &q,
                               nullptr) == SQLITE_OK) {
            std::map<int, int> seen;  // catid -> levels before this one
            while (!found && sqlite3_step(q) == SQLITE_ROW) {
                const int catid = sqlite3_column_int(q, 1);
                const int index = seen[catid]++;
                const unsigned char* data = sqlite3_column_text(q, 2);
                LevelFigure f;
                if (data && e2e::figureFromJson(reinterpret_cast<const char*>(data), f) && f.hasTwiceLines()) {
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

std::string queryText(const fs::path& db, const std::string& sql)
{
    sqlite3* h = nullptr;
    std::string value;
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

class TwicePlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/onestroke-twice-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        const std::string pack = std::string(ONESTROKE_GENERATED_RESOURCE_DIR) + "/dral_0_2.db";
        if (!firstTwiceLevel(pack, m_level))
            makeTestLevel();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // A square ring with its diagonals traced twice, 0 -> 2 one-way as well, in a
    // category 4 of its own ahead of the pack's levels (seq 0).
    void makeTestLevel()
    {
        m_seed = m_dir / "seed.db";
        const std::string json =
            "{\"dotmap\":[{\"id\":0,\"x\":160,\"y\":140},{\"id\":1,\"x\":480,\"y\":140},{\"id\":2,\"x\":480,\"y\":"
            "460},{\"id\":3,\"x\":160,\"y\":460}],\"linemap\":["
            "{\"d1\":0,\"d2\":1,\"dash\":false,\"dir\":false,\"id\":0},{\"d1\":1,\"d2\":2,\"dash\":false,\"dir\":false,"
            "\"id\":1},{\"d1\":2,\"d2\":3,\"dash\":false,\"dir\":false,\"id\":2},{\"d1\":3,\"d2\":0,\"dash\":false,"
            "\"dir\":false,\"id\":3},{\"d1\":0,\"d2\":2,\"dash\":true,\"dir\":true,\"id\":4},{\"d1\":1,\"d2\":3,"
            "\"dash\":true,\"dir\":false,\"id\":5}],\"max_dot_index\":4,\"max_line_index\":6}\n";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_seed.c_str(), &db), SQLITE_OK);
        const std::string sql = LevelSchema::createAll() +
                                "insert into dralcat(catid, catname, progress) values(4, '困难', 1);"
                                "insert into drallevel(level_id, catid, data, seq) values(990002, 4, '" +
                                json + "', 0);";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        m_level.levelId = 990002;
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

    // The bar's image of a line, and whether its badge shows.
    std::string bar(const Json::Value& root, int lineId)
    {
        const Json::Value* view = node(root, "line:" + std::to_string(lineId));
        return view ? (*view)["texture"].asString() : "missing";
    }
    bool badge(const Json::Value& root, int lineId)
    {
        const Json::Value* view = node(root, "line:" + std::to_string(lineId));
        if (!view)
            return false;
        // The badge hangs in the line's overlay, drawn above every line.
        for (const Json::Value& child : (*view)["children"]) {
            for (const Json::Value& inner : child["children"]) {
                if (inner["texture"].asString() == kTwiceMark && inner["visible"].asBool())
                    return true;
            }
        }
        return false;
    }

    // The twice lines' tip, alone or under the arrows' one (a level with both kinds of
    // line brings both tips in one notice).
    static bool showsTip(const Json::Value& root)
    {
        return !e2e::findNodes(root, [](const Json::Value& n) {
                    return n["text"].asString().find(kTipZh) != std::string::npos;
                }).empty();
    }

    // A drag from dot to dot along the straight line, in small moves.
    static void drag(std::vector<std::string>& script, const Point& a, const Point& b)
    {
        for (int s = 1; s <= 10; ++s)
            script.push_back("move " + at({a.x + (b.x - a.x) * s / 10, a.y + (b.y - a.y) * s / 10}));
        script.push_back("wait 0.05");
    }

    fs::path m_dir, m_seed;
    TwiceLevel m_level;
    int m_runs = 0;
};

}  // namespace

TEST_F(TwicePlay, TwiceLinesLookDoubledLoseItAtTheFirstPassAndTheStrokePassesTheLevel)
{
    const LevelFigure& f = m_level.figure;
    const std::vector<int> stroke = EulerSolver::solve(f);
    ASSERT_FALSE(stroke.empty()) << "level " << m_level.levelId << " has no stroke";

    // The page as it opens: doubled bars and badges on exactly the twice lines, and the tip.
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
    for (const FigureLine& l : f.lines) {
        EXPECT_EQ(bar(open, l.id), l.twice ? kTwiceBar : kGrayBar) << "line " << l.id;
        EXPECT_EQ(badge(open, l.id), l.twice) << "line " << l.id;
    }
    EXPECT_TRUE(showsTip(open));
    EXPECT_FALSE(showsTip(dump(m_dir / "shots1/later.json")));

    // The stroke's first step along a twice line, taken from the solver's stroke: one
    // pass, and the line is an ordinary grey one. The tip does not come again.
    size_t first = 0;
    const FigureLine* twice = nullptr;
    for (; first + 1 < stroke.size() && !twice; ++first) {
        for (const FigureLine& l : f.lines) {
            if (l.twice && ((l.d1 == stroke[first] && l.d2 == stroke[first + 1]) ||
                            (l.d2 == stroke[first] && l.d1 == stroke[first + 1])))
                twice = &l;
        }
    }
    ASSERT_NE(twice, nullptr);
    std::vector<std::string> part{"wait 1", "down " + at(dotAt[stroke[0]])};
    for (size_t i = 1; i < first + 1; ++i)
        drag(part, dotAt[stroke[i - 1]], dotAt[stroke[i]]);
    part.push_back("dump once");
    part.push_back("shot once");
    ASSERT_EQ(run(part, data, m_dir / "shots2"), 0);
    const Json::Value once = dump(m_dir / "shots2/once.json");
    EXPECT_FALSE(showsTip(once));
    EXPECT_EQ(bar(once, twice->id), kGrayBar);
    EXPECT_FALSE(badge(once, twice->id));

    // The whole stroke: every line lit, passed, and so in the file with the answer.
    std::vector<std::string> script{"wait 1", "down " + at(dotAt[stroke[0]])};
    for (size_t i = 1; i < stroke.size(); ++i)
        drag(script, dotAt[stroke[i - 1]], dotAt[stroke[i]]);
    script.push_back("dump traced");
    script.push_back("up " + at(dotAt[stroke.back()]));
    script.push_back("wait 1.5");
    script.push_back("dump passed");
    script.push_back("shot passed");
    ASSERT_EQ(run(script, data, m_dir / "shots3"), 0);
    const Json::Value traced = dump(m_dir / "shots3/traced.json");
    for (const FigureLine& l : f.lines)
        EXPECT_EQ(bar(traced, l.id), kRoseBar) << "line " << l.id;
    EXPECT_TRUE(e2e::hasClass(dump(m_dir / "shots3/passed.json"), "DralPassPage"));
    const std::string where = " from drallevel where level_id = " + std::to_string(m_level.levelId);
    EXPECT_EQ(queryText(data / "dral_0_2.db", "select passed" + where), "1");
    Json::Value answer;
    ASSERT_TRUE(Json::Reader().parse(queryText(data / "dral_0_2.db", "select answer" + where), answer));
    std::vector<int> ids;
    for (const Json::Value& entry : answer)
        ids.push_back(entry["id"].asInt());
    EXPECT_EQ(ids, stroke);
    EXPECT_EQ(ids.size(), f.passCount() + 1) << "every twice line walked two times";
}
