#pragma once
// A short-lived SQLite connection on one file, for the work done on the player's copy
// before the game's database handle opens it: checking, repairing and merging. Never
// creates a file; paths in ATTACH may be URIs (file:...?mode=ro).
#include <string>

struct sqlite3;

class SqlFile {
public:
    enum class Mode { ReadOnly, ReadWrite };
    // SQLite's row callback: context, column count, column texts (null for NULL), names.
    using RowCallback = int (*)(void* context, int columns, char** values, char** names);

    SqlFile(const std::string& path, Mode mode);
    ~SqlFile();
    SqlFile(const SqlFile&) = delete;
    SqlFile& operator=(const SqlFile&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    // Result of the open, or of the last run; SQLite's result codes (0 is success).
    int result() const { return m_result; }
    const std::string& error() const { return m_error; }
    // Opened read-write, but the file let only reading (its permissions).
    bool isReadOnly() const;

    // Runs the SQL text, handing each row to the callback when there is one; the result code.
    int run(const std::string& sql, RowCallback callback = nullptr, void* context = nullptr);
    bool ok(const std::string& sql) { return run(sql) == 0; }
    // Rows changed by the last insert, update or delete.
    int changes() const;
    // An immediate transaction (the write lock is taken at once); commit() ends one that
    // failed by rolling it back, so no transaction is left open.
    bool begin() { return ok("begin immediate;"); }
    bool commit();
    void rollback();

    // A file name as an SQLite URI, for attaching with query parameters.
    static std::string uri(const std::string& path);

private:
    sqlite3* m_db = nullptr;
    int m_result = 0;
    std::string m_error;
};
