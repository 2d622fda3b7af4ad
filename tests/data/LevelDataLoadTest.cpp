// The start's level load on a thread of its own: whoever asks for the level database or
// the level manager meanwhile waits for the whole load, and the load's own calls into
// them do not wait for themselves.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "DataTestFolder.h"
#include "data/LevelDataLoad.h"

namespace {

class LevelDataLoadTest : public DataTestFolder {};

TEST_F(LevelDataLoadTest, AskingForTheLevelDataWaitsForTheWholeLoad)
{
    std::string rows = "insert into dralcat values(1,'classic',1);";
    for (int i = 0; i < 40; ++i)
        rows += levelRow(10 + i, 1, i, "NULL");
    makePlayerDb(rows);
    std::atomic<bool> done{false};
    // Slow to begin, so the asks below come while the load still runs.
    LevelDataLoad::start([&done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        SqliteDB::sharedDB();
        LevelManager::sharedManager()->initial();
        done = true;
    });
    std::vector<DralLevel*>* levels = LevelManager::sharedManager()->getLevelListForCategory(1);
    EXPECT_TRUE(done) << "the manager was handed out before the load ended";
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->size(), 40u);
    EXPECT_TRUE(SqliteDB::sharedDB()->isOpen());
    EXPECT_EQ(m_log.back(), "************** END PRINT DATA **************");
}

TEST_F(LevelDataLoadTest, EveryWayInWaitsAndASecondLoadFollowsTheFirst)
{
    makePlayerDb("insert into dralcat values(1,'classic',1);");
    // Each way a caller reaches the level data, asked while a load runs.
    const std::function<void()> asks[] = {
        [] { SqliteDB::sharedDB(); },
        [] { LevelManager::sharedManager(); },
        [] { LevelDataLoad::wait(); },
        [] { LevelDataLoad::start([] {}); },
    };
    for (const auto& ask : asks) {
        std::atomic<bool> done{false};
        LevelDataLoad::start([&done] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            LevelDataLoad::wait();  // the load itself never waits for itself
            LevelManager::sharedManager()->initial();
            done = true;
        });
        ask();
        EXPECT_TRUE(done);
        LevelDataLoad::wait();
    }
}

}  // namespace
