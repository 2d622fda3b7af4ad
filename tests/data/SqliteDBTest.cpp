// The level database wrapper on real files: the first-start copy and its failures,
// the player's copy on later starts, statement failures, and files that are no level
// database at all.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DataTestFolder.h"
#include "data/LevelManager.h"
#include "data/SqliteDB.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// Each test lays out a packaged file, a player's file or neither, starts the wrapper through
// openShared, and judges it by the exact text it prints, the files on disk and the values read
// back. A start is simulated by dropping the shared wrapper and asking for it again, so calling
// openShared twice within one test stands for two runs of the game over the same folders. The
// order matters: files must be in place before openShared, because opening is when the wrapper
// decides whether to copy.
class SqliteDBTest : public DataTestFolder {
protected:
    // The extra rows are appended to the script after category 1, so they must be complete SQL
    // statements and must not insert category 1 again.
    void makePackage(const std::string& rows = "")
    {
        runSql(packagedDb(), LevelSchema::createAll() + "insert into dralcat values(1,'classic',1);" + rows);
    }

    // The names in the data folder, to see that no temporary file is left behind.
    std::vector<std::string> dataFiles() const
    {
        // Directory order is unspecified, so compare the result only when at most one name is
        // expected, or sort it first.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_data))
            names.push_back(e.path().filename());
        return names;
    }

    // Opens the shared database with standard output captured; returns what was written.
    std::string openShared()
    {
        // The reset comes first so that sharedDB() opens the file anew; with an instance still
        // alive, nothing would be opened or printed.
        SqliteDB::resetSharedForTesting();
        CaptureStdout();
        SqliteDB::sharedDB();
        return GetCapturedStdout();
    }
};

int collectFirstColumn(void* context, int columns, char** values, char**)
{
    // The context is the caller's vector, passed through untyped, so it must be a
    // std::vector<std::string>. SQL NULL arrives as a null pointer and is stored as "<null>", and
    // returning 0 asks for the next row.
    auto* out = static_cast<std::vector<std::string>*>(context);
    out->push_back(columns > 0 && values[0] ? values[0] : "<null>");
    return 0;
}

TEST_F(SqliteDBTest, FirstStartCopiesThePackagedFileAndLaterStartsKeepThePlayersCopy)
{
    makePackage();
    std::string out = openShared();
    EXPECT_EQ(out, "db file not exist in documents directory\nDB EXIST AT:" + playerDb() + "\n");
    EXPECT_EQ(readFile(playerDb()), readFile(packagedDb()));
    EXPECT_EQ(dataFiles(), std::vector<std::string>{"dral_0_2.db"});
    EXPECT_TRUE(SqliteDB::sharedDB()->isOpen());
    EXPECT_EQ(SqliteDB::sharedDB()->lastResult(), 0);

    SqliteDB::sharedDB()->execute("update dralcat set progress = 9 where catid = 1");
    // The two files now differ, 9 in the player's and 2 in the package, so reading 9 after the
    // next start shows that progress was not overwritten.
    runSql(packagedDb(), "update dralcat set progress = 2 where catid = 1;");  // a newer package
    out = openShared();
    EXPECT_EQ(out, "") << "no copy at the second start";
    EXPECT_EQ(queryValue("select progress from dralcat where catid = 1"), "9");
}

// The start that makes the copy takes it as the pack is; a pack no start can use is
// found out at the next start, which examines the copy.
TEST_F(SqliteDBTest, ACopyJustMadeIsExaminedFromTheNextStartOn)
{
    writeFile(packagedDb(), std::string(5000, 'x'));
    std::string out = openShared();
    EXPECT_EQ(out, "db file not exist in documents directory\nDB EXIST AT:" + playerDb() + "\n");
    EXPECT_EQ(readFile(playerDb()), std::string(5000, 'x'));
    out = openShared();
    EXPECT_NE(out.find("is not usable: file is not a database"), std::string::npos) << out;
}

TEST_F(SqliteDBTest, FailedCopyLeavesNoFileSoTheNextStartCopiesAgain)
{
    std::string out = openShared();  // nothing packaged
    EXPECT_NE(out.find("db file not exist in documents directory\n"), std::string::npos);
    EXPECT_NE(out.find("COPY FAILED\n"), std::string::npos);
    // Error 14 is SQLITE_CANTOPEN. Opening must not create a missing file, or the next start would
    // find an empty database and skip the copy.
    EXPECT_NE(out.find("open db file failed, error:14 reason:"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(playerDb())) << "no empty database in place of the copy";
    EXPECT_TRUE(dataFiles().empty());

    // The shared wrapper exists even when opening failed, so callers get an object whose calls
    // fail with a result code instead of a null pointer.
    SqliteDB* db = SqliteDB::sharedDB();
    EXPECT_FALSE(db->isOpen());
    CaptureStdout();
    db->execute("update dralcat set progress = 3 where catid = 1");
    out = GetCapturedStdout();
    EXPECT_EQ(out, " EXECUTE:update dralcat set progress = 3 where catid = 1 FAILED error:no open database\n");
    EXPECT_NE(db->lastResult(), 0);
    std::vector<std::string> rows;
    // The query fails before any row is delivered, so the callback never runs and the vector stays
    // empty.
    EXPECT_NE(db->getRecords("select catid from dralcat;", collectFirstColumn, &rows), 0);
    EXPECT_TRUE(rows.empty());

    makePackage();
    out = openShared();
    EXPECT_NE(out.find("DB EXIST AT:"), std::string::npos);
    EXPECT_EQ(queryValue("select catname from dralcat where catid = 1"), "classic");
}

TEST_F(SqliteDBTest, FailedStatementIsReportedAndTheWrapperStaysUsable)
{
    makePackage("insert into dralcat values(2,'normal',1); insert into dralcat values(4,'hard',1);");
    openShared();
    SqliteDB* db = SqliteDB::sharedDB();
    CaptureStdout();
    db->execute("update missing set x = 1;");
    EXPECT_EQ(GetCapturedStdout(), " EXECUTE:update missing set x = 1; FAILED error:no such table: missing\n");
    EXPECT_EQ(db->lastResult(), SQLITE_ERROR);
    EXPECT_EQ(db->errorText(), "no such table: missing");

    CaptureStdout();
    db->execute("update dralcat set progress = 5 where catid = 4");
    EXPECT_EQ(GetCapturedStdout(), "");
    // The result code describes the latest statement only: the success brings it back from
    // SQLITE_ERROR to 0.
    EXPECT_EQ(db->lastResult(), 0);
    EXPECT_EQ(queryValue("select progress from dralcat where catid = 4"), "5");

    std::vector<std::string> rows;
    EXPECT_EQ(db->getRecords("select catid from dralcat order by catid desc;", collectFirstColumn, &rows), 0);
    EXPECT_EQ(rows, (std::vector<std::string>{"4", "2", "1"}));

    // A callback that says stop ends the query after its row.
    rows.clear();
    // A nonzero return makes SQLite stop and report SQLITE_ABORT. The row is stored before the
    // return, so one of the three categories is still collected.
    auto stopAtFirst = [](void* context, int, char** values, char**) -> int {
        static_cast<std::vector<std::string>*>(context)->push_back(values[0]);
        return 1;
    };
    EXPECT_EQ(db->getRecords("select catid from dralcat;", stopAtFirst, &rows), SQLITE_ABORT);
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(SqliteDBTest, NullNameOpensNothing)
{
    // Capturing starts before construction because the constructor itself prints the message.
    CaptureStdout();
    SqliteDB db(nullptr);
    EXPECT_EQ(GetCapturedStdout(), "sqlite db name cannot be null\n");
    EXPECT_FALSE(db.isOpen());
    CaptureStdout();
    db.execute("select 1;");
    EXPECT_NE(GetCapturedStdout().find(" EXECUTE:select 1; FAILED"), std::string::npos);
}

// Whatever lies at the player's path, the wrapper says what is wrong with it and the
// level manager ends up with empty lists.
TEST_F(SqliteDBTest, FilesThatAreNoLevelDatabaseGiveAMessageAndEmptyLists)
{
    const struct {
        const char* what;
        std::string bytes;  // written as the player's copy; "" with sql set builds one
        // Null means the bytes are written as they are, the marker "schema-truncated" means a real
        // database is built and cut short, and anything else is run as SQL on a new file.
        const char* sql;
        const char* message;
    } cases[] = {
        {"garbage", std::string(5000, 'x'), nullptr, "is not usable: file is not a database"},
        {"empty file", "", nullptr, "lacks the level tables"},
        {"truncated database", "", "schema-truncated", "is not usable"},
        {"no tables", "", "create table other(a);", "lacks the level tables"},
        {"levels without categories", "", LevelSchema::kCreateLevelTable, "lacks the level tables"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a case that runs SQL would work on the file left by the case before, such
        // as creating its table in the truncated database.
        std::filesystem::remove(playerDb());
        // The null check must come first, since building a std::string from a null pointer is
        // undefined.
        if (c.sql && std::string(c.sql) == "schema-truncated") {
            makePlayerDb("insert into dralcat values(1,'classic',1);");
            std::string whole = readFile(playerDb());
            // The first 1000 bytes keep SQLite's 100-byte file header, so unlike the garbage case
            // this file still looks like a database but has lost most of its content.
            writeFile(playerDb(), whole.substr(0, 1000));
        } else if (c.sql) {
            runSql(playerDb(), c.sql);
        } else {
            writeFile(playerDb(), c.bytes);
        }
        const std::string out = openShared();
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        // The log and the manager are both cleared for each case, so the messages and empty lists
        // checked below come from this load and not from an earlier one.
        m_log.clear();
        LevelManager::resetSharedForTesting();
        LevelManager* manager = LevelManager::sharedManager();
        CaptureStdout();
        manager->initial();
        // Passing a level that was never loaded has to be harmless, and the lists must still be
        // empty afterwards.
        manager->setLevelPassed(1, 0);
        // The text is not checked, but the capture must be ended because only one can be active at
        // a time and the next case starts another.
        GetCapturedStdout();
        EXPECT_TRUE(manager->m_categories.empty());
        EXPECT_TRUE(manager->m_levelLists.empty());
        EXPECT_EQ(manager->getLevelWithIndex(1, 0), nullptr);
        EXPECT_FALSE(manager->hasNextLevel(1, 0));
        EXPECT_TRUE(loggedContaining("load categories failed")) << "the load says why it found nothing";
        EXPECT_TRUE(logged("cat num:0"));
    }
}

}  // namespace
