#include "HeadlessGame.h"

#include <sqlite3.h>

#include <filesystem>

#include "data/LevelManager.h"
#include "data/SqliteDB.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/SettingsStore.h"
#include "common/GameSingletons.h"
#include "shell/GameFiles.h"

namespace fs = std::filesystem;

std::string HeadlessGame::shippedDatabase()
{
    return std::string(ONESTROKE_GENERATED_RESOURCE_DIR) + "/dral_0_2.db";
}

SurfaceConfig HeadlessGame::surface() const
{
    const GameConfig cfg = config();
    SurfaceConfig s;
    s.width = cfg.width;
    s.height = cfg.height;
    s.lang = cfg.lang;
    s.quietLog = cfg.quietLog;
    return s;
}

void HeadlessGame::SetUp()
{
    HeadlessEngine::SetUp();
    if (HasFatalFailure())
        return;
    const GameConfig cfg = config();
    m_loadLevels = cfg.loadLevels;
    // The game's files as the host describes them, over this test's data folder.
    engine::FileAccess::shared()->describe(
        GameFiles::describe({ONESTROKE_GENERATED_RESOURCE_DIR, ONESTROKE_RESOURCE_DIR}, dataDir()));
    m_savedSearchFolders = engine::FileAccess::shared()->getSearchFolders();
    engine::SettingsStore::reset();
    GameSingletons::resetForTesting();  // each service made afresh over this folder
    if (cfg.database != "none")
        useDatabase(cfg.database.empty() ? shippedDatabase() : cfg.database);
}

void HeadlessGame::TearDown()
{
    closeSurface();  // the pages go before the services they hold on to
    GameSingletons::resetForTesting();
    if (!m_savedSearchFolders.empty())
        engine::FileAccess::shared()->setSearchFolders(m_savedSearchFolders);
    HeadlessEngine::TearDown();
}

std::string HeadlessGame::databasePath() const
{
    return dataDir() + "dral_0_2.db";
}

void HeadlessGame::makeFreshData()
{
    LevelManager::resetSharedForTesting();
    SqliteDB::resetSharedForTesting();
    SqliteDB::sharedDB();
    if (m_loadLevels)
        LevelManager::sharedManager()->initial();
}

void HeadlessGame::useDatabase(const std::string& source)
{
    // Close the old copy before overwriting it.
    LevelManager::resetSharedForTesting();
    SqliteDB::resetSharedForTesting();
    std::error_code error;
    ASSERT_FALSE(source.empty()) << "no database to copy (is the level pack built?)";
    fs::copy_file(source, databasePath(), fs::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << "cannot copy " << source << ": " << error.message();
    // The test's database is also the packaged one, as the player's copy always comes
    // from the pack; otherwise start-up would add the shipped levels to it.
    const std::string package = tempRoot() + "/package";
    fs::create_directories(package);
    fs::copy_file(source, package + "/dral_0_2.db", fs::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << "cannot copy " << source << ": " << error.message();
    std::vector<std::string> paths = m_savedSearchFolders;
    paths.insert(paths.begin(), package);
    engine::FileAccess::shared()->setSearchFolders(paths);
    makeFreshData();
}

std::string HeadlessGame::makeDatabase(const std::string& sql)
{
    std::string path = tempRoot() + "/made-" + std::to_string(++m_databasesMade) + ".db";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "") << "\nin: " << sql;
    sqlite3_free(message);
    sqlite3_close(db);
    return path;
}
