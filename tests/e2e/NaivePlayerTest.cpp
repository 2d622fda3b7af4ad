// A player who never thinks, on the last hard level of the shipped pack, played through
// the real binary headless. He starts at the first dot his eye meets (top, then left)
// and at every dot takes the straightest line he has not yet tried from there; when the
// game says a dead end he presses undo once and takes another line (he does not count:
// where he has tried every line he presses undo again, and with no stroke left he starts
// at the next dot). The game says a dead end only once the stroke is stuck, by when he
// has walked on well past his mistake, so the tip alone no longer leads him through: he
// must not pass within kTryBound dead ends, more than a player who thinks about the
// figure ever needs on one level. A pass after a hint asked for never has the star.
//
// Each try is one run of the binary on the same data folder: the stroke he holds is
// dragged from its start as one touch, the scene dumped just before its last step and
// again after the finger lifts, so what he does next follows what the game showed him.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EndToEnd.h"
#include "rules/EulerSolver.h"
#include "rules/LevelFigure.h"

namespace fs = std::filesystem;

namespace {

// A thinking player gets stuck a few times on a hard level; a dozen dead ends on one
// level is far beyond that.
constexpr int kTryBound = 12;
constexpr int kHardCategory = 4;
constexpr int kWidth = 640, kHeight = 1136;
const char* const kHintImage = "a/game_page/gp_btn_hint.png";
const char* const kUndoImage = "a/game_page/gp_btn_undo.png";
const char* const kDeadEnd = "Dead end: undo ";

struct Point {
    double x = 0, y = 0;
};

struct HardLevel {
    int levelId = 0;
    int index = 0;  // in its category, by seq
    LevelFigure figure;
};

// The last level of the hard category as the pack holds it now.
bool lastHardLevel(const std::string& pack, HardLevel& out)
{
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(pack.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        const std::string sql =
            "select level_id, data from drallevel where catid = " + std::to_string(kHardCategory) + " order by seq";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr) == SQLITE_OK) {
            int index = 0;
            while (sqlite3_step(q) == SQLITE_ROW) {
                const unsigned char* data = sqlite3_column_text(q, 1);
                HardLevel level;
                level.levelId = sqlite3_column_int(q, 0);
                level.index = index++;
                if (data && e2e::figureFromJson(reinterpret_cast<const char*>(data), level.figure)) {
                    level.figure.levelId = level.levelId;
                    out = level;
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
    std::string value = "<none>";
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(q, 0);
            value = text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(h);
    return value;
}

// The player who never thinks. What he knows is what he sees: the lines, the arrows and
// which lines are lit; he keeps in mind which lines he has tried from each stroke.
class NaivePlayer {
public:
    explicit NaivePlayer(const LevelFigure& figure) : m_figure(figure)
    {
        // The eye meets the dots top first, then from the left (the level's y runs up).
        for (const FigureDot& d : figure.dots)
            m_starts.push_back(&d);
        std::stable_sort(m_starts.begin(), m_starts.end(), [](const FigureDot* a, const FigureDot* b) {
            return a->y != b->y ? a->y > b->y : a->x < b->x;
        });
    }

    // Draws on: at each dot the straightest line not yet tried from the stroke he holds,
    // until no line leaves the end or every line is lit. Where he has tried every line
    // he takes a step back first; with no stroke he starts at the first dot he has not
    // started at yet. False when he has tried everything.
    bool drawOn()
    {
        for (;;) {
            if (m_dots.empty()) {
                if (m_nextStart == m_starts.size())
                    return false;
                m_dots.push_back(m_starts[m_nextStart++]->id);
            }
            if (finished())
                return true;
            const std::vector<const FigureLine*> open = openLines();
            if (open.empty())
                return true;  // stuck: the game has something to say
            std::set<int>& tried = m_tried[m_dots];
            const FigureLine* next = nullptr;
            double nextTurn = 0;
            for (const FigureLine* l : open) {
                if (tried.count(l->id))
                    continue;
                const double turn = turnTo(farEnd(*l));
                if (!next || turn < nextTurn - 1e-9) {
                    next = l;
                    nextTurn = turn;
                }
            }
            if (!next) {
                takeBack(1);
                continue;
            }
            tried.insert(next->id);
            m_dots.push_back(farEnd(*next));
            m_lines.push_back(next->id);
        }
    }

    void takeBack(int steps)
    {
        for (int i = 0; i < steps && !m_dots.empty(); ++i) {
            m_dots.pop_back();
            if (!m_lines.empty())
                m_lines.pop_back();
        }
    }

    bool finished() const { return m_lines.size() == m_figure.passCount(); }
    const std::vector<int>& dots() const { return m_dots; }

private:
    int farEnd(const FigureLine& l) const { return l.d1 == m_dots.back() ? l.d2 : l.d1; }

    // The lines he can see leave the end: unlit (a twice line until its second pass), the
    // first between two dots (a second one looks the same), and along their arrows.
    std::vector<const FigureLine*> openLines() const
    {
        std::vector<const FigureLine*> open;
        std::set<int> farDots;
        const int end = m_dots.back();
        for (const FigureLine& l : m_figure.lines) {
            if ((l.d1 != end && l.d2 != end) || l.d1 == l.d2 || !farDots.insert(farEnd(l)).second)
                continue;
            int passes = 0;
            for (int id : m_lines)
                passes += id == l.id ? 1 : 0;
            if (passes < l.passes() && l.leavesFrom(end))
                open.push_back(&l);
        }
        return open;
    }

    // How far the finger turns to head for `dot`: 0 straight on, pi straight back; 0 for
    // every line from the start, where he takes the first.
    double turnTo(int dot) const
    {
        if (m_dots.size() < 2)
            return 0;
        const FigureDot* a = m_figure.dotWithId(m_dots[m_dots.size() - 2]);
        const FigureDot* b = m_figure.dotWithId(m_dots.back());
        const FigureDot* c = m_figure.dotWithId(dot);
        const double heading = std::atan2(b->y - a->y, b->x - a->x);
        const double turn = std::atan2(c->y - b->y, c->x - b->x) - heading;
        return std::fabs(std::remainder(turn, 2 * M_PI));
    }

    const LevelFigure& m_figure;
    std::vector<const FigureDot*> m_starts;  // in the order he tries them
    size_t m_nextStart = 0;
    std::vector<int> m_dots;
    std::vector<int> m_lines;
    std::map<std::vector<int>, std::set<int>> m_tried;  // by the stroke he held
};

Point centre(const Json::Value& node)
{
    const Json::Value& b = node["box"];
    return {b[0].asDouble() + b[2].asDouble() / 2, b[1].asDouble() + b[3].asDouble() / 2};
}

std::string at(const Point& p)
{
    std::ostringstream s;
    s << p.x << " " << p.y;
    return s.str();
}

class NaivePlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/onestroke-naive-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        const std::string pack = std::string(ONESTROKE_GENERATED_RESOURCE_DIR) + "/dral_0_2.db";
        ASSERT_TRUE(lastHardLevel(pack, m_level)) << "no hard level in " << pack;
        ASSERT_FALSE(EulerSolver::solve(m_level.figure).empty())
            << "hard level " << m_level.levelId << " has no single stroke";
        // One look at the page: where its dots and buttons are.
        ASSERT_EQ(run({"wait 3.5", "dump page"}), 0);
        Json::Value page = dump("page");
        for (const Json::Value* n :
             e2e::findNodes(page, [](const Json::Value& n) { return n["name"].asString().compare(0, 4, "dot:") == 0; }))
            m_dotAt[std::stoi((*n)["name"].asString().substr(4))] = centre(*n);
        ASSERT_EQ(m_dotAt.size(), m_level.figure.dots.size());
        m_hint = button(page, kHintImage);
        m_undo = button(page, kUndoImage);
    }
    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(m_dir);
        else
            std::cerr << "the runs' scripts, logs and dumps are kept in " << m_dir << "\n";
    }

    Point button(const Json::Value& page, const std::string& image)
    {
        auto found = e2e::findNodes(page, [&](const Json::Value& n) {
            return n["class"].asString() == "ImageItem" && n["texture"].asString() == image;
        });
        EXPECT_EQ(found.size(), 1u) << image;
        return found.empty() ? Point{} : centre(*found.front());
    }

    // The script of one touch through the dots, in small moves along each line.
    std::vector<std::string> drag(const std::vector<int>& dots) const
    {
        std::vector<std::string> lines{"down " + at(m_dotAt.at(dots.front()))};
        for (size_t i = 1; i < dots.size(); ++i) {
            const Point a = m_dotAt.at(dots[i - 1]), b = m_dotAt.at(dots[i]);
            const int steps = std::max(1, int(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / 4)));
            for (int k = 1; k <= steps; ++k)
                lines.push_back("move " + at({a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps}));
        }
        lines.push_back("up " + at(m_dotAt.at(dots.back())));
        return lines;
    }

    int run(const std::vector<std::string>& lines)
    {
        const fs::path script = m_dir / ("script" + std::to_string(++m_runs) + ".txt");
        std::ofstream out(script);
        for (const std::string& line : lines)
            out << line << "\n";
        out.close();
        const std::string command =
            "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen " +
            e2e::shellQuote(std::string(ONESTROKE_BIN_DIR) + "/onestroke") + " --headless --size " +
            std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --lang en --data-dir " +
            e2e::shellQuote((m_dir / "data").string()) + " --level " + std::to_string(kHardCategory) + ":" +
            std::to_string(m_level.index) + " --script " + e2e::shellQuote(script.string()) + " --screenshot-dir " +
            e2e::shellQuote(m_dir.string()) + " >" +
            e2e::shellQuote((m_dir / ("run" + std::to_string(m_runs) + ".log")).string()) + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Json::Value dump(const std::string& name)
    {
        Json::Value root;
        std::string errors;
        if (!e2e::readDump(m_dir / (name + ".json"), root, &errors))
            ADD_FAILURE() << "no dump " << name << ": " << errors;
        return root;
    }

    // The tips on screen in a dump.
    static std::vector<std::string> tips(const Json::Value& root)
    {
        std::vector<std::string> texts;
        for (const Json::Value* n :
             e2e::findNodes(root, [](const Json::Value& n) { return n["class"].asString() == "QZTipLabel"; }))
            texts.push_back((*n)["text"].asString());
        return texts;
    }

    std::string passedFlag() const
    {
        return queryText(m_dir / "data" / "dral_0_2.db",
                         "select passed from drallevel where level_id = " + std::to_string(m_level.levelId));
    }
    std::string noHintRow() const
    {
        return queryText(m_dir / "data" / "dral_0_2.db",
                         "select level_id from dralnohint where level_id = " + std::to_string(m_level.levelId));
    }

    fs::path m_dir;
    HardLevel m_level;
    std::map<int, Point> m_dotAt;  // window pixels
    Point m_hint, m_undo;
    int m_runs = 0;
};

TEST_F(NaivePlayerTest, DoesNotPassTheLastHardLevelOnTheDeadEndTipAlone)
{
    NaivePlayer player(m_level.figure);
    int deadEnds = 0;
    bool passed = false;
    while (deadEnds < kTryBound) {
        if (!player.drawOn())
            break;  // he has tried everything
        const std::string name = "try" + std::to_string(deadEnds + 1);
        std::vector<std::string> script = drag(player.dots());
        if (player.dots().size() > 1) {
            // Just before the step that gets him stuck (or finishes), with the finger down.
            const std::vector<std::string> last = drag({player.dots()[player.dots().size() - 2], player.dots().back()});
            script.insert(script.end() - std::ptrdiff_t(last.size() - 1), "dump " + name + "-before");
        }
        script.insert(script.end(), {"wait 0.2", "dump " + name});
        ASSERT_EQ(run(script), 0) << name;
        if (player.finished()) {
            passed = passedFlag() == "1";
            EXPECT_TRUE(passed) << "every line lit and the finger lifted, yet no pass";
            break;
        }
        int said = 0;
        for (const std::string& tip : tips(dump(name))) {
            if (tip.compare(0, std::strlen(kDeadEnd), kDeadEnd) == 0)
                said = std::atoi(tip.c_str() + std::strlen(kDeadEnd));
        }
        ASSERT_GT(said, 0) << name << ": stuck at dot " << player.dots().back()
                           << ", and no dead end said; tips: " << ::testing::PrintToString(tips(dump(name)));
        ASSERT_LE(said, int(player.dots().size())) << name << ": no stroke has that many steps to undo";
        if (player.dots().size() > 1) {
            for (const std::string& tip : tips(dump(name + "-before")))
                EXPECT_NE(tip.compare(0, std::strlen(kDeadEnd), kDeadEnd), 0) << name << ": said before stuck";
        }
        ++deadEnds;
        player.takeBack(1);
    }
    EXPECT_FALSE(passed) << "passed hard level " << m_level.levelId << " after " << deadEnds
                         << " dead ends without a thought";
    EXPECT_EQ(passedFlag(), "0");
}

// The stroke the solver finds passes the level; after a hint it earns the tick only,
// without it the star too.
TEST_F(NaivePlayerTest, APassAfterAHintNeverGetsTheStar)
{
    const std::vector<int> solution = EulerSolver::solve(m_level.figure);
    ASSERT_FALSE(solution.empty());
    std::vector<std::string> script{"tap " + at(m_hint), "wait 2.5"};
    const std::vector<std::string> stroke = drag(solution);
    script.insert(script.end(), stroke.begin(), stroke.end());
    script.insert(script.end(), {"wait 0.5", "dump passed"});
    ASSERT_EQ(run(script), 0);
    EXPECT_TRUE(e2e::hasClass(dump("passed"), "DralPassPage"));
    EXPECT_EQ(passedFlag(), "1");
    EXPECT_EQ(noHintRow(), "<none>") << "a hint was asked for";

    // Played again without a hint, the star comes.
    std::vector<std::string> again = stroke;
    again.insert(again.end(), {"wait 0.5"});
    ASSERT_EQ(run(again), 0);
    EXPECT_EQ(noHintRow(), std::to_string(m_level.levelId));
}

}  // namespace
