#include "data/SqlFile.h"

#include <sqlite3.h>

#include <cstdio>

SqlFile::SqlFile(const std::string& path, Mode mode)
{
    const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI;
    sqlite3* db = nullptr;
    // Opened by its URI: with URIs allowed (for ATTACH), a plain name that begins with
    // "file:" would be misread.
    m_result = sqlite3_open_v2(uri(path).c_str(), &db, flags, nullptr);
    if (m_result != SQLITE_OK) {
        m_error = db ? sqlite3_errmsg(db) : sqlite3_errstr(m_result);
        sqlite3_close(db);
        return;
    }
    m_db = db;
}

SqlFile::~SqlFile()
{
    if (m_db)
        sqlite3_close(m_db);
}

bool SqlFile::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

int SqlFile::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

int SqlFile::run(const std::string& sql, RowCallback callback, void* context)
{
    if (!m_db) {
        m_error = "no open database";
        return m_result = SQLITE_MISUSE;
    }
    char* error = nullptr;
    m_result = sqlite3_exec(m_db, sql.c_str(), callback, context, &error);
    if (error)
        m_error = error;
    else if (m_result != SQLITE_OK)
        m_error = sqlite3_errmsg(m_db);
    sqlite3_free(error);
    return m_result;
}

bool SqlFile::commit()
{
    if (ok("commit;"))
        return true;
    rollback();
    return false;
}

void SqlFile::rollback()
{
    if (!m_db || sqlite3_get_autocommit(m_db))
        return;  // SQLite already ended it
    const int result = m_result;
    const std::string error = m_error;
    run("rollback;");
    m_result = result;  // the failure that led here is the one worth reporting
    m_error = error;
}

std::string SqlFile::uri(const std::string& path)
{
    // Only the characters that end or change a URI's path part are escaped.
    std::string out = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#' || static_cast<unsigned char>(c) < 0x20) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}
