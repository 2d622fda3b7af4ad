#include "data/PlayerCopyRepair.h"

#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>

#include "data/DralText.h"
#include "data/LevelSchema.h"
#include "data/SqliteDB.h"

namespace {

const char* const kTablesSql =
    "select name from sqlite_master where type = 'table' and name in ('dralcat', 'drallevel');";
const char* const kEarnedProgressSql = "select catid, progress from dralcat;";
const char* const kEarnedLevelsSql =
    "select level_id, passed, answer from drallevel where passed = 1 or answer is not null;";
const char* const kRaiseProgressSql = "update dralcat set progress = %d where catid = %d and progress < %d;";
const char* const kLevelPassedSql = "update drallevel set passed = 1 where level_id = %d;";
const char* const kSaveAnswerSql = "update drallevel set answer = '%q' where level_id = %d;";
const char* const kEarnedNoHintSql = "select level_id from dralnohint;";
const char* const kNoHintSql = "insert or ignore into dralnohint(level_id) values(%d);";

bool exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

sqlite3* openReadOnly(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

int countRow(void* context, int, char**, char**)
{
    ++*static_cast<int*>(context);
    return 0;
}

int progressRow(void* context, int columns, char** values, char**)
{
    auto* earned = static_cast<PlayerCopyRepair::Earned*>(context);
    if (columns >= 2 && values[0] && values[1])
        earned->progress.emplace_back(dralAtoi(values[0]), dralAtoi(values[1]));
    return 0;
}

int levelRow(void* context, int columns, char** values, char**)
{
    auto* earned = static_cast<PlayerCopyRepair::Earned*>(context);
    if (columns < 3 || !values[0])
        return 0;
    const int id = dralAtoi(values[0]);
    if (values[1] && dralAtoi(values[1]) == 1)
        earned->passed.push_back(id);
    if (values[2])
        earned->answers.emplace_back(id, values[2]);
    return 0;
}

int noHintRow(void* context, int columns, char** values, char**)
{
    auto* earned = static_cast<PlayerCopyRepair::Earned*>(context);
    if (columns >= 1 && values[0])
        earned->noHint.push_back(dralAtoi(values[0]));
    return 0;
}

bool run(SqliteDB& db, const std::string& sql)
{
    db.execute(sql);
    return db.lastResult() == SQLITE_OK;
}

}  // namespace

bool PlayerCopyRepair::isLevelDatabase(const std::string& path, std::string* why)
{
    sqlite3* db = openReadOnly(path);
    if (!db) {
        if (why)
            *why = "cannot be opened";
        return false;
    }
    int tables = 0;
    char* error = nullptr;
    const int rc = sqlite3_exec(db, kTablesSql, countRow, &tables, &error);
    if (why)
        *why = rc != SQLITE_OK ? (error ? error : sqlite3_errstr(rc)) : "lacks the level tables";
    sqlite3_free(error);
    sqlite3_close(db);
    return rc == SQLITE_OK && tables == 2;
}

std::string PlayerCopyRepair::setAside(const std::string& path)
{
    std::string aside;
    for (int n = 1; n < 1000 && aside.empty(); ++n) {
        const std::string candidate = path + ".broken-" + std::to_string(n);
        if (!exists(candidate))
            aside = candidate;
    }
    if (aside.empty() || ::rename(path.c_str(), aside.c_str()) != 0)
        return "";
    return aside;
}

PlayerCopyRepair::Earned PlayerCopyRepair::readEarned(const std::string& path)
{
    Earned earned;
    sqlite3* db = openReadOnly(path);
    if (!db)
        return earned;
    // Each query on its own: a copy that lost one table may still hold the other.
    sqlite3_exec(db, kEarnedProgressSql, progressRow, &earned, nullptr);
    sqlite3_exec(db, kEarnedLevelsSql, levelRow, &earned, nullptr);
    sqlite3_exec(db, kEarnedNoHintSql, noHintRow, &earned, nullptr);
    sqlite3_close(db);
    return earned;
}

bool PlayerCopyRepair::carryOver(SqliteDB& db, const Earned& earned)
{
    if (earned.empty())
        return true;
    if (!db.beginTransaction())
        return false;
    bool ok = true;
    for (const auto& p : earned.progress)
        ok = ok && run(db, SqliteDB::format(kRaiseProgressSql, p.second, p.first, p.second));
    for (int id : earned.passed)
        ok = ok && run(db, SqliteDB::format(kLevelPassedSql, id));
    for (const auto& a : earned.answers)
        ok = ok && run(db, SqliteDB::format(kSaveAnswerSql, a.second.c_str(), a.first));
    if (!earned.noHint.empty())
        ok = ok && run(db, LevelSchema::kCreateNoHintTable);
    for (int id : earned.noHint)
        ok = ok && run(db, SqliteDB::format(kNoHintSql, id));
    if (!ok) {
        db.rollbackTransaction();
        return false;
    }
    return db.commitTransaction();
}
