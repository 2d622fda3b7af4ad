#pragma once
// Fixture for the level-data tests: a fresh temporary folder that is both the
// data folder and the only resource search folder ("package"), a capture of the
// engine log, fresh database and manager singletons, and helpers that build real
// SQLite files with the game's schema.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/LevelManager.h"
#include "data/LevelSchema.h"
#include "data/SqliteDB.h"
#include "engine/PlatformFolder.h"
#include "common/GameSingletons.h"

// A level JSON text of the form the game writes, for rows in test databases.
inline std::string levelRow(int levelId, int catid, int seq, const std::string& data, const char* passed = "NULL")
{
    return "insert into drallevel(level_id,catid,data,seq,passed) values(" + std::to_string(levelId) + "," +
           std::to_string(catid) + "," + data + "," + std::to_string(seq) + "," + passed + ");\n";
}

// First column of the first row of a query on any database file: "<null>" for SQL NULL,
// `missing` when no row comes (or the read fails).
inline std::string firstValue(const std::string& path, const std::string& sql, const char* missing)
{
    sqlite3* db = nullptr;
    std::string result = missing;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            result = text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

// On the engine's folder fixture (PlatformFolder), with the game's singletons reset
// around each test.
class DataTestFolder : public PlatformFolder {
protected:
    void SetUp() override
    {
        PlatformFolder::SetUp();
        GameSingletons::resetForTesting();
    }

    void TearDown() override
    {
        GameSingletons::resetForTesting();
        PlatformFolder::TearDown();
    }

    // Runs SQL on a database file, creating it; the test fails on an SQL error.
    static void runSql(const std::string& path, const std::string& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql;
        sqlite3_free(error);
        sqlite3_close(db);
    }

    std::string packagedDb() const { return m_package + "/dral_0_2.db"; }
    std::string playerDb() const { return m_data + "dral_0_2.db"; }

    // The player's copy with the schema and the given rows, as if copied at an earlier start.
    void makePlayerDb(const std::string& rows) { runSql(playerDb(), LevelSchema::createAll() + rows); }

    // A player's copy of one category (catid 1, progress 1) of `count` levels, ids 10
    // and up, each one line between two dots, loaded by the level manager (its
    // printout kept).
    void loadClassicOfTwoDotLevels(int count)
    {
        const char* const twoDots =
            "'{\"dotmap\":[{\"id\":0,\"x\":1,\"y\":1},{\"id\":1,\"x\":9,\"y\":9}],\"linemap\":[{\"d1\":0,\"d2\":1,"
            "\"dash\":false,\"dir\":false,\"id\":0}],\"max_dot_index\":2,\"max_line_index\":1}'";
        std::string rows = "insert into dralcat values(1,'classic',1);";
        for (int i = 0; i < count; ++i)
            rows += levelRow(10 + i, 1, i, twoDots);
        makePlayerDb(rows);
        ::testing::internal::CaptureStdout();
        LevelManager::sharedManager()->initial();
        ::testing::internal::GetCapturedStdout();
    }

    // First column of the first row of a query on the player's copy; "<null>" for SQL
    // NULL, "<none>" for no row.
    std::string queryValue(const std::string& sql) const { return firstValue(playerDb(), sql, "<none>"); }

    int countLogged(const std::string& line) const
    {
        int n = 0;
        for (const std::string& l : m_log)
            n += l == line;
        return n;
    }
};
