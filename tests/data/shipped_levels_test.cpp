// The shipped level pack, level by level: each level loads through the level manager
// from a copy of the built pack in a fresh data folder and can be passed by the game's
// touch rules. Below that, the rules checker, the solver, the touch replay and the
// source reader on small figures that each show one fault, and leveltool itself on
// good, broken and garbage database files.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "data/EulerSolver.h"
#include "data/LevelRules.h"
#include "LevelSource.h"
#include "data/StrokeReplay.h"
#include "data/StrokeRules.h"
#include "data/DralLevel.h"
#include "data/LevelManager.h"
#include "data/LevelSchema.h"
#include "data/SqliteDB.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;

namespace {

// Both paths come from build definitions: the tests read the pack the build produced and run the
// real leveltool program.
const std::string kPack = std::string(ONESTROKE_GENERATED_RESOURCE_DIR) + "/dral_0_2.db";
const std::string kLeveltool = std::string(ONESTROKE_BIN_DIR) + "/leveltool";

// Test parameter. Only the two ids are kept, since the test fetches the level itself from the
// manager.
struct ShippedLevel {
    int levelId;
    int catid;
};

// Read straight from the pack at registration time, so each level is its own test.
std::vector<ShippedLevel> shippedLevels()
{
    std::vector<ShippedLevel> out;
    sqlite3* db = nullptr;
    // Read-only mode makes a missing pack an error; a plain open would create an empty database in
    // its place.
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
    // SQLite can hand out a handle even when opening fails, so the close stands outside the
    // success branch. Closing a null handle does nothing.
    sqlite3_close(db);
    // Id 0 stands for an empty result. The level test rejects it in its first assertion and prints
    // the pack's path.
    if (out.empty())
        out.push_back({0, 0});  // shows up as one failing test: no pack
    return out;
}

// Turns a loaded level into the plain figure that the rules, solver and replay share. The map keys
// become the ids, so failure texts name the same dots and lines as the level data.
LevelFigure figureOf(const DralLevel& level)
{
    LevelFigure f;
    f.levelId = level.level_id;
    for (const auto& [id, dot] : level.dotmap)
        f.dots.push_back({id, dot->position.x, dot->position.y});
    for (const auto& [id, line] : level.linemap)
        f.lines.push_back({id, line->d1, line->d2});
    return f;
}

// Runs a command and returns its exit status and standard output.
int runCommand(const std::string& cmd, std::string& output)
{
    // The command goes through the shell and its error output is dropped, so tests can only look
    // for text the tool writes to standard output.
    output.clear();
    FILE* pipe = popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 4096> buf;
    size_t n;
    // Appending by count keeps zero bytes and copes with a short last block.
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        output.append(buf.data(), n);
    const int status = pclose(pipe);
    // A program ended by a signal gives -1, which can never equal the 0, 1 or 2 the tests expect,
    // so a crash is not taken for an ordinary refusal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so callers see a failed comparison, not an error.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// One data folder holding a copy of the pack, loaded once for each suite (other suites
// reset the shared manager, which frees its records).
class ShippedPack : public ::testing::Test {
public:
    // The order matters: the copy and the writable path must be in place before the shared objects
    // are reset and created again, and initial() must run before the database is released.
    static void SetUpTestSuite()
    {
        // Built on the first call only and removed at program exit, so the suites share it. The
        // process id keeps test programs running side by side apart.
        static TempFolder folder("onestroke-pack-" + std::to_string(getpid()));
        // The second suite to run finds the copy of the first, which would be an error without
        // overwrite_existing.
        fs::copy_file(kPack, folder.path / "dral_0_2.db", fs::copy_options::overwrite_existing);
        engine::FileUtils::getInstance()->setWritablePath(folder.path.string());
        SqliteDB::resetSharedForTesting();
        LevelManager::resetSharedForTesting();
        engine::setLogToStderr(false);  // the load logs every level
        s_manager = LevelManager::sharedManager();
        s_manager->initial();
        engine::setLogToStderr(true);
        // The tests below read only what initial() loaded into the manager, so the levels stay
        // usable after this.
        SqliteDB::resetSharedForTesting();  // nothing here writes; let go of the file
    }
    static void TearDownTestSuite()
    {
        // The reset frees the levels, so the pointer is cleared along with it to leave nothing
        // pointing at freed records.
        LevelManager::resetSharedForTesting();
        s_manager = nullptr;
    }

protected:
    struct TempFolder {
        explicit TempFolder(const std::string& name) : path(fs::temp_directory_path() / name)
        {
            // An earlier process with the same id may have left a folder behind.
            fs::remove_all(path);
            fs::create_directories(path);
        }
        ~TempFolder() { fs::remove_all(path); }
        fs::path path;
    };

    // Borrowed from the singleton, not owned. It is valid between SetUpTestSuite and
    // TearDownTestSuite.
    static LevelManager* s_manager;
};
LevelManager* ShippedPack::s_manager = nullptr;

// Inherits the loaded pack and adds the level id as parameter, so hundreds of level tests share
// one load for the suite.
class ShippedLevelTest : public ShippedPack, public ::testing::WithParamInterface<ShippedLevel> {};

TEST_P(ShippedLevelTest, LoadsAndIsSolvableByTheGamesRules)
{
    const ShippedLevel param = GetParam();
    ASSERT_NE(param.levelId, 0) << "no levels in " << kPack;
    // The later checks dereference the level, hence ASSERT and not EXPECT for the null check.
    const DralLevel* level = s_manager->getLevelWithID(param.levelId);
    ASSERT_NE(level, nullptr) << "level " << param.levelId << " did not load";
    EXPECT_EQ(level->catid, param.catid) << "level " << param.levelId;

    const LevelFigure figure = figureOf(*level);
    // Every broken rule is reported, not just the first, so one run shows all that is wrong with a
    // level.
    for (const RuleResult& r : LevelRules::check(figure)) {
        EXPECT_TRUE(r.pass) << "level " << param.levelId << " breaks '" << LevelRules::ruleName(r.rule)
                            << "': " << r.detail;
    }
    // The solver's answer is checked on its own before the replay. A level can have a valid stroke
    // on paper and still fail the drag, because only the drag takes account of which boxes the
    // finger crosses.
    const std::vector<int> stroke = EulerSolver::solve(figure);
    ASSERT_TRUE(EulerSolver::isSolution(figure, stroke)) << "level " << param.levelId << " has no stroke";
    std::string why;
    EXPECT_TRUE(StrokeReplay::drag(figure, stroke, PlayArea().dotSize, 4, &why))
        << "level " << param.levelId << ": " << why;
}

INSTANTIATE_TEST_SUITE_P(Pack, ShippedLevelTest, ::testing::ValuesIn(shippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info) {
                             // GoogleTest requires unique names made of letters, digits and
                             // underscores, so level ids must not repeat within the pack.
                             return "level_" + std::to_string(info.param.levelId);
                         });

TEST_F(ShippedPack, CategoriesOpenTheirFirstLevelAndRunByAscendingSeq)
{
    LevelManager* manager = s_manager;
    // Category ids have a gap (no 3) and are not positions in m_categories, so each id is first
    // turned into an index.
    for (int catid : {1, 2, 4}) {
        const int index = manager->getCategoryIndexFromID(catid);
        ASSERT_GE(index, 0) << "category " << catid;
        const DralCategory* cat = manager->m_categories[size_t(index)];
        EXPECT_EQ(cat->progress, 1) << "category " << catid;
        EXPECT_GT(std::string(cat->catname).size(), 0u) << "category " << catid;
        const auto* list = manager->getLevelListForCategory(catid);
        ASSERT_NE(list, nullptr);
        EXPECT_GE(list->size(), 60u) << "category " << catid;
        // Strictly less also rules out two levels with the same seq. The loop starts at 1 because
        // each level is compared with the one before it.
        for (size_t i = 1; i < list->size(); ++i) {
            EXPECT_LT((*list)[i - 1]->seq, (*list)[i]->seq) << "category " << catid << " index " << i;
        }
    }
    // Together with the three ids found above, this shows that the pack has no further category.
    EXPECT_EQ(manager->m_categories.size(), 3u);
}

TEST(LeveltoolTest, VerifiesTheShippedPackAndPrintsCategoryFigures)
{
    std::string out;
    ASSERT_EQ(runCommand(kLeveltool + " verify " + kPack, out), 0) << out;
    EXPECT_NE(out.find("level 1001 cat 1 seq 1 "), std::string::npos);
    EXPECT_NE(out.find("trace pass; stroke "), std::string::npos);
    // The exit status is already 0, so this checks that the printed report agrees with it.
    EXPECT_EQ(out.find("FAIL"), std::string::npos);
    // The search proves that some level has these figures, but not which one.
    EXPECT_NE(out.find("; difficulty 0.30 (traps 0.00, stuck 0%)"), std::string::npos) << "the triangle";
    for (const char* cat :
         {"category 1 difficulty first ", "category 2 difficulty first ", "category 4 difficulty first "}) {
        EXPECT_NE(out.find(cat), std::string::npos) << cat;
    }
    for (const char* cat : {"category 1 ", "category 2 ", "category 4 "}) {
        EXPECT_NE(out.find(cat), std::string::npos) << cat;
    }
}
// ---- rules, solver and replay on small figures ----

namespace {

LevelFigure figure(std::vector<FigureDot> dots, std::vector<std::pair<int, int>> lines)
{
    LevelFigure f;
    f.dots = std::move(dots);
    int id = 0;
    for (const auto& [a, b] : lines)
        f.lines.push_back({id++, a, b});
    return f;
}

// A triangle well inside the area: the base every bad fixture below spoils in one way.
const std::vector<FigureDot> kTriangle = {{0, 160, 140}, {1, 480, 140}, {2, 320, 460}};

// The fixtures below sit wherever shows their fault best; where a figure hangs in the
// area ("centred", "margin") has its own test.
std::set<std::string> failedRules(const LevelFigure& f)
{
    // Collects names in a set, so a comparison does not depend on the order in which the rules are
    // run.
    std::set<std::string> names;
    for (const RuleResult& r : LevelRules::check(f)) {
        if (!r.pass && r.rule != LevelRule::Centred && r.rule != LevelRule::Margin)
            names.insert(LevelRules::ruleName(r.rule));
    }
    return names;
}

// One figure with its expected verdict.
struct RuleCase {
    const char* what;
    LevelFigure figure;
    std::set<std::string> fails;  // exactly these rules fail
};

}  // namespace

TEST(LevelRulesTest, EachRuleCatchesItsOwnFault)
{
    // Limits are tested from both sides, one unit apart. Dots 160 and 234 are 74 apart and fail,
    // 235 makes 75 and passes. A line at y 300 fails with a dot at 337 and clears one at 338; that
    // last dot has no line, so "connected" is still expected to fail there. The safe area runs
    // from 64 to 576 across and 40 to 560 upwards, so 63 and 561 fall outside.
    const std::vector<RuleCase> cases = {
        {"triangle", figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}}), {}},
        {"line to a missing dot", figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}, {0, 9}}), {"ends"}},
        {"line from a dot to itself", figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}, {1, 1}}), {"loop"}},
        {"same pair twice, reversed", figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}, {1, 0}}), {"unique"}},
        {"no lines at all", figure(kTriangle, {}), {"connected"}},
        {"dot on no line",
         figure({{0, 160, 140}, {1, 480, 140}, {2, 320, 460}, {3, 500, 500}}, {{0, 1}, {1, 2}, {2, 0}}),
         {"connected"}},
        {"two separate figures",
         figure({{0, 100, 100}, {1, 200, 100}, {2, 150, 200}, {3, 400, 400}, {4, 500, 400}, {5, 450, 500}},
                {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}}),
         {"connected"}},
        {"square with both diagonals: four odd dots",
         figure({{0, 160, 140}, {1, 480, 140}, {2, 480, 460}, {3, 160, 460}},
                {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}}),
         {"odd"}},
        {"hit boxes share an edge (74 apart)",
         figure({{0, 160, 140}, {1, 234, 140}, {2, 320, 460}}, {{0, 1}, {1, 2}, {2, 0}}),
         {"spacing"}},
        {"hit boxes overlap on a diagonal",
         figure({{0, 160, 140}, {1, 220, 100}, {2, 320, 460}}, {{0, 1}, {1, 2}, {2, 0}}),
         {"spacing"}},
        {"75 apart is fine", figure({{0, 160, 140}, {1, 235, 140}, {2, 320, 460}}, {{0, 1}, {1, 2}, {2, 0}}), {}},
        {"line straight over a middle dot",
         figure({{0, 100, 300}, {1, 320, 300}, {2, 540, 300}, {3, 320, 500}}, {{0, 2}, {2, 3}, {3, 0}, {0, 1}, {1, 3}}),
         {"clear"}},
        {"line grazing a hit box edge (37 off centre)",
         figure({{0, 100, 300}, {1, 540, 300}, {2, 320, 337}, {3, 320, 520}}, {{0, 1}, {1, 3}, {3, 0}, {0, 2}, {2, 1}}),
         {"clear"}},
        {"line passing 38 off centre is fine",
         figure({{0, 100, 300}, {1, 540, 300}, {2, 320, 338}, {3, 320, 520}}, {{0, 1}, {1, 3}, {3, 0}}),
         {"connected"}},
        {"dot left of the safe area",
         figure({{0, 63, 140}, {1, 480, 140}, {2, 320, 460}}, {{0, 1}, {1, 2}, {2, 0}}),
         {"inside"}},
        {"dot above the safe area",
         figure({{0, 160, 140}, {1, 480, 140}, {2, 320, 561}}, {{0, 1}, {1, 2}, {2, 0}}),
         {"inside"}},
        {"dots on the safe area's corners",
         figure({{0, 64, 40}, {1, 576, 40}, {2, 576, 560}}, {{0, 1}, {1, 2}, {2, 0}}),
         {}},
    };
    for (const RuleCase& c : cases) {
        // Equality of the sets catches a rule that misses its fault as well as one that fires on a
        // neighbour's fault.
        EXPECT_EQ(failedRules(c.figure), c.fails) << c.what;
    }
}

TEST(LevelRulesTest, FailureSaysWhichDotsAndLines)
{
    const LevelFigure f =
        figure({{0, 100, 300}, {1, 320, 300}, {2, 540, 300}, {3, 320, 500}}, {{0, 2}, {2, 3}, {3, 0}, {0, 1}, {1, 3}});
    const RuleResult clear = LevelRules::check(f)[size_t(LevelRule::Clearance)];
    EXPECT_EQ(clear.detail, "line 0 (0-2) passes over dot 1");
}

// With size 64 the box around (104,0) covers x 72 to 136 and y -32 to 32. On the diagonal x equals
// y, and no value lies in both ranges.
TEST(LevelRulesTest, DiagonalLineMissesABoxItOnlyNears)
{
    // The diagonal of a 104-unit lattice cell passes 73.5 units from the other corners,
    // but along each axis the corner boxes stay clear of it.
    EXPECT_FALSE(LevelRules::segmentMeetsBox(0, 0, 104, 104, 104, 0, 64));
    // The box centre (52,52) lies on the diagonal itself.
    EXPECT_TRUE(LevelRules::segmentMeetsBox(0, 0, 104, 104, 52, 52, 64));
    // Edges count as part of the box: centred on (32,32) it spans 0 to 64 both ways and just
    // touches the point (0,0).
    EXPECT_TRUE(LevelRules::segmentMeetsBox(0, 0, 0, 0, 32, 32, 64));  // a point on the corner
    // One unit further, the box starts at x 1 and the point is missed.
    EXPECT_FALSE(LevelRules::segmentMeetsBox(0, 0, 0, 0, 33, 0, 64));
}

TEST(EulerSolverTest, FindsAStrokeOnlyWhereOneExists)
{
    // House: square, both diagonals and a roof; dots 0 and 1 are the odd ones.
    const LevelFigure house = figure({{0, 160, 90}, {1, 480, 90}, {2, 480, 330}, {3, 160, 330}, {4, 320, 520}},
                                     {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}, {3, 4}, {4, 2}});
    const std::vector<int> stroke = EulerSolver::solve(house);
    // A stroke lists dots, so it has one entry more than there are lines: 8 lines give 9 dots.
    ASSERT_EQ(stroke.size(), house.lines.size() + 1);
    // Dots 0 and 1 have three lines each and the others an even number. A path that uses each line
    // once has to start at one odd dot and end at the other.
    EXPECT_TRUE(stroke.front() == 0 || stroke.front() == 1);
    EXPECT_TRUE(EulerSolver::isSolution(house, stroke));

    // Without the roof each corner has three lines. That makes four odd dots, and a single stroke
    // allows two at most.
    const LevelFigure fourOdd = figure({{0, 160, 140}, {1, 480, 140}, {2, 480, 460}, {3, 160, 460}},
                                       {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}});
    EXPECT_TRUE(EulerSolver::solve(fourOdd).empty());
    // Every dot here has two lines, so counting odd dots would not rule it out. Only the gap
    // between the two triangles does.
    const LevelFigure apart =
        figure({{0, 100, 100}, {1, 200, 100}, {2, 150, 200}, {3, 400, 400}, {4, 500, 400}, {5, 450, 500}},
               {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}});
    EXPECT_TRUE(EulerSolver::solve(apart).empty());
    // No lines means no stroke: the answer is empty, not a single dot.
    EXPECT_TRUE(EulerSolver::solve(figure(kTriangle, {})).empty());
}

TEST(EulerSolverTest, IsSolutionRejectsStrokesTheGameWouldNotTake)
{
    const LevelFigure tri = figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}});
    // Returning to the first dot is allowed as long as the line back is unused.
    EXPECT_TRUE(EulerSolver::isSolution(tri, {0, 1, 2, 0}));
    EXPECT_FALSE(EulerSolver::isSolution(tri, {0, 1, 2}));        // a line left
    // Three steps for three lines, so the count is right; the fault is that 0-1 is used twice and
    // 1-2 not at all.
    EXPECT_FALSE(EulerSolver::isSolution(tri, {0, 1, 0, 2}));     // 0-1 twice
    EXPECT_FALSE(EulerSolver::isSolution(tri, {0, 1, 1, 2, 0}));  // same dot twice in a row
}

// Shows why the drag is needed in addition to isSolution(), which looks only at the order of dots
// and not at their positions.
TEST(StrokeReplayTest, ALineOverAThirdDotSendsTheFingerAstray)
{
    // Dots in a row with a peak above: the stroke 0 2 3 1 0 ... is a fine Euler path on
    // paper, but dragging 0 -> 2 runs through dot 1's box and the game takes line 0-1.
    const LevelFigure row =
        figure({{0, 100, 300}, {1, 320, 300}, {2, 540, 300}, {3, 320, 500}}, {{0, 2}, {2, 3}, {3, 0}, {0, 1}, {1, 3}});
    const std::vector<int> stroke = EulerSolver::solve(row);
    ASSERT_TRUE(EulerSolver::isSolution(row, stroke));
    std::string why;
    // The box size and step arguments are the same as for the triangle below, so only the figure
    // explains the different result.
    EXPECT_FALSE(StrokeReplay::drag(row, stroke, 64, 4, &why));
    EXPECT_NE(why.find("left the stroke at dot"), std::string::npos) << why;

    const LevelFigure tri = figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}});
    // The counterpart: no side of the triangle crosses the third dot, so the same replay goes
    // through.
    EXPECT_TRUE(StrokeReplay::drag(tri, {0, 1, 2, 0}, 64, 4, &why)) << why;
}

TEST(StrokeRulesTest, FollowsTheGamesTouchRules)
{
    const LevelFigure tri = figure(kTriangle, {{0, 1}, {1, 2}, {2, 0}});
    // Boxes of 64 by 64 reach 32 units from a dot's centre in each direction.
    StrokeRules game(tri, 64, 64);
    game.touch(10, 10);  // outside every dot: nothing
    EXPECT_TRUE(game.touchedDots().empty());
    // Dot 0 at (160,140) covers x 128 to 192 and y 108 to 172, so (190,170) hits it without being
    // at its centre.
    game.touch(190, 170);  // on the box corner of dot 0: starts the stroke
    game.touch(160, 140);  // the last dot again: nothing
    game.touch(480, 140);  // 0-1
    game.touch(160, 140);  // back along 0-1: refused
    // Five touches leave two dots: misses, repeats and refused moves must not change the stroke.
    EXPECT_EQ(game.touchedDots(), (std::vector<int>{0, 1}));
    game.touch(320, 460);
    EXPECT_FALSE(game.isFinished());
    game.touch(160, 140);
    EXPECT_TRUE(game.isFinished());
    // Line ids are listed in the order they were drawn.
    EXPECT_EQ(game.addedLines(), (std::vector<int>{0, 1, 2}));

    // Overlapping boxes: the lower dot id wins at a point inside both.
    const LevelFigure close = figure({{0, 100, 100}, {1, 140, 100}, {2, 300, 300}}, {{1, 2}, {2, 0}});
    StrokeRules near(close, 64, 64);
    near.touch(130, 100);
    EXPECT_EQ(near.touchedDots(), (std::vector<int>{0}));
}

// ---- the source format ----

TEST(LevelSourceTest, ReadsIdsSeqAndNamesInFileOrder)
{
    // The sample mixes the permitted layouts: several dots on one line, dots spread over lines, a
    // blank line, a comment, a level with a title and one without.
    const char* text =
        "picture a/game_page/gp_edit_area.png 600 600\n"
        "category 4 1 困难 关卡   # comment\n"
        "level 7 first one\n"
        "dot a 100 100  b 300 100\n"
        "dot c 200 300\n"
        "path a b c a\n"
        "\n"
        "level 3\n"
        "dot x 100 100 y 300 300\n"
        "path y x\n";
    LevelSource source;
    // The message is only evaluated when the assertion fails, so errors().front() is not read from
    // an empty list.
    ASSERT_TRUE(source.parseText(text, "t.txt")) << source.errors().front();
    const SourceCategory& cat = source.category();
    EXPECT_EQ(cat.catid, 4);
    EXPECT_EQ(cat.progress, 1);
    // Spaces inside the name are kept, while those before the comment are cut off with it.
    EXPECT_EQ(cat.name, "困难 关卡");
    int w = 0, h = 0;
    EXPECT_TRUE(source.pictureSize("a/game_page/gp_edit_area.png", w, h));
    EXPECT_EQ(w, 600);
    ASSERT_EQ(cat.levels.size(), 2u);
    EXPECT_EQ(cat.levels[0].levelId, 7);
    // seq is the level's place in the file, counted from 1. Level 7 comes before level 3 and keeps
    // that order.
    EXPECT_EQ(cat.levels[0].seq, 1);
    EXPECT_EQ(cat.levels[0].title, "first one");
    EXPECT_EQ(cat.levels[1].seq, 2);
    const LevelFigure& f = cat.levels[0].figure;
    ASSERT_EQ(f.dots.size(), 3u);
    // Dots are numbered from 0 across all dot lines of a level: a is 0, b is 1, c is 2.
    EXPECT_EQ(f.dots[2].id, 2);
    EXPECT_EQ(f.dots[2].x, 200);
    // A path gives one line per step, so "a b c a" becomes 0-1, 1-2 and 2-0.
    ASSERT_EQ(f.lines.size(), 3u);
    EXPECT_EQ(f.lines[2].id, 2);
    EXPECT_EQ(f.lines[2].d1, 2);
    EXPECT_EQ(f.lines[2].d2, 0);
    // Numbering starts again for each level: x is 0 and y is 1. "path y x" therefore gives a line
    // whose d1 is 1, which shows that the drawn direction is kept.
    EXPECT_EQ(cat.levels[1].figure.lines[0].d1, 1);
}

TEST(LevelSourceTest, BadTextIsRefusedWithFileAndLine)
{
    // The head takes up two lines, so the first line a case adds is reported as t.txt:3 and the
    // second as t.txt:4.
    const std::string head = "category 1 1 经典\nlevel 1\n";
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {head + "dot a 1 2\npath a b\n", "t.txt:4: unknown dot 'b'"},
        {head + "dot a 1 2\npath a\n", "t.txt:4: a path needs at least two dots"},
        {head + "dot a 1 2 a 3 4\n", "t.txt:3: dot name 'a' used twice"},
        {head + "dot a 1.5 2\n", "t.txt:3: dot a: coordinates must be whole numbers"},
        {head + "dot a 1 2 b\n", "t.txt:3: expected: dot NAME X Y"},
        {head + "dot 9a 1 2\n", "t.txt:3: bad dot name '9a'"},
        {head + "level 1\n", "t.txt:3: level id 1 used twice"},
        {head + "lines a b\n", "t.txt:3: unknown line 'lines'"},
        {"dot a 1 2\ncategory 1 1 x\nlevel 1\n", "t.txt:1: 'dot' before the first level"},
        {"category 1 1 " + std::string(36, 'x') + "\nlevel 1\n", "t.txt:1: category name longer than 35 bytes"},
        {"category 1 0 x\nlevel 1\n", "t.txt:1: progress below 1 would lock the first level"},
        {"level 1\n", "t.txt:1: no category line"},
        {"category 1 1 x\n", "t.txt:1: no levels"},
    };
    for (const auto& c : cases) {
        LevelSource source;
        EXPECT_FALSE(source.parseText(c.text, "t.txt")) << c.message;
        ASSERT_FALSE(source.errors().empty()) << c.message;
        // rfind with start 0 matches only at the beginning, so the error may carry more text after
        // the expected part. Only the first error is compared.
        EXPECT_EQ(source.errors().front().rfind(c.message, 0), 0u) << "got: " << source.errors().front();
    }
}

// A scratch folder per test for the database files the tool is pointed at.
class LeveltoolFiles : public ::testing::Test {
protected:
    // The process id and the test name make the folder unique, so tests can run in parallel.
    // Clearing it first removes what a stopped run may have left.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / ("onestroke-leveltool-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    // Binary mode and the string's own length let tests write zero bytes.
    void writeFile(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    // A database with the game's schema and the given rows (level JSON as stored text).
    void writeDatabase(const std::string& name, const std::vector<std::string>& statements) const
    {
        // Returns void because GoogleTest's ASSERT macros need that. A failed one ends this
        // helper, not the calling test.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path(name).c_str(), &db), SQLITE_OK);
        // The tables come first, since the given statements insert into them.
        std::vector<std::string> all = {LevelSchema::kCreateCategoryTable, LevelSchema::kCreateLevelTable};
        all.insert(all.end(), statements.begin(), statements.end());
        for (const std::string& sql : all) {
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        }
        sqlite3_close(db);
    }

    fs::path m_dir;
};

TEST_F(LeveltoolFiles, FilesThatAreNoLevelDatabaseAreReportedNotTrusted)
{
    // The explicit length of 31 is needed because the literal contains a zero byte and would be
    // cut there. Its first 16 bytes are the signature of a real SQLite file, so the signature
    // alone must not be enough.
    writeFile("garbage.db", std::string("SQLite format 3\0 but not really", 31) + std::string(3000, '\x7f'));
    writeFile("empty.db", "");
    writeDatabase("tables-only.db", {});
    // Status 2 means the file could not be read as a level database, 1 that it was read but its
    // content fails. missing.db is deliberately never written.
    const struct {
        std::string file;
        int status;
        const char* says;
    } cases[] = {
        {"garbage.db", 2, "not a readable level database"},
        {"empty.db", 2, "not a readable level database: no such table: dralcat"},
        {"missing.db", 2, "not a readable level database"},
        {"tables-only.db", 1, "no levels"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(runCommand(kLeveltool + " verify " + path(c.file), out), c.status) << c.file;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.file << ": " << out;
    }
}

TEST_F(LeveltoolFiles, EachBrokenLevelFailsByNameAndTheRestStillPass)
{
    // The JSON is placed between single quotes in SQL below, which works because it contains none
    // itself.
    const std::string triangle =
        "{\"dotmap\":[{\"id\":0,\"x\":160,\"y\":140},{\"id\":1,\"x\":480,\"y\":140},{\"id\":2,\"x\":320,"
        "\"y\":460}],\"linemap\":[{\"d1\":0,\"d2\":1,\"dash\":false,\"dir\":false,\"id\":0},{\"d1\":1,"
        "\"d2\":2,\"dash\":false,\"dir\":false,\"id\":1},{\"d1\":2,\"d2\":0,\"dash\":false,\"dir\":false,"
        "\"id\":2}],\"max_dot_index\":3,\"max_line_index\":3}\n";
    const std::string path2 =  // 0-1-2 with only two lines: two odd dots, fine
        "{\"dotmap\":[{\"id\":0,\"x\":160,\"y\":140},{\"id\":1,\"x\":480,\"y\":140},{\"id\":2,\"x\":320,"
        "\"y\":460}],\"linemap\":[{\"d1\":0,\"d2\":1,\"id\":0},{\"d1\":0,\"d2\":1,\"id\":1}]}";
    // One good level among the bad ones: 12 is cut off, 13 has a repeated line, 14 holds NULL, 15
    // is nested 5000 deep and 16 is a good triangle whose category has no row.
    writeDatabase(
        "mixed.db",
        {"insert into dralcat values(1, 'classic', 1);",
         "insert into drallevel(level_id, catid, data, seq) values(11, 1, '" + triangle + "', 1);",
         "insert into drallevel(level_id, catid, data, seq) values(12, 1, '{\"dotmap\":[', 2);",
         "insert into drallevel(level_id, catid, data, seq) values(13, 1, '" + path2 + "', 3);",
         "insert into drallevel(level_id, catid, data, seq) values(14, 1, NULL, 4);",
         "insert into drallevel(level_id, catid, data, seq) values(15, 1, '" + std::string(5000, '[') + "', 5);",
         "insert into drallevel(level_id, catid, data, seq) values(16, 7, '" + triangle + "', 1);"});
    std::string out;
    EXPECT_EQ(runCommand(kLeveltool + " verify " + path("mixed.db"), out), 1) << out;
    // Level 13 fails two rules and both are listed, so checking goes on after a fault. Unreadable
    // levels count with 0 lines: the five counts of category 1 are 3, 0, 2, 0, 0, which sorted
    // give minimum 0, median 0 and maximum 3. Level 16 is outside that category but counts among
    // the 6.
    const char* expected[] = {
        "level 11 cat 1 seq 1 dots 3 lines 3: json pass, ends pass, loop pass, unique pass, connected pass, "
        "odd pass, spacing pass, clear pass, inside pass, centred pass, margin pass, trace pass; stroke 0 1 2 0",
        "level 12 cat 1 seq 2 dots 0 lines 0: json FAIL (level JSON does not parse",
        "level 13 cat 1 seq 3 dots 3 lines 2: json pass, ends pass, loop pass, unique FAIL (line 1 (0-1) "
        "repeats line 0), connected FAIL (dot 2 is on no line)",
        "level 14 cat 1 seq 4 dots 0 lines 0: json FAIL (no level JSON)",
        "level 15 cat 1 seq 5 dots 0 lines 0: json FAIL",
        "level 16 cat 7: category FAIL",
        "category 1 classic: 5 levels, lines min 0 median 0 max 3",
        "1 of 6 levels pass",
    };
    for (const char* line : expected)
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;

    // --quiet keeps the failures and the summary, drops the passing levels.
    EXPECT_EQ(runCommand(kLeveltool + " verify --quiet " + path("mixed.db"), out), 1);
    // runCommand() empties the output first, so the passing level cannot be left over from the
    // full report.
    EXPECT_EQ(out.find("level 11 "), std::string::npos) << out;
    EXPECT_NE(out.find("level 12 "), std::string::npos) << out;
}

TEST_F(LeveltoolFiles, BuildRefusesBadSourcesAndWritesNoPack)
{
    // The text itself is well formed. It is refused for the figure, in which all four corners have
    // three lines.
    writeFile("bad.txt",
              "picture a/game_page/gp_edit_area.png 600 600\n"
              "picture a/game_page/gp_dot_gray.png 74 74\n"
              "category 1 1 x\n"
              "level 5 square with both diagonals\n"
              "dot a 160 140  b 480 140  c 480 460  d 160 460\n"
              "path a b c d a c\n"
              "path b d\n");
    // Here the level is a plain triangle. What sets it apart from the sources that build are the
    // picture sizes: 500 and 64 in place of 600 and 74.
    writeFile("old-art.txt",
              "picture a/game_page/gp_edit_area.png 500 500\n"
              "picture a/game_page/gp_dot_gray.png 64 64\n"
              "category 2 1 y\n"
              "level 6\n"
              "dot a 160 140  b 480 140  c 320 460\n"
              "path a b c a\n");
    std::string out;
    for (const char* source : {"bad.txt", "old-art.txt"}) {
        EXPECT_EQ(runCommand(kLeveltool + " build " + path("out.db") + " " + path(source), out), 1) << source;
        // A refused build must leave nothing that could be mistaken for a usable pack.
        EXPECT_FALSE(fs::exists(path("out.db"))) << source;
    }
}

TEST_F(LeveltoolFiles, SheetAndCurvePicturesOfThePack)
{
    std::string out;
    ASSERT_EQ(runCommand(kLeveltool + " sheet " + kPack + " 2 " + path("normal.png"), out), 0) << out;
    const std::string png = readFile(path("normal.png"));
    // A PNG starts with an 8-byte signature, then the 8-byte head of its first chunk, then width
    // at offset 16 and height at 20. The two sizes end at byte 24.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // PNG stores numbers with the highest byte first. The cast to uint8_t keeps bytes above 127
    // from turning negative before the shift.
    auto be32 = [&](size_t at) {
        return (unsigned(uint8_t(png[at])) << 24) | (unsigned(uint8_t(png[at + 1])) << 16) |
               (unsigned(uint8_t(png[at + 2])) << 8) | unsigned(uint8_t(png[at + 3]));
    };
    // Ten thumbnails of 150 px a row, 150 levels: 15 rows under a 40 px heading.
    EXPECT_EQ(be32(16), 1500u);
    EXPECT_EQ(be32(20), 2290u);

    // A category that is not in the pack gives 1; an argument that is no number, or a file that is
    // no database, gives 2.
    EXPECT_EQ(runCommand(kLeveltool + " sheet " + kPack + " 3 " + path("none.png"), out), 1);
    EXPECT_EQ(runCommand(kLeveltool + " sheet " + kPack + " two " + path("none.png"), out), 2);
    writeFile("garbage.db", "not a database at all");
    EXPECT_EQ(runCommand(kLeveltool + " sheet " + path("garbage.db") + " 1 " + path("none.png"), out), 2);
    // All three failed calls name the same picture, so one check covers them.
    EXPECT_FALSE(fs::exists(path("none.png")));

    ASSERT_EQ(runCommand(kLeveltool + " curve " + kPack + " " + path("curve.svg"), out), 0) << out;
    const std::string svg = readFile(path("curve.svg"));
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    size_t polylines = 0;
    // There is one curve per category. Searching on from at + 1 moves past the current match,
    // which would otherwise be found for ever.
    for (size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) {
        // The 8 is the length of points=" and b is the closing quote. A point is written as x,y,
        // so the commas between them count the points.
        const size_t a = svg.find("points=\"", at) + 8, b = svg.find('"', a);
        EXPECT_EQ(std::count(svg.begin() + long(a), svg.begin() + long(b), ','), 150) << "one point a level";
        ++polylines;
    }
    EXPECT_EQ(polylines, 3u);
    for (const char* legend :
         {"category 1 经典 (150 levels)", "category 2 普通 (150 levels)", "category 4 困难 (150 levels)"}) {
        EXPECT_NE(svg.find(legend), std::string::npos) << legend;
    }
}

TEST_F(LeveltoolFiles, BuiltLevelsReadBackAsTheSourceDrewThem)
{
    // The category name holds both kinds of quote, so it has to survive being stored through SQL.
    // The house needs two paths, which makes line numbering run on from one path to the next.
    writeFile("one.txt",
              "picture a/game_page/gp_edit_area.png 600 600\n"
              "picture a/game_page/gp_dot_gray.png 74 74\n"
              "category 4 1 it's \"quoted\"\n"
              "level 41 house\n"
              "dot a 160 90  b 480 90  c 480 330  d 160 330  roof 320 510\n"
              "path a b c d a c\n"
              "path b d roof c\n");
    std::string out;
    ASSERT_EQ(runCommand(kLeveltool + " build " + path("one.db") + " " + path("one.txt"), out), 0) << out;
    ASSERT_EQ(runCommand(kLeveltool + " verify " + path("one.db"), out), 0) << out;
    EXPECT_NE(out.find("level 41 cat 4 seq 1 dots 5 lines 8:"), std::string::npos) << out;
    // With a single level, minimum, median and maximum are all its 8 lines.
    EXPECT_NE(out.find("category 4 it's \"quoted\": 1 levels, lines min 8 median 8 max 8"), std::string::npos) << out;

    // The row is read with SQLite directly, so the stored text is seen as it is and not through
    // the tool that wrote it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path("one.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "select data, passed, answer from drallevel where level_id = 41;", -1, &q, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied into a
    // string first.
    const std::string json = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    // A newly built level starts as not passed and without a stored answer.
    EXPECT_EQ(sqlite3_column_int(q, 1), 0);
    EXPECT_EQ(sqlite3_column_type(q, 2), SQLITE_NULL);
    sqlite3_finalize(q);
    sqlite3_close(db);
    EXPECT_EQ(json.rfind("{\"dotmap\":[{\"id\":0,\"x\":160,\"y\":90},", 0), 0u) << json;
    EXPECT_NE(json.find("{\"d1\":4,\"d2\":2,\"dash\":false,\"dir\":false,\"id\":7}],"
                        "\"max_dot_index\":5,\"max_line_index\":8}\n"),
              std::string::npos)
        << json;
}

// Keeps the level sources and the generator in step: editing one of these files by hand, or
// changing the generator's output, fails here until the two agree again.
TEST(LeveltoolTest, GeneratedSourcesAreWhatTheGeneratorWrites)
{
    for (const char* key : {"classic", "normal", "hard"}) {
        std::string out;
        ASSERT_EQ(runCommand(kLeveltool + " generate " + key, out), 0) << key;
        // Compared inside EXPECT_TRUE so that a difference does not print both files in full.
        EXPECT_TRUE(out == readFile(std::string(ONESTROKE_SOURCE_DIR) + "/levels/" + key + ".txt"))
            << "levels/" << key << ".txt differs from `leveltool generate " << key << "`";
    }
}

namespace {

// Every level's category, seq and JSON, and every category row, by key.
std::map<int, std::string> levelRows(const std::string& dbPath, const char* sql)
{
    // The query must give an integer key first and a text second. Rows are held by key, so their
    // order in the file does not matter. Any failure to open or prepare gives an empty map, which
    // callers have to rule out themselves.
    std::map<int, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK) {
            while (sqlite3_step(q) == SQLITE_ROW) {
                // SQL NULL is returned as a null pointer. In a joined column one NULL part makes
                // the whole text NULL.
                const unsigned char* text = sqlite3_column_text(q, 1);
                rows[sqlite3_column_int(q, 0)] = text ? reinterpret_cast<const char*>(text) : "<null>";
            }
        }
        // An unfinished statement would keep sqlite3_close from closing the database, so it is
        // finalized first.
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return rows;
}

}  // namespace

TEST_F(LeveltoolFiles, ExportThenBuildGivesThePackBackByteForByte)
{
    std::string out;
    ASSERT_EQ(runCommand(kLeveltool + " export " + kPack + " " + path("src"), out), 0) << out;
    for (const char* file : {"classic.txt", "normal.txt", "hard.txt"}) {
        EXPECT_TRUE(fs::exists(m_dir / "src" / file)) << file;
    }
    ASSERT_EQ(runCommand(kLeveltool + " build " + path("again.db") + " " + path("src/classic.txt") + " " +
                             path("src/normal.txt") + " " + path("src/hard.txt"),
                         out),
              0)
        << out;
    // Joining the columns into one text such as 1|1|{...} lets a single map comparison cover
    // category, seq and JSON together.
    const char* levels = "select level_id, catid || '|' || seq || '|' || data from drallevel;";
    const char* categories = "select catid, catname || '|' || progress from dralcat;";
    const std::map<int, std::string> shipped = levelRows(kPack, levels);
    // Two empty maps would be equal, so the comparison below means something only if the pack gave
    // rows.
    ASSERT_FALSE(shipped.empty());
    EXPECT_TRUE(shipped == levelRows(path("again.db"), levels));
    EXPECT_TRUE(levelRows(kPack, categories) == levelRows(path("again.db"), categories));
    EXPECT_EQ(runCommand(kLeveltool + " verify --quiet " + path("again.db"), out), 0) << out;
}

// The export still writes what it can, but answers with status 1 because something was left out.
TEST_F(LeveltoolFiles, ExportClosesUpAnEditedLevelsIdsAndReportsWhatItLeavesOut)
{
    // Level 7 as design mode leaves it after deleting dots 1, 3, 4 and lines 0, 2, 3, 5;
    // level 8 is no JSON; level 9 has no category.
    writeDatabase("edited.db",
                  {"insert into dralcat values(1, '经典', 3);",
                   "insert into drallevel(level_id,catid,data,seq) values(7,1,'{\"dotmap\":[{\"id\":0,\"x\":220,"
                   "\"y\":200},{\"id\":2,\"x\":420,\"y\":200},{\"id\":5,\"x\":320,\"y\":400}],\"linemap\":[{\"d1\":"
                   "0,\"d2\":2,\"id\":1},{\"d1\":2,\"d2\":5,\"id\":4},{\"d1\":0,\"d2\":5,\"id\":6}],\"max_dot_index\":"
                   "6,\"max_line_index\":7}',2);",
                   "insert into drallevel(level_id,catid,data,seq) values(8,1,'not json',1);",
                   "insert into drallevel(level_id,catid,data,seq) values(9,3,'{}',1);"});
    std::string out;
    EXPECT_EQ(runCommand(kLeveltool + " export " + path("edited.db") + " " + path("src"), out), 1);
    EXPECT_NE(out.find("level 8: left out: level JSON does not parse"), std::string::npos) << out;
    EXPECT_NE(out.find("level 9: left out: no such category"), std::string::npos) << out;

    std::ifstream in(m_dir / "src/classic.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "# Exported from a level database by leveltool export.\n"
              "picture a/game_page/gp_edit_area.png 600 600\n"
              "picture a/game_page/gp_dot_gray.png 74 74\n"
              "category 1 3 经典\n"
              "\n"
              "level 7\n"
              "dot a 220 200  b 420 200  c 320 400\n"
              "path a b c\n"
              "path a c\n");
    ASSERT_EQ(runCommand(kLeveltool + " build " + path("again.db") + " " + path("src/classic.txt"), out), 0) << out;
    EXPECT_EQ(levelRows(path("again.db"), "select level_id, data from drallevel;")[7],
              "{\"dotmap\":[{\"id\":0,\"x\":220,\"y\":200},{\"id\":1,\"x\":420,\"y\":200},{\"id\":2,\"x\":320,\"y\":"
              "400}],\"linemap\":[{\"d1\":0,\"d2\":1,\"dash\":false,\"dir\":false,\"id\":0},{\"d1\":1,\"d2\":2,"
              "\"dash\":false,\"dir\":false,\"id\":1},{\"d1\":0,\"d2\":2,\"dash\":false,\"dir\":false,\"id\":2}],"
              "\"max_dot_index\":3,\"max_line_index\":3}\n");
    // No garbage.txt is written in this test, so this is the case of an input file that does not
    // exist.
    EXPECT_EQ(runCommand(kLeveltool + " export " + path("garbage.txt") + " " + path("none"), out), 2);
}
