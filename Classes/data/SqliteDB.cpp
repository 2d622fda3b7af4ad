#include "data/SqliteDB.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "data/LevelPackUpdate.h"
#include "data/PlayerCopyRepair.h"
#include "engine/platform/DataSync.h"
#include "engine/platform/FileAccess.h"
#include "services/GameSingletons.h"

namespace {

const char* const kDatabaseName = "dral_0_2.db";

SqliteDB* s_shared = nullptr;

bool fileExists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

int countRows(void* context, int, char**, char**)
{
    ++*static_cast<int*>(context);
    return 0;
}

}  // namespace

void SqliteDB::say(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::vprintf(fmt, args);
    va_end(args);
    std::fflush(stdout);
}

SqliteDB* SqliteDB::sharedDB()
{
    return GameSingletons::shared(
        s_shared, [] { return new SqliteDB(kDatabaseName); }, resetSharedForTesting);
}

void SqliteDB::resetSharedForTesting()
{
    GameSingletons::drop(s_shared);
}

SqliteDB::SqliteDB(const char* name)
{
    if (!name) {
        say("sqlite db name cannot be null\n");
        return;
    }
    m_path = engine::FileAccess::shared()->getWritablePath() + name;
    bool copiedNow = false;
    if (!fileExists(m_path)) {
        say("db file not exist in documents directory\n");
        copiedNow = provideCopy(name) && fileExists(m_path);
        if (copiedNow)
            say("DB EXIST AT:%s\n", m_path.c_str());
        else
            say("COPY FAILED\n");
    }
    const Opened opened = open();
    if (opened == Opened::Broken)
        replaceBrokenCopy(name);
    else if (opened == Opened::Usable && !copiedNow)
        addNewPackagedLevels(name);
}

// A copy that is no level database would leave the menu empty for good: it is kept
// aside (never deleted), the packaged file is copied afresh, and what the player had
// earned in the old copy is carried over as far as it can still be read.
void SqliteDB::replaceBrokenCopy(const std::string& name)
{
    const std::string packaged = engine::FileAccess::shared()->fullPathOf(name);
    std::string why;
    if (packaged.empty() || !PlayerCopyRepair::isLevelDatabase(packaged, &why)) {
        say("the packaged %s is no level database either (%s); the broken copy stays in place\n", name.c_str(),
            packaged.empty() ? "not found" : why.c_str());
        return;
    }
    closeDB();
    const std::string aside = PlayerCopyRepair::setAside(m_path);
    if (aside.empty()) {
        say("cannot keep the broken copy %s aside; it stays in place\n", m_path.c_str());
        open();
        return;
    }
    say("db file %s is broken: kept aside as %s, the packaged levels copied afresh\n", m_path.c_str(), aside.c_str());
    if (!provideCopy(name) || open() != Opened::Usable) {
        say("COPY FAILED\n");
        return;
    }
    const PlayerCopyRepair::Earned earned = PlayerCopyRepair::readEarned(aside);
    const bool carried = PlayerCopyRepair::carryOver(*this, earned);
    say("carried over from the broken copy: progress of %d categories, %d passed levels, %d answers, %d without a "
        "hint%s\n",
        int(earned.progress.size()), int(earned.passed.size()), int(earned.answers.size()), int(earned.noHint.size()),
        carried ? "" : " (refused by the new copy)");
}

void SqliteDB::addNewPackagedLevels(const std::string& name)
{
    const std::string packaged = engine::FileAccess::shared()->fullPathOf(name);
    if (packaged.empty())
        return;
    LevelPackUpdate::Added added;
    if (!LevelPackUpdate::addMissing(*this, packaged, &added)) {
        say("new packaged levels could not be added: %s\n", m_errorText.c_str());
        return;
    }
    if (added.categories + added.levels > 0)
        say("added from the packaged levels: %d categories, %d levels\n", added.categories, added.levels);
}

SqliteDB::~SqliteDB()
{
    closeDB();
}

bool SqliteDB::provideCopy(const std::string& name)
{
    engine::FileAccess* files = engine::FileAccess::shared();
    const std::string packaged = files->fullPathOf(name);
    std::string bytes;
    if (packaged.empty() || !files->readBytes(packaged, bytes, "r")) {
        say("no packaged %s to copy\n", name.c_str());
        return false;
    }
    return files->writeFileAtomically(m_path, bytes);
}

SqliteDB::Opened SqliteDB::open()
{
    // Never create the file: an empty database in its place would stop the next start
    // from copying the packaged one.
    if (!fileExists(m_path)) {
        m_lastResult = SQLITE_CANTOPEN;
        m_errorText = "no database file at " + m_path;
        say("open db file failed, error:%d reason:%s\n", m_lastResult, m_errorText.c_str());
        return Opened::Missing;
    }
    sqlite3* db = nullptr;
    m_lastResult = sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (m_lastResult != SQLITE_OK) {
        m_errorText = db ? sqlite3_errmsg(db) : sqlite3_errstr(m_lastResult);
        say("open db file failed, error:%d reason:%s\n", m_lastResult, m_errorText.c_str());
        sqlite3_close(db);
        return m_lastResult == SQLITE_NOTADB || m_lastResult == SQLITE_CORRUPT ? Opened::Broken : Opened::Missing;
    }
    m_db = db;
    // SQLite opens anything lazily; say at once when the file is no level database.
    int tables = 0;
    const int rc =
        getRecords("select name from sqlite_master where type = 'table' and name in ('dralcat', 'drallevel');",
                   countRows, &tables);
    if (rc != SQLITE_OK)
        say("db file %s is not usable: %s\n", m_path.c_str(), m_errorText.c_str());
    else if (tables < 2)
        say("db file %s lacks the level tables\n", m_path.c_str());
    if (rc == SQLITE_OK)
        return tables == 2 ? Opened::Usable : Opened::Broken;
    // Only a file SQLite calls damaged is replaced; a locked one is left for next time.
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT ? Opened::Broken : Opened::Missing;
}

void SqliteDB::execute(const std::string& sql)
{
    char* error = nullptr;
    if (!m_db) {
        m_lastResult = SQLITE_MISUSE;
        m_errorText = "no open database";
    } else {
        m_lastResult = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error);
        if (error)
            m_errorText = error;
        else if (m_lastResult != SQLITE_OK)
            m_errorText = sqlite3_errmsg(m_db);
        sqlite3_free(error);
    }
    if (m_lastResult != SQLITE_OK)
        say(" EXECUTE:%s FAILED error:%s\n", sql.c_str(), m_errorText.c_str());
    else if (sqlite3_get_autocommit(m_db))
        engine::DataSync::written();  // a finished change; inside a transaction, its commit is
}

bool SqliteDB::beginTransaction()
{
    // Immediate: the write lock is taken now, so a busy or read-only file says so before
    // the first statement, not half-way through.
    execute("begin immediate;");
    return m_lastResult == SQLITE_OK;
}

bool SqliteDB::commitTransaction()
{
    execute("commit;");
    if (m_lastResult == SQLITE_OK)
        return true;
    // A commit that failed on a full disk or an I/O error may leave the transaction
    // open; end it so the next statement does not join it.
    if (m_db && !sqlite3_get_autocommit(m_db))
        rollbackTransaction();
    return false;
}

void SqliteDB::rollbackTransaction()
{
    if (!m_db || sqlite3_get_autocommit(m_db))
        return;  // SQLite already ended it
    const int result = m_lastResult;
    execute("rollback;");
    m_lastResult = result;  // the failure that led here is the one worth reporting
}

int SqliteDB::getRecords(const std::string& sql, RowCallback callback, void* context)
{
    if (!m_db) {
        m_errorText = "no open database";
        return SQLITE_MISUSE;
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.c_str(), callback, context, &error);
    if (error)
        m_errorText = error;
    sqlite3_free(error);
    return rc;
}

void SqliteDB::closeDB()
{
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
}

std::string SqliteDB::format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    char* text = sqlite3_vmprintf(fmt, args);
    va_end(args);
    std::string result = text ? text : "";
    sqlite3_free(text);
    return result;
}
