// Recording a pass when the file does not take every statement: the answer, the passed
// flag and the progress reach the file together or not at all, memory stays raised
// with a false result, and the next pass writes what was left out. Also what an empty
// database says at load.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "DataTestFolder.h"
#include "data/LevelManager.h"
#include "data/SqliteDB.h"
#include "common/GameSingletons.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

class PassRecordingTest : public DataTestFolder {
protected:
    void SetUp() override
    {
        DataTestFolder::SetUp();
        loadClassicOfTwoDotLevels(4);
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

// What a category's stored progress holds when it is no count of open levels: the
// category opens at least its first level, the load says so, and the first pass stores
// a proper count.
TEST_F(PassRecordingTest, ProgressThatIsNoCountOpensTheFirstLevel)
{
    const struct {
        const char* stored;
        const char* line;
    } cases[] = {
        {"NULL", "category 1: progress NULL read as 1"},
        {"'many'", "category 1: progress 'many' read as 1"},
        {"0", "category 1: progress '0' read as 1"},
        {"-4", "category 1: progress '-4' read as 1"},
        {"'3 levels'", "category 1: progress '3 levels' read as 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        sql(std::string("update dralcat set progress = ") + c.stored + ";");
        GameSingletons::resetForTesting();
        m_log.clear();
        CaptureStdout();
        manager()->initial();
        GetCapturedStdout();
        EXPECT_TRUE(logged(c.line));
        EXPECT_GE(progressInMemory(), 1);
        EXPECT_TRUE(pass(0, {0, 1}));
        EXPECT_EQ(storedProgress(), std::to_string(std::max(2, progressInMemory())));
        sql("update drallevel set passed = NULL, answer = NULL;");
    }
}

// Another copy of the game on the same data folder, or an older process still
// running, may have stored more progress than this one holds in memory: a pass only
// ever raises what is stored.
TEST_F(PassRecordingTest, APassNeverLowersTheStoredProgress)
{
    sql("update dralcat set progress = 4;");  // raised behind this manager's back
    ASSERT_EQ(progressInMemory(), 1);
    EXPECT_TRUE(pass(0, {0, 1}));
    EXPECT_EQ(storedProgress(), "4");
    EXPECT_EQ(progressInMemory(), 2);
    EXPECT_TRUE(pass(3, {0, 1}));
    EXPECT_EQ(storedProgress(), "5");
}

// A copy that was read-only when the game started: the handle could only read, so
// without opening it again no pass would ever reach the file. Run in a child that is
// not root (root writes read-only files), on a copy owned by that child's user.
TEST_F(PassRecordingTest, ACopyReadOnlyAtStartTakesTheRefusedPassOnceItIsWritable)
{
    const uid_t nobody = 65534;
    if (geteuid() == 0) {
        ASSERT_EQ(::chown(m_root.c_str(), nobody, nobody), 0);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root))
            ASSERT_EQ(::chown(entry.path().c_str(), nobody, nobody), 0);
    }
    GameSingletons::resetForTesting();
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit codes name the step that went wrong.
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(10);
        if (::chmod(playerDb().c_str(), 0444) != 0)
            _exit(11);
        manager()->initial();
        if (!SqliteDB::sharedDB()->isReadOnly())
            _exit(12);
        if (manager()->recordPass(1, 0, {0, 1}))
            _exit(13);  // a read-only file cannot have taken it
        if (::chmod(playerDb().c_str(), 0644) != 0)
            _exit(14);
        if (!manager()->saveUnsaved() || SqliteDB::sharedDB()->isReadOnly())
            _exit(15);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 privileges, 11 chmod, 12 not read-only, 13 written, 14 chmod, 15 "
                                         "not written after the reopen";
    EXPECT_EQ(row(10, "passed"), "1");
    EXPECT_EQ(row(10, "answer"), "[{\"id\":0},{\"id\":1}]\n");
    EXPECT_EQ(storedProgress(), "2");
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
