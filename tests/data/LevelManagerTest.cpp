// The level manager over a real database file: loading and ordering, broken rows,
// lookups, passing levels, observers, new levels and reordering.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "DataTestFolder.h"
#include "data/LevelManager.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// Gives the figure as an SQL literal, single quotes included, so levelRow can splice it straight
// into an insert; the JSON itself must therefore contain no single quote. Dots get ids 0 to dots-1
// on a row at x = 10 * id, and the one line joins dots 0 and 1, so callers must ask for at least
// two dots.
std::string figureJson(int dots)
{
    std::string text = "{\"dotmap\":[";
    for (int i = 0; i < dots; ++i) {
        // The std::string in the middle is what makes this chain compile: the comma choice before
        // it is a plain character pointer, and two of those cannot be added.
        text += (i ? "," : "") + std::string("{\"id\":") + std::to_string(i) + ",\"x\":" + std::to_string(10 * i) +
                ",\"y\":5}";
    }
    return "'" + text + "],\"linemap\":[{\"d1\":0,\"d2\":1,\"dash\":false,\"dir\":false,\"id\":0}]," +
           "\"max_dot_index\":" + std::to_string(dots) + ",\"max_line_index\":1}'";
}

// Keeps the bare pointer so that a test can check the observer was given the manager's own record,
// not an equal one.
struct Notice {
    DralLevel* level;
    int catid, index;
};

// Appends one entry per call, so an observer registered twice shows two entries for a single pass.
// The manager holds observers as bare pointers, so a test that puts one on its stack takes it off
// again before returning.
class RecordingObserver : public LevelManagerObserver {
public:
    void levelPassed(DralLevel* level, int catid, int index) override { notices.push_back({level, catid, index}); }
    std::vector<Notice> notices;
};

// Gives each test a fresh player database with the same categories and levels, already loaded into
// the shared manager. The expected ids, indexes and progress values in the tests below all come
// from the rows in SetUp, so changing a row there means recalculating them.
class LevelManagerTest : public DataTestFolder {
protected:
    // The base SetUp has to run first, then the database is filled, and the manager loads last,
    // since initial() reads what the rows put there.
    void SetUp() override
    {
        DataTestFolder::SetUp();
        // Category 1: six levels stored out of seq order; level 15 shares seq 30 with 14
        // and comes after it in the table. Category 2: three levels. Level 90 names a
        // category that does not exist.
        std::string rows =
            "insert into dralcat values(1,'classic',5);"
            "insert into dralcat values(2,'normal',6);"
            "insert into dralcat values(4,'hard',1);";
        // Arguments are level id, category, seq, data and passed. Where the last is left out the
        // column is NULL, which the loading test expects to read as 0 (level 16).
        rows += levelRow(11, 1, 50, figureJson(2), "1");
        rows += levelRow(12, 1, 10, figureJson(3), "0");
        // Levels 13, 14 and 15 fail in three different ways: text that is not JSON, an SQL NULL
        // (unquoted on purpose), and 3000 nested arrays.
        rows += levelRow(13, 1, 20, "'{not json'");
        rows += levelRow(14, 1, 30, "NULL");
        rows += levelRow(15, 1, 30, "'" + std::string(3000, '[') + "'");
        rows += levelRow(16, 1, 60, figureJson(4));
        rows += levelRow(21, 2, 2, figureJson(2));
        rows += levelRow(22, 2, 1, figureJson(2));
        rows += levelRow(23, 2, 3, figureJson(2));
        rows += levelRow(90, 3, 1, figureJson(2));
        makePlayerDb(rows);
        // GoogleTest allows one stdout capture at a time, so each CaptureStdout needs its
        // GetCapturedStdout before the next begins. The text is dropped here; the capture just
        // keeps the load's printing out of the test output.
        CaptureStdout();
        manager()->initial();
        GetCapturedStdout();
    }

    LevelManager* manager() { return LevelManager::sharedManager(); }

    // An unknown category and a category without levels both come back as an empty vector. A test
    // that must tell them apart has to ask getLevelListForCategory itself, which gives null for
    // the first and an empty list for the second.
    std::vector<int> idsOf(int catid)
    {
        std::vector<int> ids;
        if (std::vector<DralLevel*>* list = manager()->getLevelListForCategory(catid)) {
            for (DralLevel* l : *list)
                ids.push_back(l->level_id);
        }
        return ids;
    }
};

TEST_F(LevelManagerTest, LoadsCategoriesInTableOrderAndLevelsBySeq)
{
    LevelManager* m = manager();
    ASSERT_EQ(m->m_categories.size(), 3u);
    ASSERT_EQ(m->m_levelLists.size(), 3u);
    EXPECT_STREQ(m->m_categories[1]->catname, "normal");
    EXPECT_EQ(m->m_categories[1]->progress, 6);
    // Positions follow the table, not the ids: categories 1, 2 and 4 sit at 0, 1 and 2, so id 4
    // maps to 2 and the absent id 3 to -1.
    EXPECT_EQ(m->getCategoryIndexFromID(1), 0);
    EXPECT_EQ(m->getCategoryIndexFromID(4), 2);
    EXPECT_EQ(m->getCategoryIndexFromID(3), -1);

    // By seq this is 10, 20, 30, 30, 50, 60. Levels 14 and 15 tie at 30 and keep their table
    // order, which pins down how equal seqs are resolved.
    EXPECT_EQ(idsOf(1), (std::vector<int>{12, 13, 14, 15, 11, 16}));
    EXPECT_EQ(idsOf(2), (std::vector<int>{22, 21, 23}));
    EXPECT_TRUE(idsOf(4).empty());
    EXPECT_NE(m->getLevelListForCategory(4), nullptr);
    EXPECT_EQ(m->getLevelListForCategory(3), nullptr);

    DralLevel* first = m->getLevelWithIndex(1, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->seq, 10);
    EXPECT_EQ(first->catid, 1);
    EXPECT_EQ(first->dotmap.size(), 3u);
    // The dot's x comes from figureJson: 10 * 2 = 20.
    EXPECT_EQ(first->dotmap.at(2)->position.x, 20.0f);
    EXPECT_EQ(first->max_dot_index, 3);
    EXPECT_EQ(m->getLevelWithID(11)->passed, 1);
    EXPECT_EQ(m->getLevelWithID(16)->passed, 0) << "NULL reads as 0";
    EXPECT_TRUE(logged("************** PRINT ALL DATA **************"));
    EXPECT_TRUE(logged("cat num:3"));
    EXPECT_TRUE(logged("[level:22 cat:2 seq:1]"));
    EXPECT_EQ(m_log.back(), "************** END PRINT DATA **************");

    EXPECT_EQ(m->getLevelWithID(90), nullptr) << "its category is never read";
    auto* stray = new DralLevel();  // the manager owns it, listed or not
    // No category has id 3, so the index lookup gives -1 and the level goes into no list; addLevel
    // must log that rather than index with -1.
    stray->catid = 3;
    m->addLevel(stray);
    EXPECT_TRUE(logged("can't find the category index:-1"));
    EXPECT_EQ(m->getLevelWithID(0), nullptr);
}

TEST_F(LevelManagerTest, BrokenLevelJsonGivesALevelWithoutGeometry)
{
    // All three failures must end in the same state: the level stays in its list and can be looked
    // up, but has no dots or lines and carries figureRefused. The log is what tells the causes
    // apart.
    for (int id : {13, 14, 15}) {
        SCOPED_TRACE(id);
        DralLevel* level = manager()->getLevelWithID(id);
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(level->dotmap.empty());
        EXPECT_TRUE(level->linemap.empty());
        EXPECT_EQ(level->max_dot_index, 0);
        EXPECT_TRUE(level->figureRefused) << "empty because unread, not because empty";
    }
    EXPECT_TRUE(loggedContaining("level 13: level JSON does not parse"));
    EXPECT_TRUE(loggedContaining("level 15: level JSON does not parse")) << "too deep for the JSON library";
    EXPECT_FALSE(loggedContaining("level 14: level JSON does not parse")) << "a NULL text is no parse failure";
    EXPECT_TRUE(loggedContaining("level 14: no level JSON (NULL), no figure"));
}

// A line no stroke can trace (to its own dot, or joining two dots a line before it
// joins) makes the figure one the game could never pass: the loader refuses it, in the
// game's own form and in any other the JSON library reads, and names the line.
struct UntraceableCase {
    const char* name;
    std::string lines;  // the linemap's records, between the brackets
    const char* line;   // what the log says; "" for a figure that loads
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of UntraceableCase. Without it the struct would be printed as raw bytes.
void PrintTo(const UntraceableCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string lineRecord(int id, int d1, int d2, bool dash = false)
{
    return "{\"d1\":" + std::to_string(d1) + ",\"d2\":" + std::to_string(d2) +
           ",\"dash\":" + (dash ? "true" : "false") + ",\"dir\":false,\"id\":" + std::to_string(id) + "}";
}

// Derives from DataTestFolder rather than LevelManagerTest because the database can be written
// only once the test body knows its parameter; each run loads a single level, 31.
class UntraceableFigureTest : public DataTestFolder,
                              public ::testing::WithParamInterface<std::tuple<UntraceableCase, const char*>> {};

TEST_P(UntraceableFigureTest, IsRefusedAtLoadWithALineNamingIt)
{
    const UntraceableCase& c = std::get<0>(GetParam());
    // Text placed before the JSON, either nothing or a comment. It ends up inside the SQL quotes,
    // so it must not contain a single quote.
    const std::string lead = std::get<1>(GetParam());
    // Three dots forming a triangle, so every pair of them can carry a line.
    const std::string dots =
        "{\"id\":0,\"x\":100,\"y\":100},{\"id\":1,\"x\":300,\"y\":100},"
        "{\"id\":2,\"x\":200,\"y\":300}";
    makePlayerDb("insert into dralcat values(1,'classic',1);" +
                 levelRow(31, 1, 1,
                          "'" + lead + "{\"dotmap\":[" + dots + "],\"linemap\":[" + c.lines +
                              "],\"max_dot_index\":3,\"max_line_index\":6}'"));
    CaptureStdout();
    LevelManager::sharedManager()->initial();
    GetCapturedStdout();
    DralLevel* level = LevelManager::sharedManager()->getLevelWithID(31);
    ASSERT_NE(level, nullptr);
    if (*c.line) {
        EXPECT_TRUE(logged(c.line));
        EXPECT_TRUE(level->figureRefused);
        EXPECT_TRUE(level->dotmap.empty());
        EXPECT_TRUE(level->linemap.empty());
    } else {
        EXPECT_FALSE(loggedContaining("no figure"));
        EXPECT_FALSE(level->figureRefused);
        // Three is the line count of the one case that loads, the dashed triangle. Another loading
        // case with a different number of lines would need its own expected count.
        EXPECT_EQ(level->linemap.size(), 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UntraceableFigureTest,
    ::testing::Combine(
        ::testing::Values(
            UntraceableCase{"ToItsOwnDot", lineRecord(0, 0, 1) + "," + lineRecord(1, 1, 2) + "," + lineRecord(4, 2, 2),
                            "level 31: line 4 joins dot 2 to itself, no figure"},
            UntraceableCase{"OnlyLineToItsOwnDot", lineRecord(0, 1, 1),
                            "level 31: line 0 joins dot 1 to itself, no figure"},
            UntraceableCase{"TwoBetweenTheSameDots",
                            lineRecord(0, 0, 1) + "," + lineRecord(1, 1, 2) + "," + lineRecord(2, 0, 1),
                            "level 31: line 2 joins dots 0 and 1, as line 0 does; no figure"},
            UntraceableCase{"TheSameDotsTheOtherWayRound", lineRecord(3, 0, 1) + "," + lineRecord(5, 1, 0, true),
                            "level 31: line 5 joins dots 1 and 0, as line 3 does; no figure"},
            UntraceableCase{"ATriangleWithADashedSide",
                            lineRecord(0, 0, 1) + "," + lineRecord(1, 1, 2, true) + "," + lineRecord(2, 2, 0), ""}),
        // The game's own form (its quick reader), and one with a comment in front, which
        // only the JSON library reads.
        ::testing::Values("", "/* drawn by hand */ ")),
    [](const ::testing::TestParamInfo<std::tuple<UntraceableCase, const char*>>& info) {
        // The five figures run with both leads, giving ten tests. GoogleTest needs each name to be
        // unique and made of letters, digits and underscores, hence the suffix for the second lead
        // and case names without spaces.
        return std::string(std::get<0>(info.param).name) + (*std::get<1>(info.param) ? "ThroughTheLibrary" : "");
    });

TEST_F(LevelManagerTest, LookupsOutsideTheListsGiveNullOrFalse)
{
    // Category 1 has six levels, so index 5 exists but has no next, and index 6 is the first one
    // outside. Category 3 is unknown and 4 is empty. With index 2147483647 the sum index + 1 does
    // not fit in an int, so the answer must not depend on it.
    LevelManager* m = manager();
    const struct {
        int catid, index;
        bool level, next;
    } cases[] = {
        {1, 0, true, true},    {1, 4, true, true},   {1, 5, true, false},  {1, 6, false, false},
        {1, -1, false, false}, {3, 0, false, false}, {4, 0, false, false}, {2, 2147483647, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.catid) + "/" + std::to_string(c.index));
        EXPECT_EQ(m->getLevelWithIndex(c.catid, c.index) != nullptr, c.level);
        EXPECT_EQ(m->hasNextLevel(c.catid, c.index), c.next);
    }
}

TEST_F(LevelManagerTest, PassingALevelRaisesProgressStoresItAndNotifies)
{
    RecordingObserver observer;
    manager()->registerObserver(&observer);
    const struct {
        int catid, index;
        // Progress counts the open levels, so passing index i needs at least i + 2: index 4 gives
        // 6 and index 5 gives 7. For category 2, index 1 would need just 3, and the stored 6 is
        // kept.
        int progressAfter;
        int levelId;
    } cases[] = {
        {1, 4, 6, 11},  // progress 5 → 6
        {2, 1, 6, 21},  // progress 6 stays: passing an earlier level never lowers it
        {1, 5, 7, 16},  // the last level opens one past the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.catid) + "/" + std::to_string(c.index));
        // Both records are emptied for each case, because the checks below count exactly one
        // notice and one log line per pass.
        observer.notices.clear();
        m_log.clear();
        manager()->setLevelPassed(c.catid, c.index);
        DralLevel* level = manager()->getLevelWithIndex(c.catid, c.index);
        EXPECT_EQ(level->passed, 1);
        // Read back through SQL, not through the manager, so that the stored row is checked apart
        // from the record in memory. Progress gets the same double check below.
        EXPECT_EQ(queryValue("select passed from drallevel where level_id = " + std::to_string(c.levelId)), "1");
        EXPECT_EQ(manager()->m_categories[manager()->getCategoryIndexFromID(c.catid)]->progress, c.progressAfter);
        EXPECT_EQ(queryValue("select progress from dralcat where catid = " + std::to_string(c.catid)),
                  std::to_string(c.progressAfter));
        ASSERT_EQ(observer.notices.size(), 1u);
        EXPECT_EQ(observer.notices[0].level, level);
        EXPECT_EQ(observer.notices[0].catid, c.catid);
        EXPECT_EQ(observer.notices[0].index, c.index);
        EXPECT_TRUE(logged("--- notify observers ---"));
        EXPECT_EQ(countLogged("do notify"), 1);
    }

    // An index just outside the list and an unknown category must both be ignored without calling
    // any observer.
    observer.notices.clear();
    manager()->setLevelPassed(1, 6);  // one past the end
    manager()->setLevelPassed(3, 0);
    EXPECT_TRUE(observer.notices.empty());
    manager()->removeObserver(&observer);
}

TEST_F(LevelManagerTest, ObserversInRegistrationOrderAndRemovedWhole)
{
    RecordingObserver a, b;
    // Takes itself off the list while the manager is in the middle of notifying. The observers
    // registered after it must still be called, which the single notice in b proves.
    struct Leaver : LevelManagerObserver {
        void levelPassed(DralLevel*, int, int) override
        {
            ++calls;
            LevelManager::sharedManager()->removeObserver(this);
        }
        int calls = 0;
    } leaver;
    manager()->registerObserver(&a);
    manager()->registerObserver(&leaver);
    manager()->registerObserver(&b);
    manager()->registerObserver(&a);
    manager()->setLevelPassed(2, 0);
    // Registered twice, so called twice for the one pass.
    EXPECT_EQ(a.notices.size(), 2u);
    EXPECT_EQ(b.notices.size(), 1u);
    EXPECT_EQ(leaver.calls, 1);

    // One removal takes out both of a's registrations: its count stays at 2 after the next pass
    // while b's goes from 1 to 2.
    manager()->removeObserver(&a);
    manager()->setLevelPassed(2, 0);
    EXPECT_EQ(a.notices.size(), 2u);
    EXPECT_EQ(b.notices.size(), 2u);
    EXPECT_EQ(leaver.calls, 1);
    EXPECT_EQ(manager()->m_observers, std::vector<LevelManagerObserver*>{&b});
    manager()->removeObserver(&b);
}

// Levels made in design mode take ids from 1,000,000 up, a range no pack uses, so a
// newer pack's level never finds its id taken.
TEST_F(LevelManagerTest, NewLevelTakesTheNextDesignIdInCategoryOne)
{
    // Makes 157 the largest id in the table, above the fixture's 90 but still below the design
    // range, so the new level must jump to 1000000 instead of taking 158.
    runSql(playerDb(), "insert into drallevel(level_id,catid,data,seq) values(157,4,NULL,1);");
    CaptureStdout();
    const int id = manager()->createNewLevel();
    GetCapturedStdout();
    EXPECT_EQ(id, 1000000);
    EXPECT_EQ(manager()->m_maxLevelID, 157);
    EXPECT_EQ(
        queryValue("select catid || ',' || seq || ',' || ifnull(passed,'-') from drallevel where level_id = 1000000"),
        "1,1000000,-");
    // A new level has null for both lists, and the newline at the end is part of the stored text.
    EXPECT_EQ(queryValue("select data from drallevel where level_id = 1000000"),
              "{\"dotmap\":null,\"linemap\":null,\"max_dot_index\":0,\"max_line_index\":0}\n");
    EXPECT_TRUE(logged("create new level:level1000000"));
    EXPECT_TRUE(logged("finish create new level"));
    ASSERT_NE(manager()->getLevelWithID(1000000), nullptr) << "the lists are reloaded, so the editor finds it";
    EXPECT_EQ(manager()->getLevelWithID(1000000)->catid, 1);
    EXPECT_EQ(idsOf(1).back(), 1000000) << "its seq is its id, the largest";

    // The new level must go to category 1 whatever category is current, and the second design id
    // follows the first: 1000001.
    manager()->setCurrentCategory(4);
    EXPECT_EQ(manager()->createNewLevel(), 1000001);
    EXPECT_EQ(idsOf(4), std::vector<int>{157}) << "the category shown elsewhere does not matter";
    EXPECT_EQ(idsOf(1).back(), 1000001);
}

TEST_F(LevelManagerTest, NewLevelIsRefusedWhenNoIdIsLeft)
{
    // The largest int is already used as an id, so one more would overflow. The refusal has to
    // come before the insert: the row count is unchanged and no negative, wrapped-round id is
    // stored.
    runSql(playerDb(), "insert into drallevel(level_id,catid,data,seq) values(2147483647,4,NULL,1);");
    const std::string before = queryValue("select count(*) from drallevel");
    CaptureStdout();
    EXPECT_EQ(manager()->createNewLevel(), -1);
    GetCapturedStdout();
    EXPECT_EQ(queryValue("select count(*) from drallevel"), before);
    EXPECT_EQ(queryValue("select count(*) from drallevel where level_id < 0"), "0");
    EXPECT_TRUE(logged("create new level: the largest level id 2147483647 leaves no id for a new level"));
}

TEST_F(LevelManagerTest, NewLevelOnAnEmptyTableIsTheFirstDesignId)
{
    // With no rows there is no largest id to count on from, and numbering must still begin at
    // 1000000.
    runSql(playerDb(), "delete from drallevel;");
    CaptureStdout();
    EXPECT_EQ(manager()->createNewLevel(), 1000000);
    GetCapturedStdout();
    EXPECT_EQ(queryValue("select seq from drallevel where level_id = 1000000"), "1000000");
}

TEST_F(LevelManagerTest, ReorderingReloadsAndOldRecordsStayUsable)
{
    // Index 3 is level 15, the second of the two levels at seq 30. The pointer is kept across the
    // reload below on purpose.
    DralLevel* before = manager()->getLevelWithIndex(1, 3);
    ASSERT_EQ(before->level_id, 15);
    DralCategory* oldCategory = manager()->m_categories[0];
    // Seq 1 is below the smallest in the category, 10, so level 15 moves to the front without the
    // other rows being renumbered.
    manager()->updateLevelSeq(15, 1);
    EXPECT_EQ(idsOf(1), (std::vector<int>{15, 12, 13, 14, 11, 16}));
    EXPECT_EQ(queryValue("select seq from drallevel where level_id = 12"), "10") << "others keep their seq";
    DralLevel* after = manager()->getLevelWithIndex(1, 0);
    // This comparison means something just because the old record is still alive; had it been
    // freed, the new one could have been given the same address.
    EXPECT_NE(after, before) << "a reload builds new records";
    EXPECT_EQ(before->level_id, 15);
    before->seq = 5;  // still a live object
    EXPECT_STREQ(oldCategory->catname, "classic");
    // Still three, not six: a reload replaces the category list instead of adding to it.
    EXPECT_EQ(manager()->m_categories.size(), 3u);
}

// Calls the callbacks directly, without a database or fixture, so it resets the shared manager at
// both ends to neither see nor leave behind another test's data.
TEST(LevelManagerRowsTest, NullAndOddColumnsReadAsZeroOrEmpty)
{
    // Rows straight from the callbacks, as SQLite hands them over.
    LevelManager::resetSharedForTesting();
    LevelManager* m = LevelManager::sharedManager();
    // Columns are catid, catname and progress, as text. The casts are there because SQLite's
    // callback type takes char**; a null pointer stands for an SQL NULL.
    char* category[] = {const_cast<char*>("7"), nullptr, nullptr};
    LevelManager::categoryListResponsed(m, 3, category, nullptr);
    // Each column is out of the ordinary: an id too large for an int, which is held at 2147483647,
    // a name longer than the 35 bytes kept, and a negative progress with a letter after it, which
    // reads as 1.
    char* longName[] = {const_cast<char*>("99999999999"), const_cast<char*>("a name far longer than thirty-five bytes"),
                        const_cast<char*>("-3x")};
    LevelManager::categoryListResponsed(m, 3, longName, nullptr);
    ASSERT_EQ(m->m_categories.size(), 2u);
    // A nonzero return from a row callback makes sqlite3_exec stop the query.
    EXPECT_NE(LevelManager::categoryListResponsed(nullptr, 3, category, nullptr), 0) << "no manager: stop";
    EXPECT_EQ(m->m_categories.size(), 2u);
    EXPECT_EQ(m->m_categories[0]->catid, 7);
    EXPECT_STREQ(m->m_categories[0]->catname, "");
    EXPECT_EQ(m->m_categories[0]->progress, 1) << "NULL progress would lock the category";
    EXPECT_EQ(m->m_categories[1]->catid, 2147483647);
    // Exactly 35 characters, the last of them the space after "five".
    EXPECT_STREQ(m->m_categories[1]->catname, "a name far longer than thirty-five ");
    EXPECT_EQ(m->m_categories[1]->progress, 1);

    // Columns are level_id, passed, data, catid and seq. Only the category is given, so the level
    // is listed under 7 with id 0.
    char* level[] = {nullptr, nullptr, nullptr, const_cast<char*>("7"), nullptr};
    LevelManager::levelResponsed(m, 5, level, nullptr);
    // The array still holds "7" at position 3, but the count of 2 says that column does not exist.
    // Reading it anyway would list a second level in category 7 and break the size check.
    LevelManager::levelResponsed(m, 2, level, nullptr);  // too few columns: catid 0, left out
    ASSERT_EQ(m->getLevelListForCategory(7)->size(), 1u);
    EXPECT_EQ(m->getLevelWithIndex(7, 0)->level_id, 0);
    // An SQL maximum over no rows is a single NULL, and that must leave the known maximum of 12 as
    // it was.
    char* noMax[] = {nullptr};
    m->m_maxLevelID = 12;
    LevelManager::maxLevelIDResponsed(m, 1, noMax, nullptr);
    EXPECT_EQ(m->m_maxLevelID, 12);
    LevelManager::resetSharedForTesting();
}

// A figure of `dots` dots on a row and `lines` lines, each between two dots no line
// before it joins while there are such pairs (0-1, 0-2, ..., 1-2, ...), as the row
// callback gets it.
std::string bigFigure(int dots, int lines)
{
    // Unlike figureJson this adds no SQL quotes, since the text goes straight to the callback.
    std::string text = "{\"dotmap\":[";
    for (int i = 0; i < dots; ++i)
        text += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(i) + ",\"x\":" + std::to_string(i % 600) + ",\"y\":9}";
    text += "],\"linemap\":[";
    int a = 0, b = 1;
    for (int i = 0; i < lines; ++i) {
        text += std::string(i ? "," : "") + "{\"d1\":" + std::to_string(a) + ",\"d2\":" + std::to_string(b) +
                ",\"id\":" + std::to_string(i) + "}";
        // Steps through the pairs in order and starts over when they run out. With 3 dots: 0-1,
        // 0-2, 1-2, then 0-1 again. 65 dots have 2080 pairs, so 260 lines stay distinct and the
        // figure can load; 2 dots have a single pair, so its lines repeat.
        if (++b >= dots) {
            a = a + 2 < dots ? a + 1 : 0;
            b = a + 1;
        }
    }
    return text + "],\"max_dot_index\":" + std::to_string(dots) + ",\"max_line_index\":" + std::to_string(lines) + "}";
}

TEST(LevelLimitsTest, LevelsBeyondWhatAFigureCanHoldAreRefusedAtLoad)
{
    // The first case sits exactly on both bounds and must load. The next two go one over in dots
    // alone and in lines alone, so each bound is tested by itself; the rest are far too big.
    const struct {
        int dots, lines;
        bool loaded;
    } cases[] = {
        {65, 260, true}, {66, 1, false}, {2, 261, false}, {5000, 4999, false}, {20000, 1, false},
    };
    std::vector<std::string> log;
    // The sink writes to the local log by reference, so it must be removed before this function
    // returns.
    const int sink = engine::addLogSink([&log](const std::string& line) { log.push_back(line); });
    engine::setLogToStderr(false);
    LevelManager::resetSharedForTesting();
    LevelManager* m = LevelManager::sharedManager();
    // Levels are found through their category's list, so category 1 has to exist before the first
    // row arrives.
    m->addCategory(1, "classic", 1);
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dots) + " dots, " + std::to_string(c.lines) + " lines");
        log.clear();
        // This string and data below need names of their own: row holds pointers into them, which
        // would dangle if they were temporaries.
        const std::string idText = std::to_string(++id);
        const std::string data = bigFigure(c.dots, c.lines);
        char* row[] = {const_cast<char*>(idText.c_str()), nullptr, const_cast<char*>(data.c_str()),
                       const_cast<char*>("1"), const_cast<char*>(idText.c_str())};
        LevelManager::levelResponsed(m, 5, row, nullptr);
        DralLevel* level = m->getLevelWithID(id);
        ASSERT_NE(level, nullptr) << "a refused level stays in its list, like one that does not parse";
        EXPECT_EQ(level->dotmap.size(), c.loaded ? size_t(c.dots) : 0u);
        EXPECT_EQ(level->linemap.size(), c.loaded ? size_t(c.lines) : 0u);
        const std::string line = "level " + idText + ": level too big, no figure: " + std::to_string(c.dots) +
                                 " dots and " + std::to_string(c.lines) +
                                 " lines, more than a figure can hold (65 dots, 260 lines)";
        // Exactly one such line for a refused level. For 2 dots and 261 lines, which also repeat a
        // pair, the log must still give the size as the reason.
        EXPECT_EQ(std::count(log.begin(), log.end(), line), c.loaded ? 0 : 1);
    }
    engine::removeLogSink(sink);
    // Stderr logging and the shared manager belong to the whole process, so both are put back for
    // the tests that run afterwards.
    engine::setLogToStderr(true);
    LevelManager::resetSharedForTesting();
}

}  // namespace
