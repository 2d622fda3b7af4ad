// The shipped level pack, level by level: each level loads through the level manager
// from a copy of the built pack in a fresh data folder and can be passed by the game's
// touch rules. The rules themselves are tested on small figures in tests/rules;
// leveltool's own tests are in tests/tools.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "rules/ArrowheadPlacement.h"
#include "rules/EulerSolver.h"
#include "rules/LevelRules.h"
#include "rules/StrokeReplay.h"
#include "rules/StrokeRules.h"
#include "data/DralLevel.h"
#include "data/LevelManager.h"
#include "data/LevelSchema.h"
#include "data/SqliteDB.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;

namespace {

const std::string kPack = std::string(ONESTROKE_GENERATED_RESOURCE_DIR) + "/dral_0_2.db";

struct ShippedLevel {
    int levelId;
    int catid;
};

// Read straight from the pack at registration time, so each level is its own test.
std::vector<ShippedLevel> shippedLevels()
{
    std::vector<ShippedLevel> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(kPack.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "select level_id, catid from drallevel order by catid, seq;", -1, &q, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(q) == SQLITE_ROW) {
                out.push_back({sqlite3_column_int(q, 0), sqlite3_column_int(q, 1)});
            }
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    if (out.empty())
        out.push_back({0, 0});  // shows up as one failing test: no pack
    return out;
}

// The game's own reading of the level, one-way lines and lines traced twice and all:
// a figure of bare lines would pass levels the game cannot.
LevelFigure figureOf(const DralLevel& level)
{
    LevelFigure f = level.figure();
    f.levelId = level.level_id;
    return f;
}

}  // namespace

// One data folder holding a copy of the pack, loaded once for each suite (other suites
// reset the shared manager, which frees its records).
class ShippedPack : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        static TempFolder folder("onestroke-pack-" + std::to_string(getpid()));
        fs::copy_file(kPack, folder.path / "dral_0_2.db", fs::copy_options::overwrite_existing);
        engine::FileAccess::shared()->setDataFolder(folder.path.string());
        SqliteDB::resetSharedForTesting();
        LevelManager::resetSharedForTesting();
        engine::setLogToStderr(false);  // the load logs every level
        s_manager = LevelManager::sharedManager();
        s_manager->initial();
        engine::setLogToStderr(true);
        SqliteDB::resetSharedForTesting();  // nothing here writes; let go of the file
    }
    static void TearDownTestSuite()
    {
        LevelManager::resetSharedForTesting();
        s_manager = nullptr;
    }

protected:
    struct TempFolder {
        explicit TempFolder(const std::string& name) : path(fs::temp_directory_path() / name)
        {
            fs::remove_all(path);
            fs::create_directories(path);
        }
        ~TempFolder() { fs::remove_all(path); }
        fs::path path;
    };

    static LevelManager* s_manager;
};
LevelManager* ShippedPack::s_manager = nullptr;

class ShippedLevelTest : public ShippedPack, public ::testing::WithParamInterface<ShippedLevel> {};

TEST_P(ShippedLevelTest, LoadsAndIsSolvableByTheGamesRules)
{
    const ShippedLevel param = GetParam();
    ASSERT_NE(param.levelId, 0) << "no levels in " << kPack;
    const DralLevel* level = s_manager->getLevelWithID(param.levelId);
    ASSERT_NE(level, nullptr) << "level " << param.levelId << " did not load";
    EXPECT_EQ(level->catid, param.catid) << "level " << param.levelId;

    const LevelFigure figure = figureOf(*level);
    for (const RuleResult& r : LevelRules::check(figure)) {
        EXPECT_TRUE(r.pass) << "level " << param.levelId << " breaks '" << LevelRules::ruleName(r.rule)
                            << "': " << r.detail;
    }
    const std::vector<int> stroke = EulerSolver::solve(figure);
    ASSERT_TRUE(EulerSolver::isSolution(figure, stroke)) << "level " << param.levelId << " has no stroke";
    std::string why;
    EXPECT_TRUE(StrokeReplay::drag(figure, stroke, PlayArea().dotSize, 4, &why))
        << "level " << param.levelId << ": " << why;
}

namespace {

// Where segment p..q meets segment a..b, if it does (parallel ones are taken not to).
bool meet(const FigureDot& p, const FigureDot& q, const FigureDot& a, const FigureDot& b, float& x, float& y)
{
    const float rx = q.x - p.x, ry = q.y - p.y, sx = b.x - a.x, sy = b.y - a.y;
    const float d = rx * sy - ry * sx;
    if (std::fabs(d) < 1e-6f)
        return false;
    const float t = ((a.x - p.x) * sy - (a.y - p.y) * sx) / d;
    const float u = ((a.x - p.x) * ry - (a.y - p.y) * rx) / d;
    if (t < 0 || t > 1 || u < 0 || u > 1)
        return false;
    x = p.x + t * rx;
    y = p.y + t * ry;
    return true;
}

}  // namespace

// Every one-way line shows at least two arrowheads on it, each at least a visible dot's
// radius (26 units) from every dot's centre and from every point where another line
// crosses or meets it.
TEST_P(ShippedLevelTest, OneWayLinesShowTwoArrowheadsClearOfCrossingsAndDots)
{
    const ShippedLevel param = GetParam();
    ASSERT_NE(param.levelId, 0) << "no levels in " << kPack;
    const DralLevel* level = s_manager->getLevelWithID(param.levelId);
    ASSERT_NE(level, nullptr) << "level " << param.levelId << " did not load";
    const LevelFigure figure = level->figure();
    const float radius = 26;
    for (size_t i = 0; i < figure.lines.size(); ++i) {
        const FigureLine& line = figure.lines[i];
        if (!line.oneWay)
            continue;
        SCOPED_TRACE("level " + std::to_string(param.levelId) + " line " + std::to_string(line.id));
        const FigureDot* a = figure.dotWithId(line.d1);
        const FigureDot* b = figure.dotWithId(line.d2);
        ASSERT_TRUE(a && b);
        const ArrowheadRow row = ArrowheadPlacement::place(figure, i, radius);
        EXPECT_TRUE(row.clear);
        EXPECT_GE(row.heads.size(), 2u);
        const float length = std::hypot(b->x - a->x, b->y - a->y);
        for (const Arrowhead& h : row.heads) {
            // On the line, between its ends.
            const float t = ((h.x - a->x) * (b->x - a->x) + (h.y - a->y) * (b->y - a->y)) / (length * length);
            EXPECT_NEAR(h.x, a->x + t * (b->x - a->x), 1e-2);
            EXPECT_NEAR(h.y, a->y + t * (b->y - a->y), 1e-2);
            for (const FigureDot& d : figure.dots)
                EXPECT_GE(std::hypot(h.x - d.x, h.y - d.y), radius - 1e-2) << "near dot " << d.id;
            for (const FigureLine& other : figure.lines) {
                const FigureDot* c = figure.dotWithId(other.d1);
                const FigureDot* e = figure.dotWithId(other.d2);
                float x = 0, y = 0;
                if (other.id != line.id && c && e && meet(*a, *b, *c, *e, x, y)) {
                    EXPECT_GE(std::hypot(h.x - x, h.y - y), radius - 1e-2)
                        << "near where line " << other.id << " meets it";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pack, ShippedLevelTest, ::testing::ValuesIn(shippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info) {
                             return "level_" + std::to_string(info.param.levelId);
                         });

TEST_F(ShippedPack, CategoriesOpenTheirFirstLevelAndRunByAscendingSeq)
{
    LevelManager* manager = s_manager;
    for (int catid : {1, 2, 4}) {
        const int index = manager->getCategoryIndexFromID(catid);
        ASSERT_GE(index, 0) << "category " << catid;
        const DralCategory* cat = manager->m_categories[size_t(index)];
        EXPECT_EQ(cat->progress, 1) << "category " << catid;
        EXPECT_GT(std::string(cat->catname).size(), 0u) << "category " << catid;
        const auto* list = manager->getLevelListForCategory(catid);
        ASSERT_NE(list, nullptr);
        EXPECT_GE(list->size(), 60u) << "category " << catid;
        for (size_t i = 1; i < list->size(); ++i) {
            EXPECT_LT((*list)[i - 1]->seq, (*list)[i]->seq) << "category " << catid << " index " << i;
        }
    }
    EXPECT_EQ(manager->m_categories.size(), 3u);
}
