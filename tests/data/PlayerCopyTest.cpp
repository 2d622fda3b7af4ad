// The player's copy at start: a copy that is no level database is kept aside and
// replaced with what it still shows of the player's progress, and a copy made from an
// older pack gains the categories and levels a newer pack adds, with nothing else
// touched.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "DataTestFolder.h"
#include "data/LevelManager.h"
#include "data/SqliteDB.h"
#include "data/TablePageKeys.h"
#include "engine/platform/SettingsStore.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

std::string figure(int x)
{
    return "'{\"dotmap\":[{\"id\":0,\"x\":" + std::to_string(x) +
           ",\"y\":1},{\"id\":1,\"x\":9,\"y\":9}],\"linemap\":[{\"d1\":0,\"d2\":1,\"dash\":false,\"dir\":false,"
           "\"id\":0}],\"max_dot_index\":2,\"max_line_index\":1}'";
}

class PlayerCopyTest : public DataTestFolder {
protected:
    // The pack as shipped: categories 1 and 2, levels 10-12 in 1 and 20 in 2.
    static std::string olderPack()
    {
        return "insert into dralcat values(1,'classic',1);insert into dralcat values(2,'normal',1);" +
               levelRow(10, 1, 1, figure(1)) + levelRow(11, 1, 2, figure(2)) + levelRow(12, 1, 3, figure(3)) +
               levelRow(20, 2, 1, figure(4));
    }
    void makePackage(const std::string& rows) { runSql(packagedDb(), LevelSchema::createAll() + rows); }

    std::string openShared()
    {
        SqliteDB::resetSharedForTesting();
        CaptureStdout();
        SqliteDB::sharedDB();
        return GetCapturedStdout();
    }
    std::vector<std::string> dataFiles() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_data))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<int> loadedIds(int catid)
    {
        LevelManager::resetSharedForTesting();
        CaptureStdout();
        LevelManager::sharedManager()->initial();
        GetCapturedStdout();
        std::vector<int> ids;
        if (auto* list = LevelManager::sharedManager()->getLevelListForCategory(catid))
            for (DralLevel* level : *list)
                ids.push_back(level->level_id);
        return ids;
    }
};

struct BrokenCase {
    const char* what;
    std::string bytes;  // the player's copy as bytes, or
    std::string sql;    // built from SQL when bytes is empty ("" and "" is an empty file)
    // What can still be read of it, and so must be in the new copy.
    const char* progress1;
    const char* passed11;
    const char* answer11;
};

TEST_F(PlayerCopyTest, BrokenCopyIsKeptAsideAndReplacedWithWhatCanStillBeRead)
{
    makePackage(olderPack());
    const std::vector<BrokenCase> cases = {
        {"garbage", std::string(3000, 'x'), "", "1", "<null>", "<null>"},
        {"empty file", "", "", "1", "<null>", "<null>"},
        {"levels table lost", "",
         std::string(LevelSchema::kCreateCategoryTable) + "insert into dralcat values(1,'classic',3);", "3", "<null>",
         "<null>"},
        // Level 11 is the second of category 1: its pass opens the third.
        {"categories table lost", "",
         std::string(LevelSchema::kCreateLevelTable) + "insert into drallevel values(11,1,'x',2,1,'[{\"id\":1}]\n');",
         "3", "1", "[{\"id\":1}]\n"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_data);
        std::filesystem::create_directories(m_data);
        if (c.sql.empty())
            writeFile(playerDb(), c.bytes);
        else
            runSql(playerDb(), c.sql);
        const std::string before = readFile(playerDb());

        const std::string out = openShared();
        const std::string aside = playerDb() + ".broken-1";
        EXPECT_NE(out.find("db file " + playerDb() + " is broken: kept aside as " + aside +
                           ", the packaged levels copied afresh\n"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("carried over from the broken copy: "), std::string::npos) << out;
        EXPECT_EQ(readFile(aside), before) << "the broken file is kept as it was";
        EXPECT_EQ(dataFiles(), (std::vector<std::string>{"dral_0_2.db", "dral_0_2.db.broken-1"}));
        EXPECT_EQ(queryValue("select progress from dralcat where catid = 1"), c.progress1);
        EXPECT_EQ(queryValue("select passed from drallevel where level_id = 11"), c.passed11);
        EXPECT_EQ(queryValue("select answer from drallevel where level_id = 11"), c.answer11);
        EXPECT_EQ(loadedIds(1), (std::vector<int>{10, 11, 12})) << "the menu has levels again";
    }
}

TEST_F(PlayerCopyTest, EveryBrokenCopyGetsItsOwnName)
{
    makePackage(olderPack());
    writeFile(playerDb(), "first broken copy");
    openShared();
    writeFile(playerDb(), "second broken copy");
    const std::string out = openShared();
    EXPECT_NE(out.find("kept aside as " + playerDb() + ".broken-2"), std::string::npos) << out;
    EXPECT_EQ(dataFiles(), (std::vector<std::string>{"dral_0_2.db", "dral_0_2.db.broken-1", "dral_0_2.db.broken-2"}));
    EXPECT_EQ(readFile(playerDb() + ".broken-1"), "first broken copy");
    EXPECT_EQ(readFile(playerDb() + ".broken-2"), "second broken copy");
    EXPECT_EQ(queryValue("select count(*) from drallevel"), "4");
}

TEST_F(PlayerCopyTest, CopiesThatAreNotReplaced)
{
    const struct {
        const char* what;
        bool package;            // a usable packaged file exists
        const char* brokenRows;  // the player's copy: a level database with these rows, or garbage when null
        const char* message;
    } cases[] = {
        {"no packaged file", false, nullptr, "the packaged dral_0_2.db is no level database either (not found)"},
        {"only broken rows", true,
         "insert into dralcat values(1,'classic',2);insert into drallevel "
         "values(10,1,'{not json',1,NULL,NULL);",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(packagedDb());
        if (c.package)
            makePackage(olderPack());
        std::filesystem::remove_all(m_data);
        std::filesystem::create_directories(m_data);
        if (c.brokenRows)
            makePlayerDb(c.brokenRows);
        else
            writeFile(playerDb(), "garbage");
        const std::string before = readFile(playerDb());
        const std::string out = openShared();
        if (c.message) {
            EXPECT_NE(out.find(c.message), std::string::npos) << out;
        }
        EXPECT_EQ(out.find("kept aside"), std::string::npos) << out;
        EXPECT_EQ(dataFiles(), std::vector<std::string>{"dral_0_2.db"});
        if (!c.package) {
            EXPECT_EQ(readFile(playerDb()), before);
        }
    }
    EXPECT_EQ(queryValue("select data from drallevel where level_id = 10"), "{not json");
}

// Another copy of the game writing at the moment this one starts holds the file's
// lock: the copy is busy, not broken, and is left as it is.
TEST_F(PlayerCopyTest, ACopyLockedByAnotherProcessIsNotTakenForBroken)
{
    makePackage(olderPack());
    makePlayerDb(olderPack() + "update dralcat set progress = 3 where catid = 1;");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(playerDb().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive;", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string out = openShared();
    sqlite3_exec(other, "rollback;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(out.find("kept aside"), std::string::npos) << out;
    EXPECT_EQ(dataFiles(), std::vector<std::string>{"dral_0_2.db"});
    EXPECT_EQ(queryValue("select progress from dralcat where catid = 1"), "3");
}

// A player who installed the older pack, passed two levels and changed one in design
// mode starts a version whose pack adds a category and three levels.
class NewerPackTest : public PlayerCopyTest {
protected:
    void SetUp() override
    {
        PlayerCopyTest::SetUp();
        makePlayerDb(olderPack() +
                     "update dralcat set progress = 3 where catid = 1;"
                     "update drallevel set passed = 1, answer = '[{\"id\":0},{\"id\":1}]\n' where level_id in (10, 11);"
                     "update drallevel set data = " +
                     figure(77) + " where level_id = 11;" + levelRow(99, 1, 99, figure(99)));
        makePackage(olderPack() + "update drallevel set data = " + figure(55) + " where level_id = 11;" +
                    "insert into dralcat values(4,'hard',1);" + levelRow(13, 1, 4, figure(5)) +
                    levelRow(21, 2, 2, figure(6)) + levelRow(40, 4, 1, figure(7)));
    }
};

TEST_F(NewerPackTest, StartAddsWhatThePackAddsAndKeepsEveryExistingRow)
{
    const std::string out = openShared();
    EXPECT_NE(out.find("added from the packaged levels: 1 categories, 3 levels\n"), std::string::npos) << out;
    EXPECT_EQ(queryValue("select progress from dralcat where catid = 1"), "3");
    EXPECT_EQ(queryValue("select group_concat(catid) from (select catid from dralcat order by catid)"), "1,2,4");
    EXPECT_EQ(queryValue("select group_concat(level_id) from (select level_id from drallevel where passed = 1 "
                         "order by level_id)"),
              "10,11");
    EXPECT_EQ(queryValue("select answer from drallevel where level_id = 10"), "[{\"id\":0},{\"id\":1}]\n");
    EXPECT_NE(queryValue("select data from drallevel where level_id = 11").find("\"x\":77"), std::string::npos)
        << "the level changed in design mode keeps its change";
    EXPECT_NE(queryValue("select data from drallevel where level_id = 40").find("\"x\":7,"), std::string::npos);
    EXPECT_EQ(queryValue("select passed from drallevel where level_id = 13"), "0") << "a new level, not passed";
    EXPECT_EQ(loadedIds(1), (std::vector<int>{10, 11, 12, 13, 99}));
    EXPECT_EQ(loadedIds(2), (std::vector<int>{20, 21}));
    EXPECT_EQ(loadedIds(4), (std::vector<int>{40}));

    const std::string after = readFile(playerDb());
    EXPECT_EQ(openShared().find("added from"), std::string::npos) << "nothing is missing the second time";
    EXPECT_EQ(readFile(playerDb()), after);
}

TEST_F(NewerPackTest, ACopyThatRefusesOneNewRowGetsNoneOfThem)
{
    runSql(playerDb(),
           "create trigger refuse before insert on drallevel when new.level_id = 40 begin select raise(abort, "
           "'refused'); end;");
    const std::string out = openShared();
    EXPECT_NE(out.find("new packaged levels could not be added: refused"), std::string::npos) << out;
    EXPECT_EQ(queryValue("select count(*) from dralcat"), "2");
    EXPECT_EQ(queryValue("select count(*) from drallevel"), "5");
    EXPECT_EQ(loadedIds(1), (std::vector<int>{10, 11, 12, 99}));
    EXPECT_NE(openShared().find("new packaged levels could not be added: refused"), std::string::npos)
        << "a refused pack is tried again at the next start";
}

// A pack the copy took in at an earlier start is not read again while the copy is as
// that start left it; a copy written since, or a pack of other bytes (even one of the
// same size and times), is compared again. The pack held by another writer shows
// which: a start that reads it says that it could not.
TEST_F(NewerPackTest, APackTakenInIsReadAgainOnlyWhenTheCopyOrThePackChanged)
{
    openShared();
    const std::string copy = readFile(playerDb());
    const auto startWithPackHeld = [this] {
        sqlite3* other = nullptr;
        EXPECT_EQ(sqlite3_open(packagedDb().c_str(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, "begin exclusive;", nullptr, nullptr, nullptr), SQLITE_OK);
        const std::string out = openShared();
        sqlite3_exec(other, "rollback;", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        return out.find("new packaged levels could not be added") != std::string::npos;
    };
    EXPECT_FALSE(startWithPackHeld()) << "the same pack and the same copy: the pack is not read";
    EXPECT_EQ(readFile(playerDb()), copy);

    // A pack's row taken out of the copy: the copy is another, and the row comes back.
    runSql(playerDb(), "delete from drallevel where level_id = 40;");
    EXPECT_NE(openShared().find("added from the packaged levels: 0 categories, 1 levels\n"), std::string::npos);
    EXPECT_FALSE(startWithPackHeld());

    // The pack changed in place, its size and times kept.
    struct stat before;
    ASSERT_EQ(::stat(packagedDb().c_str(), &before), 0);
    std::string pack = readFile(packagedDb());
    const size_t at = pack.find("\"x\":7,");
    ASSERT_NE(at, std::string::npos);
    pack[at + 4] = '8';  // level 40's first dot
    writeFile(packagedDb(), pack);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, packagedDb().c_str(), times, 0), 0);
    EXPECT_TRUE(startWithPackHeld()) << "a pack of other bytes is read";
}

}  // namespace

namespace {

// Level rows of about 3 kB each: every row fills a page of its own, so damage to one
// page costs one row.
std::string bulkyLevel(int levelId, const char* passed, const char* answer)
{
    const std::string pad(3000, 'p');
    return "insert into drallevel(level_id,catid,data,seq,passed,answer) values(" + std::to_string(levelId) + ",1,'" +
           pad + "'," + std::to_string(levelId) + "," + passed + "," + answer + ");\n";
}

const int kBulkyLevels = 100;

std::string bulkyPack()
{
    std::string rows = "insert into dralcat values(1,'classic',1);";
    for (int id = 1; id <= kBulkyLevels; ++id)
        rows += bulkyLevel(id, "NULL", "NULL");
    return rows;
}

// Passes on the first and the last ten levels, far from the middle page.
bool passedInCopy(int id)
{
    return id <= 10 || id > kBulkyLevels - 10;
}

std::vector<int> bulkyPassedIds()
{
    std::vector<int> ids;
    for (int id = 1; id <= kBulkyLevels; ++id) {
        if (passedInCopy(id))
            ids.push_back(id);
    }
    return ids;
}

std::string bulkyPasses()
{
    std::string rows;
    for (int id = 1; id <= kBulkyLevels; ++id) {
        if (passedInCopy(id))
            rows += "update drallevel set passed = 1, answer = '[" + std::to_string(id) +
                    "]' where level_id = " + std::to_string(id) + ";";
    }
    return rows;
}

void overwriteMiddlePage(const std::string& path)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(0, std::ios::end);
    const long long pages = static_cast<long long>(file.tellg()) / 4096;
    std::mt19937 bytes(18);
    std::string noise(4096, '\0');
    for (char& c : noise)
        c = static_cast<char>(bytes() & 0xff);
    file.seekp((pages / 2) * 4096);
    file.write(noise.data(), std::streamsize(noise.size()));
}

}  // namespace

// Copies that open, and whose tables are there, but that the game still cannot use:
// a damaged page makes the level query fail at every start, and a missing column
// makes every pass fail. Each is kept aside like a broken file, and every row still
// readable is carried over, with the progress its passes open.
TEST_F(PlayerCopyTest, DamagedCopiesAreKeptAsideAndWhatStillReadsIsCarried)
{
    const std::string withoutAnswer =
        "create table dralcat(catid integer primary key, catname text, progress integer);"
        "create table drallevel(level_id integer primary key, catid integer, data text, seq integer, passed "
        "integer);";
    const std::string withoutPassed =
        "create table dralcat(catid integer primary key, catname text, progress integer);"
        "create table drallevel(level_id integer primary key, catid integer, data text, seq integer, answer text);";
    const struct {
        const char* what;
        std::string schema;  // "" for the game's
        std::string rows;
        bool damagePage;
        const char* why;          // the start's line about the copy
        std::vector<int> passed;  // level ids whose pass must survive
        const char* progress;
        const char* answer95;
        const char* passed1000000;  // a level made in design mode
        size_t levels;              // listed in category 1 afterwards
    } cases[] = {
        // The design level is the 101st: its pass opens a 102nd.
        {"a damaged middle page", "",
         bulkyPack() + bulkyPasses() + "update dralcat set progress = 101;" + bulkyLevel(1000000, "1", "'[7]'"), true,
         "is damaged", bulkyPassedIds(), "102", "[95]", "1", kBulkyLevels + 1},
        {"no answer column",
         withoutAnswer,
         "insert into dralcat values(1,'classic',7);"
         "insert into drallevel values(3,1,'x',3,1);insert into drallevel values(5,1,'x',5,1);"
         "insert into drallevel values(1000000,1,'{}',1000000,0);",
         false,
         "lacks a column the game writes: no such column: answer",
         {3, 5},
         "7",
         "<null>",
         "0",
         kBulkyLevels + 1},
        // No passes to carry and no progress to read; the answers still come over.
        {"no passed column",
         withoutPassed,
         "insert into dralcat values(1,'classic',NULL);insert into drallevel values(95,1,'x',95,'[95]');",
         false,
         "lacks a column the game writes: no such column: passed",
         {},
         "1",
         "[95]",
         "<none>",
         kBulkyLevels},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_data);
        std::filesystem::create_directories(m_data);
        std::filesystem::remove(packagedDb());
        makePackage(bulkyPack());
        runSql(playerDb(), (c.schema.empty() ? LevelSchema::createAll() : c.schema) + c.rows);
        if (c.damagePage)
            overwriteMiddlePage(playerDb());
        const std::string before = readFile(playerDb());

        const std::string out = openShared();
        EXPECT_NE(out.find("db file " + playerDb() + " " + c.why), std::string::npos) << out;
        EXPECT_NE(out.find("kept aside as " + playerDb() + ".broken-1"), std::string::npos) << out;
        EXPECT_EQ(readFile(playerDb() + ".broken-1"), before) << "the damaged file is kept as it was";
        EXPECT_EQ(queryValue("pragma quick_check"), "ok");
        for (int id : c.passed)
            EXPECT_EQ(queryValue("select passed from drallevel where level_id = " + std::to_string(id)), "1") << id;
        EXPECT_EQ(queryValue("select count(*) from drallevel where passed = 1"),
                  std::to_string(c.passed.size() + (c.passed1000000[0] == '1')))
            << "no pass that was not there";
        EXPECT_EQ(queryValue("select progress from dralcat where catid = 1"), c.progress);
        EXPECT_EQ(queryValue("select answer from drallevel where level_id = 95"), c.answer95);
        EXPECT_EQ(queryValue("select passed from drallevel where level_id = 1000000"), c.passed1000000);
        EXPECT_EQ(loadedIds(1).size(), c.levels) << "the menu has every level again";
        EXPECT_EQ(openShared().find("kept aside"), std::string::npos) << "the fresh copy is used from then on";
    }
}

// A copy the last start found sound and took the pack into is trusted while its mark
// (times, size, SQLite's change counter) is as noted. Damage that kept the mark (a bad
// disk, not a writer) shows when the levels are read: that start forgets the note, and
// the one after examines the copy and repairs it.
TEST_F(PlayerCopyTest, ACopyDamagedUnderItsNotedMarkIsRepairedOnceItReadsAsDamaged)
{
    makePackage(bulkyPack());
    runSql(playerDb(), LevelSchema::createAll() + bulkyPack() + bulkyPasses());
    openShared();  // examined, compared with the pack, noted
    EXPECT_EQ(openShared(), "") << "a noted copy: nothing to say";

    struct stat before;
    ASSERT_EQ(::stat(playerDb().c_str(), &before), 0);
    overwriteMiddlePage(playerDb());
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, playerDb().c_str(), times, 0), 0);

    const struct {
        const char* start;
        const char* says;      // in the database step's lines
        const char* loadSays;  // in the level load's
        size_t levels;         // listed in category 1
    } starts[] = {
        {"the start that reads the damage", "", "examined again at the next start", 0},
        {"the start after it", "is damaged", "", size_t(kBulkyLevels)},
    };
    for (const auto& s : starts) {
        SCOPED_TRACE(s.start);
        const std::string out = openShared();
        if (*s.says) {
            EXPECT_NE(out.find(s.says), std::string::npos) << out;
        } else {
            EXPECT_EQ(out, "");
        }
        LevelManager::resetSharedForTesting();
        CaptureStdout();
        LevelManager::sharedManager()->initial();
        const std::string load = GetCapturedStdout();
        if (*s.loadSays) {
            EXPECT_NE(load.find(s.loadSays), std::string::npos) << load;
        }
        const std::vector<DralLevel*>* list = LevelManager::sharedManager()->getLevelListForCategory(1);
        EXPECT_EQ(list ? list->size() : 0u, s.levels);
    }
    EXPECT_EQ(queryValue("pragma quick_check"), "ok");
    EXPECT_EQ(queryValue("select count(*) from drallevel where passed = 1"), std::to_string(bulkyPassedIds().size()));
}

// Passes carried from a broken copy open the levels after them, even where the
// category's own progress could not be read.
TEST_F(PlayerCopyTest, CarriedPassesOpenTheLevelsAfterThem)
{
    makePackage(olderPack());
    const struct {
        const char* what;
        const char* rows;
        const char* progress1;
        const char* progress2;
    } cases[] = {
        // 12 is the third of category 1 (seq 3): it opens the fourth.
        {"no category rows, a pass on the third level", "insert into drallevel values(12,1,'x',3,1,NULL);", "4", "1"},
        {"a stored progress above what the passes open stays",
         "insert into dralcat values(1,'classic',9);insert into drallevel values(10,1,'x',1,1,NULL);", "9", "1"},
        {"a pass in the other category", "insert into drallevel values(20,2,'x',1,1,NULL);", "1", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_data);
        std::filesystem::create_directories(m_data);
        // Broken by the missing answer column.
        runSql(playerDb(),
               std::string("create table dralcat(catid integer primary key, catname text, progress integer);"
                           "create table drallevel(level_id integer primary key, catid integer, data text, seq "
                           "integer, passed integer, answer_lost text);") +
                   c.rows);
        openShared();
        EXPECT_EQ(queryValue("select progress from dralcat where catid = 1"), c.progress1);
        EXPECT_EQ(queryValue("select progress from dralcat where catid = 2"), c.progress2);
    }
}

// A kill between writing a first copy's (or a settings save's) temporary file and
// renaming it leaves the file behind, and a kill during a repair the files it builds
// beside the copy; the next start removes them, and nothing of another name.
TEST_F(PlayerCopyTest, TemporaryFilesAKillLeftAreRemovedAtTheNextStart)
{
    makePackage(olderPack());
    const std::string settings = engine::SettingsStore::shared()->filePath();
    const std::vector<std::string> leftovers = {playerDb() + ".tmp-a1B2c3", settings + ".tmp-Zz9Yy8"};
    // A repair's half-built copy, the journal of its transaction, a half-written copy
    // for the record.
    const std::vector<std::string> repairLeftovers = {
        playerDb() + ".repair-Q1w2E3", playerDb() + ".repair-Q1w2E3-journal", playerDb() + ".repair-zzzzzz"};
    const std::vector<std::string> kept = {playerDb() + ".tmp-not-ours", m_data + "other.tmp-a1B2c3",
                                           playerDb() + ".repair-toolong1", playerDb() + ".repair-Q1w2E3-other",
                                           m_data + "other.repair-Q1w2E3"};
    for (const std::string& path : leftovers)
        writeFile(path, "half a file");
    for (const std::string& path : repairLeftovers)
        writeFile(path, "half a file");
    for (const std::string& path : kept)
        writeFile(path, "someone else's");

    const std::string out = openShared();
    engine::SettingsStore::reset();
    engine::SettingsStore::shared()->getNumberSetting("any");

    for (const std::string& path : leftovers) {
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
        EXPECT_TRUE(logged("removed " + path + ", left by an interrupted save"));
    }
    for (const std::string& path : repairLeftovers) {
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
        EXPECT_NE(out.find("removed " + path + ", left by an interrupted repair\n"), std::string::npos) << out;
    }
    for (const std::string& path : kept)
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(queryValue("select count(*) from drallevel"), "4") << "the first copy was made as usual";
}

// The levels passed without a hint live in a table of the player's copy that the pack
// does not have: a repair carries its rows, a merge leaves them, and a load reads them.
TEST_F(PlayerCopyTest, LevelsPassedWithoutAHintSurviveTheRepairAndTheMerge)
{
    makePackage(olderPack());
    runSql(playerDb(), std::string(LevelSchema::kCreateLevelTable) + LevelSchema::kCreateNoHintTable +
                           "insert into drallevel values(11,1,'x',2,1,null);insert into dralnohint values(11);");
    const std::string out = openShared();
    EXPECT_NE(out.find("kept aside"), std::string::npos) << "no categories: broken";
    EXPECT_NE(out.find("1 passed without a hint"), std::string::npos) << out;
    EXPECT_EQ(queryValue("select group_concat(level_id) from dralnohint"), "11");
    loadedIds(1);
    EXPECT_EQ(LevelManager::sharedManager()->getLevelWithID(11)->nohint, 1);
    EXPECT_EQ(LevelManager::sharedManager()->getLevelWithID(10)->nohint, 0);

    // A newer pack merged into that copy keeps the rows.
    std::filesystem::remove(packagedDb());
    makePackage(olderPack() + levelRow(13, 1, 4, figure(5)));
    EXPECT_NE(openShared().find("added from the packaged levels: 0 categories, 1 levels"), std::string::npos);
    EXPECT_EQ(queryValue("select group_concat(level_id) from dralnohint"), "11");
    EXPECT_EQ(loadedIds(1), (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(LevelManager::sharedManager()->getLevelWithID(11)->nohint, 1);
}

// The days of the puzzle of the day live in a table of their own too: the merge of a
// newer pack leaves it alone, the repair carries its rows (marks raised, not lowered).
TEST_F(PlayerCopyTest, DaysOfThePuzzleOfTheDaySurviveTheMergeAndTheRepair)
{
    makePackage(olderPack());
    EXPECT_NE(openShared().find("DB EXIST AT"), std::string::npos);
    runSql(playerDb(), std::string(LevelSchema::kCreateDailyTable) +
                           "insert into draldaily values(20250301, 1, 1, '[{\"id\":0}]');"
                           "insert into draldaily values(20250302, 0, 0, null);");
    std::filesystem::remove(packagedDb());
    makePackage(olderPack() + levelRow(13, 1, 4, figure(5)));
    EXPECT_NE(openShared().find("added from the packaged levels: 0 categories, 1 levels"), std::string::npos);
    const char* days =
        "select group_concat(day || ':' || nohint || ontime || coalesce(answer, '-'), ' ') from draldaily";
    EXPECT_EQ(queryValue(days), "20250301:11[{\"id\":0}] 20250302:00-");

    // The copy loses its categories: kept aside, and the days come along.
    runSql(playerDb(), "drop table dralcat;");
    const std::string out = openShared();
    EXPECT_NE(out.find("kept aside"), std::string::npos) << out;
    EXPECT_NE(out.find("2 days of the puzzle of the day"), std::string::npos) << out;
    EXPECT_EQ(queryValue(days), "20250301:11[{\"id\":0}] 20250302:00-");
}

namespace {

// A small player's copy in which a damaged page can fall anywhere: levels of one page
// each, levels whose figure runs over several pages, small ones many to a page; passes
// with answers, progress, levels made in design mode, levels passed without a hint.
const std::vector<int> kSmallPackIds = {1,  2,  3,  4,  5,  6,   7,   8,   9,   10,  11,  12,  13,  14,  15,
                                        16, 17, 18, 19, 20, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
const std::vector<int> kEditorIds = {1000000, 1000001, 1000002, 1000003};

std::string sizedFigure(int id)
{
    const size_t pad = id % 5 == 0 ? 9000 : id % 3 == 0 ? 3000 : 10;
    return "'{\"dotmap\":[{\"id\":0,\"x\":" + std::to_string(id) +
           ",\"y\":1},{\"id\":1,\"x\":9,\"y\":9}],\"linemap\":[],\"max_dot_index\":2,\"max_line_index\":0,\"pad\":\"" +
           std::string(pad, 'p') + "\"}'";
}

std::string smallPack()
{
    std::string rows = "insert into dralcat values(1,'classic',1);insert into dralcat values(2,'normal',1);";
    for (int id : kSmallPackIds)
        rows += levelRow(id, id < 100 ? 1 : 2, id % 100, sizedFigure(id), "0");
    return rows;
}

std::string smallPlayedCopy()
{
    std::string rows = smallPack() +
                       "update dralcat set progress = 9 where catid = 1;"
                       "update dralcat set progress = 4 where catid = 2;" +
                       LevelSchema::kCreateNoHintTable;
    for (int id : kSmallPackIds) {
        if (id % 2 == 1)
            rows += "update drallevel set passed = 1, answer = '[" + std::to_string(id) +
                    "]' where level_id = " + std::to_string(id) + ";";
        if (id % 4 == 1)
            rows += "insert into dralnohint values(" + std::to_string(id) + ");";
    }
    for (int id : kEditorIds)
        rows += levelRow(id, 1, id % 100 + 50, sizedFigure(id), id % 2 ? "1" : "NULL");
    return rows;
}

// What one read by key gives: the value, NULL, or nothing (no row, or the read fails).
std::string readByKey(const std::string& path, const std::string& sql)
{
    return firstValue(path, sql, "<unread>");
}

}  // namespace

// The keys the repair tries past a damaged page come from the file's own pages: on a
// sound file they are exactly the keys of its tables, SQLite's own one included.
TEST_F(PlayerCopyTest, ThePagesOfAFileShowTheKeysOfEveryTable)
{
    makePlayerDb(smallPlayedCopy());
    std::vector<long long> expected;
    for (const char* table : {"sqlite_master", "dralcat", "drallevel", "dralnohint"}) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(playerDb().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, (std::string("select rowid from ") + table).c_str(), -1, &st, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW)
            expected.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(TablePageKeys::read(playerDb()), expected);
    EXPECT_EQ(expected.size(), 34u) << "30 + 4 levels; the keys of the 3 schema rows and 2 categories among them";
    writeFile(m_data + "garbage", std::string(9000, 'x'));
    EXPECT_TRUE(TablePageKeys::read(m_data + "garbage").empty());
}

// Each page of the small copy damaged in turn, zeroed and overwritten with noise: every
// value the damaged file still gives when read by its row's key is carried into the
// repaired copy, and nothing it does not give.
TEST_F(PlayerCopyTest, EveryValueThatStillReadsByItsKeyIsCarriedWhicheverPageIsDamaged)
{
    makePackage(smallPack());
    makePlayerDb(smallPlayedCopy());
    const std::string played = readFile(playerDb());
    const size_t pages = played.size() / 4096;
    ASSERT_GE(pages, 25u);
    std::vector<int> allIds = kSmallPackIds;
    allIds.insert(allIds.end(), kEditorIds.begin(), kEditorIds.end());
    std::mt19937 noise(27);
    int repaired = 0;
    for (size_t page = 1; page <= pages; ++page) {
        for (const bool zeroed : {true, false}) {
            SCOPED_TRACE("page " + std::to_string(page) + (zeroed ? " zeroed" : " noise"));
            std::filesystem::remove_all(m_data);
            std::filesystem::create_directories(m_data);
            std::string bytes = played;
            for (size_t i = 0; i < 4096; ++i)
                bytes[(page - 1) * 4096 + i] = zeroed ? '\0' : static_cast<char>(noise() & 0xff);
            writeFile(playerDb(), bytes);

            // What the damaged copy still gives, read by key, before the start.
            std::map<std::string, std::string> byKey;
            const char* const columns[] = {"catid", "seq", "data", "passed", "answer"};
            for (int id : allIds) {
                for (const char* column : columns)
                    byKey[std::to_string(id) + column] =
                        readByKey(playerDb(), std::string("select ") + column +
                                                  " from drallevel where level_id = " + std::to_string(id));
                byKey[std::to_string(id) + "nohint"] =
                    readByKey(playerDb(), "select level_id from dralnohint where level_id = " + std::to_string(id));
            }
            for (int catid : {1, 2})
                byKey["progress" + std::to_string(catid)] =
                    readByKey(playerDb(), "select progress from dralcat where catid = " + std::to_string(catid));

            const std::string out = openShared();
            if (out.find("kept aside") == std::string::npos) {
                // A page no table uses (freed by the updates): the copy is sound and stays.
                EXPECT_EQ(readFile(playerDb()), bytes);
                EXPECT_EQ(queryValue("pragma quick_check"), "ok");
                continue;
            }
            ++repaired;
            EXPECT_EQ(queryValue("pragma quick_check"), "ok");
            for (int id : allIds) {
                SCOPED_TRACE("level " + std::to_string(id));
                const std::string key = std::to_string(id);
                const std::string where = " from drallevel where level_id = " + key;
                const bool editor = id >= 1000000;
                const bool whole =
                    byKey[key + "catid"][0] != '<' && byKey[key + "seq"][0] != '<' && byKey[key + "data"][0] != '<';
                if (editor && !whole) {
                    EXPECT_EQ(queryValue("select count(*)" + where), "0") << "a level that cannot be made whole";
                    continue;
                }
                if (editor) {
                    EXPECT_EQ(queryValue("select catid" + where), byKey[key + "catid"]);
                    EXPECT_EQ(queryValue("select seq" + where), byKey[key + "seq"]);
                    EXPECT_EQ(queryValue("select data" + where), byKey[key + "data"]);
                }
                EXPECT_EQ(queryValue("select passed" + where), byKey[key + "passed"] == "1" ? "1" : "0");
                const std::string answer = byKey[key + "answer"];
                EXPECT_EQ(queryValue("select answer" + where), answer[0] == '<' ? "<null>" : answer);
                EXPECT_EQ(queryValue("select count(*) from dralnohint where level_id = " + key) == "1",
                          byKey[key + "nohint"][0] != '<');
            }
            for (int catid : {1, 2}) {
                const std::string stored = byKey["progress" + std::to_string(catid)];
                if (stored[0] != '<') {
                    EXPECT_GE(
                        std::stoi(queryValue("select progress from dralcat where catid = " + std::to_string(catid))),
                        std::stoi(stored));
                }
            }
        }
    }
    std::printf("%zu pages, %d damaged copies repaired\n", pages, repaired);
    EXPECT_GE(repaired, int(pages));
}

// The repair is all or nothing: when the fresh copy refuses what is carried into it,
// the broken copy stays in place (the game then reads what it can of it), nothing is
// left beside it but the copy kept for the record, and the next start repairs it.
TEST_F(PlayerCopyTest, ARepairThatCannotCarryEverythingLeavesTheBrokenCopyInPlace)
{
    makePackage(olderPack() +
                "create trigger refuse before update of passed on drallevel begin select raise(abort, 'no passes'); "
                "end;");
    runSql(playerDb(),
           std::string(LevelSchema::kCreateLevelTable) + "insert into drallevel values(11,1,'x',2,1,'[1]');");
    const std::string broken = readFile(playerDb());
    std::string out = openShared();
    EXPECT_NE(out.find("the repaired copy refused what was carried over: no passes"), std::string::npos) << out;
    EXPECT_NE(out.find("the broken copy " + playerDb() + " stays in place and is repaired again at the next start"),
              std::string::npos)
        << out;
    EXPECT_EQ(readFile(playerDb()), broken);
    EXPECT_EQ(dataFiles(), (std::vector<std::string>{"dral_0_2.db", "dral_0_2.db.broken-1"}));

    std::filesystem::remove(packagedDb());
    makePackage(olderPack());
    out = openShared();
    EXPECT_NE(out.find("kept aside as " + playerDb() + ".broken-1"), std::string::npos) << "the same copy: " << out;
    EXPECT_EQ(queryValue("select passed from drallevel where level_id = 11"), "1");
    EXPECT_EQ(dataFiles(), (std::vector<std::string>{"dral_0_2.db", "dral_0_2.db.broken-1"}));
}

// A copy that lost its passed column still holds the answers, which the game stores
// only with a pass: a level whose answer is a whole stroke of its figure by the game's
// rules counts as passed (and opens the next), any other answer is only kept.
TEST_F(PlayerCopyTest, ALostPassedFlagIsReadFromAnAnswerThatIsAWholeStroke)
{
    // Three dots in a row joined 0-1 and 1-2; the second line is one-way from 1 to 2.
    const std::string row =
        "'{\"dotmap\":[{\"id\":0,\"x\":100,\"y\":100},{\"id\":1,\"x\":300,\"y\":100},{\"id\":2,\"x\":500,"
        "\"y\":100}],\"linemap\":[{\"d1\":0,\"d2\":1,\"dash\":false,\"dir\":false,\"id\":0},{\"d1\":1,\"d2\":2,"
        "\"dash\":false,\"dir\":true,\"id\":1}],\"max_dot_index\":3,\"max_line_index\":2}'";
    const struct {
        const char* what;
        const char* answer;
        bool passes;
    } cases[] = {
        {"the whole stroke", "[{\"id\":0},{\"id\":1},{\"id\":2}]\n", true},
        {"against the one-way line", "[{\"id\":2},{\"id\":1},{\"id\":0}]\n", false},
        {"a line left out", "[{\"id\":0},{\"id\":1}]\n", false},
        {"a line twice", "[{\"id\":0},{\"id\":1},{\"id\":0},{\"id\":1},{\"id\":2}]\n", false},
        {"a dot the figure lacks", "[{\"id\":0},{\"id\":1},{\"id\":7}]\n", false},
        {"an element that is no dot", "[{\"id\":0},5,{\"id\":1},{\"id\":2}]\n", false},
        {"no JSON", "[{\"id\":0},", false},
        {"empty", "[]", false},
    };
    const std::string withoutPassed =
        "create table dralcat(catid integer primary key, catname text, progress integer);"
        "create table drallevel(level_id integer primary key, catid integer, data text, seq integer, answer text);"
        "insert into dralcat values(1,'classic',1);";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_data);
        std::filesystem::create_directories(m_data);
        std::filesystem::remove(packagedDb());
        // The pack's figure of level 11 is another; the copy's is the one passed.
        makePackage(olderPack());
        runSql(playerDb(), withoutPassed + "insert into drallevel values(10,1,'x',1,NULL);" +
                               "insert into drallevel values(11,1," + row + ",2,'" + c.answer + "');");
        const std::string out = openShared();
        EXPECT_EQ(queryValue("select passed from drallevel where level_id = 11"), c.passes ? "1" : "<null>");
        EXPECT_EQ(queryValue("select answer from drallevel where level_id = 11"), c.answer) << "kept either way";
        EXPECT_EQ(queryValue("select progress from dralcat where catid = 1"), c.passes ? "3" : "1");
        EXPECT_EQ(out.find("1 passed levels (1 shown by their answers)") != std::string::npos, c.passes) << out;
    }

    // The figure the copy holds is the one the answer was traced on; only where it does
    // not read, the figure of the fresh copy counts. (The pack's figures are one line
    // from dot 0 to dot 1.)
    std::filesystem::remove_all(m_data);
    std::filesystem::create_directories(m_data);
    runSql(playerDb(), withoutPassed + "insert into drallevel values(11,1," + row + ",2,'[{\"id\":0},{\"id\":1}]');" +
                           "insert into drallevel values(12,1,NULL,3,'[{\"id\":0},{\"id\":1}]');");
    openShared();
    EXPECT_EQ(queryValue("select passed from drallevel where level_id = 11"), "<null>");
    EXPECT_EQ(queryValue("select passed from drallevel where level_id = 12"), "1");
    EXPECT_EQ(queryValue("select progress from dralcat where catid = 1"), "4");
}
