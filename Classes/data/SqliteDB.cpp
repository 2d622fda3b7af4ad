#include "data/SqliteDB.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>

#include "data/DatabaseNote.h"
#include "data/PlayerCopy.h"
#include "engine/platform/DataSync.h"
#include "engine/platform/FileAccess.h"

namespace {

const char* const kDatabaseName = "dral_0_2.db";

SqliteDB* s_shared = nullptr;

bool fileExists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

SqliteDB* SqliteDB::sharedDB()
{
    if (!s_shared)
        s_shared = new SqliteDB(kDatabaseName);
    return s_shared;
}

void SqliteDB::resetSharedForTesting()
{
    delete s_shared;
    s_shared = nullptr;
}

SqliteDB::SqliteDB(const char* name)
{
    if (!name) {
        databaseNote("sqlite db name cannot be null\n");
        return;
    }
    engine::FileAccess* files = engine::FileAccess::shared();
    m_path = files->getDataFolder() + name;
    PlayerCopy::prepare(m_path, files->fullPathOf(name));
    open();
}

SqliteDB::~SqliteDB()
{
    closeDB();
}

bool SqliteDB::open()
{
    // Never create the file: an empty database in its place would stop the next start
    // from copying the packaged one.
    if (!fileExists(m_path)) {
        m_lastResult = SQLITE_CANTOPEN;
        m_errorText = "no database file at " + m_path;
        databaseNote("open db file failed, error:%d reason:%s\n", m_lastResult, m_errorText.c_str());
        return false;
    }
    sqlite3* db = nullptr;
    m_lastResult = sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (m_lastResult != SQLITE_OK) {
        m_errorText = db ? sqlite3_errmsg(db) : sqlite3_errstr(m_lastResult);
        databaseNote("open db file failed, error:%d reason:%s\n", m_lastResult, m_errorText.c_str());
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    if (isReadOnly())
        databaseNote("db file %s is read-only: passes are kept until it can be written\n", m_path.c_str());
    return true;
}

bool SqliteDB::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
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
        databaseNote(" EXECUTE:%s FAILED error:%s\n", sql.c_str(), m_errorText.c_str());
    else if (sqlite3_get_autocommit(m_db))
        engine::DataSync::written();  // a finished change; inside a transaction, its commit is
    noteDamage(m_lastResult);
}

bool SqliteDB::beginTransaction()
{
    if (isReadOnly() && sqlite3_get_autocommit(m_db)) {
        closeDB();
        if (open() && !isReadOnly())
            databaseNote("db file %s opened again, now for writing\n", m_path.c_str());
    }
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

bool SqliteDB::inTransaction(const std::function<bool()>& writes)
{
    if (!beginTransaction())
        return false;
    if (!writes()) {
        rollbackTransaction();
        return false;
    }
    return commitTransaction();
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
    noteDamage(rc);
    return rc;
}

void SqliteDB::noteDamage(int result)
{
    const int primary = result & 0xFF;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        PlayerCopy::forgetSoundCopy();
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
