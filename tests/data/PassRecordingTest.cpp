// Recording a pass when the file does not take every statement: the answer, the passed
// flag and the progress reach the file together or not at all, memory stays raised
// with a false result, and the next pass writes what was left out. Also what an empty
// database says at load.
#include <gtest/gtest.h>

#include <string>

#include "DataTestFolder.h"
#include "data/LevelManager.h"
#include "data/SqliteDB.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

const char* const kTwoDots =
    "'{\"dotmap\":[{\"id\":0,\"x\":1,\"y\":1},{\"id\":1,\"x\":9,\"y\":9}],\"linemap\":[{\"d1\":0,\"d2\":1,"
    "\"dash\":false,\"dir\":false,\"id\":0}],\"max_dot_index\":2,\"max_line_index\":1}'";

class PassRecordingTest : public DataTestFolder {
protected:
    void SetUp() override
    {
        DataTestFolder::SetUp();
        std::string rows = "insert into dralcat values(1,'classic',1);";
        for (int i = 0; i < 4; ++i)
            rows += levelRow(10 + i, 1, i, kTwoDots);
        makePlayerDb(rows);
        CaptureStdout();
        manager()->initial();
        GetCapturedStdout();
    }

    LevelManager* manager() { return LevelManager::sharedManager(); }
    int progressInMemory() { return manager()->m_categories[0]->progress; }
    std::string row(int levelId, const char* column)
    {
        return queryValue(std::string("select ") + column +
                          " from drallevel where level_id = " + std::to_string(levelId));
    }
    std::string storedProgress() { return queryValue("select progress from dralcat where catid = 1"); }
    void sql(const std::string& text)
    {
        CaptureStdout();
        SqliteDB::sharedDB()->execute(text);
        GetCapturedStdout();
    }
    bool pass(int index, std::vector<int> answer)
    {
        CaptureStdout();
        const bool saved = manager()->recordPass(1, index, answer);
        m_stdout = GetCapturedStdout();
        return saved;
    }
    std::string m_stdout;
};

struct RefusalCase {
    const char* what;
    const char* refuse;  // SQL that makes the file refuse some statement of a pass
    const char* allow;   // SQL that lifts it
};

// A refusal on the first statement (a read-only file) or on the last (the progress)
// must both leave the file exactly as before the pass.
TEST_F(PassRecordingTest, RefusedWriteLeavesTheFileBeforeThePassAndTheNextPassWritesIt)
{
    const RefusalCase cases[] = {
        {"read-only file", "pragma query_only = 1;", "pragma query_only = 0;"},
        {"progress refused after the answer and the flag",
         "create temp trigger full before update on dralcat begin select raise(abort, 'database or disk is full'); "
         "end;",
         "drop trigger full;"},
    };
    int index = 0;
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int levelId = 10 + index;
        const std::string progressBefore = storedProgress();
        sql(c.refuse);
        EXPECT_FALSE(pass(index, {0, 1}));
        EXPECT_EQ(row(levelId, "answer"), "<null>");
        EXPECT_EQ(row(levelId, "passed"), "<null>");
        EXPECT_EQ(storedProgress(), progressBefore);
        // The player did pass: this run goes on with the level after it open.
        EXPECT_EQ(progressInMemory(), index + 2);
        EXPECT_EQ(manager()->getLevelWithIndex(1, index)->passed, 1);
        EXPECT_TRUE(manager()->hasUnsavedProgress());
        EXPECT_TRUE(loggedContaining("progress not saved: 1 pass(es) kept in memory"));

        sql(c.allow);
        EXPECT_TRUE(pass(index + 1, {1, 0}));
        EXPECT_FALSE(manager()->hasUnsavedProgress());
        EXPECT_EQ(row(levelId, "answer"), "[{\"id\":0},{\"id\":1}]\n") << "the earlier stroke is written late";
        EXPECT_EQ(row(levelId, "passed"), "1");
        EXPECT_EQ(row(levelId + 1, "answer"), "[{\"id\":1},{\"id\":0}]\n");
        EXPECT_EQ(row(levelId + 1, "passed"), "1");
        EXPECT_EQ(storedProgress(), std::to_string(index + 3));
        m_log.clear();
        index += 2;
    }
}

TEST_F(PassRecordingTest, PassesKeptInMemoryAreWrittenOnceEachAndInOneTransaction)
{
    sql("pragma query_only = 1;");
    EXPECT_FALSE(pass(0, {0, 1}));
    EXPECT_FALSE(pass(0, {1, 0}));  // the same level again: its newer stroke replaces the older
    EXPECT_FALSE(pass(1, {}));
    EXPECT_TRUE(loggedContaining("progress not saved: 2 pass(es) kept in memory"));
    sql("pragma query_only = 0;");
    m_log.clear();
    CaptureStdout();
    EXPECT_TRUE(manager()->setLevelPassed(1, 2));
    EXPECT_EQ(GetCapturedStdout().find("FAILED"), std::string::npos);
    EXPECT_EQ(row(10, "answer"), "[{\"id\":1},{\"id\":0}]\n");
    EXPECT_EQ(row(11, "answer"), "<null>");
    EXPECT_EQ(row(11, "passed"), "1");
    EXPECT_EQ(row(12, "passed"), "1");
    EXPECT_EQ(storedProgress(), "4");
}

TEST_F(PassRecordingTest, AFailedPassStillNotifiesAndLeavesNoTransactionOpen)
{
    struct Counter : LevelManagerObserver {
        void levelPassed(DralLevel*, int, int) override { ++calls; }
        int calls = 0;
    } counter;
    manager()->registerObserver(&counter);
    sql("pragma query_only = 1;");
    EXPECT_FALSE(pass(0, {0, 1}));
    EXPECT_EQ(counter.calls, 1);
    sql("pragma query_only = 0;");
    // A statement outside any pass is committed on its own, so no transaction was left open.
    sql("update dralcat set catname = 'renamed' where catid = 1;");
    EXPECT_EQ(queryValue("select catname from dralcat"), "renamed");
    manager()->removeObserver(&counter);
}

TEST_F(DataTestFolder, EmptyDatabasesSaySoAtLoad)
{
    const struct {
        const char* rows;
        const char* line;
    } cases[] = {
        {"", "level data: the database holds no categories; there is nothing to play"},
        {"insert into dralcat values(1,'classic',1);insert into dralcat values(2,'normal',1);",
         "level data: the database holds 2 categories but no levels; there is nothing to play"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::filesystem::remove(playerDb());
        makePlayerDb(c.rows);
        SqliteDB::resetSharedForTesting();
        LevelManager::resetSharedForTesting();
        m_log.clear();
        CaptureStdout();
        LevelManager::sharedManager()->initial();
        GetCapturedStdout();
        EXPECT_TRUE(logged(c.line));
    }
}

}  // namespace
