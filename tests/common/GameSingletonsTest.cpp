// The one reset of the game's singletons that the test fixtures use.
#include <gtest/gtest.h>

#include <string>

#include "data/DataTestFolder.h"
#include "data/LevelManager.h"
#include "data/SqliteDB.h"
#include "common/GameSingletons.h"

namespace {

// Two recording functions append their letter to one shared string, so a single comparison shows
// which resets ran, how often and in what order. A second test runs the same reset over a real
// manager and database wrapper, whose next accessor calls must start afresh.
std::string g_calls;

void resetA()
{
    g_calls += "a";
}
void resetB()
{
    g_calls += "b";
}

TEST(GameSingletonsTest, ResetsRunNewestFirstOnceEachAndAreThenForgotten)
{
    GameSingletons::resetForTesting();  // whatever earlier tests left
    g_calls.clear();
    GameSingletons::add(resetA);
    GameSingletons::add(resetB);
    GameSingletons::add(resetA);  // registered once only
    GameSingletons::add(nullptr);
    GameSingletons::resetForTesting();
    // Storing the repeated resetA as a new entry would give "aba", and moving it to the newest
    // place "ab".
    EXPECT_EQ(g_calls, "ba");
    GameSingletons::resetForTesting();
    EXPECT_EQ(g_calls, "ba") << "a reset is registered again only when its singleton is made again";
}

class GameSingletonsDataTest : public DataTestFolder {};

TEST_F(GameSingletonsDataTest, TheNextAccessorCallMakesAFreshInstanceOverTheCurrentFolder)
{
    makePlayerDb("insert into dralcat values(1,'classic',3);");
    LevelManager* manager = LevelManager::sharedManager();
    manager->initial();
    ASSERT_EQ(manager->m_categories.size(), 1u);
    // A copy, so the later comparison does not rest on the first wrapper.
    const std::string firstPath = SqliteDB::sharedDB()->path();

    GameSingletons::resetForTesting();
    EXPECT_TRUE(LevelManager::sharedManager()->m_categories.empty()) << "a new, empty manager";
    EXPECT_EQ(SqliteDB::sharedDB()->path(), firstPath) << "a database wrapper opened again";
}

}  // namespace
