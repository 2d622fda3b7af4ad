#pragma once
// The one open handle on the level database. On first use the player's copy in the
// data folder is made ready (PlayerCopy: copied from the package on first start,
// repaired or brought up to a newer pack) and opened; from then on statements run as
// SQL text, with or without a row callback. Messages go to standard output.
#include <functional>
#include <string>

struct sqlite3;

class SqliteDB {
public:
    // SQLite's row callback: context, column count, column texts (null for NULL),
    // column names; non-zero stops the query.
    using RowCallback = int (*)(void* context, int columns, char** values, char** names);

    static SqliteDB* sharedDB();
    // Tests only: closes the shared database, if any, so the next sharedDB() opens
    // the file in the data folder that is current then.
    static void resetSharedForTesting();

    // Prepares and opens the named file in the data folder; a null name opens
    // nothing.
    explicit SqliteDB(const char* name);
    virtual ~SqliteDB();
    SqliteDB(const SqliteDB&) = delete;
    SqliteDB& operator=(const SqliteDB&) = delete;

    void execute(const std::string& sql);
    // One transaction around several statements, so a kill or a failed write leaves
    // all of them or none in the file. commitTransaction() is false when the commit
    // failed, and then nothing of the transaction is in the file. A handle that could
    // only read (the file was read-only when it opened) is opened again first, so a
    // file that has become writable since takes the write.
    bool beginTransaction();
    bool commitTransaction();
    void rollbackTransaction();
    // begin, the writes, then commit, or rollback as soon as `writes` answers false: true
    // only when everything is in the file.
    bool inTransaction(const std::function<bool()>& writes);
    int getRecords(const std::string& sql, RowCallback callback, void* context);
    void closeDB();

    // Result of the last execute (or of the open); 0 is success.
    int lastResult() const { return m_lastResult; }
    // Message of the last failed statement or query; empty until one failed.
    const std::string& errorText() const { return m_errorText; }
    bool isOpen() const { return m_db != nullptr; }
    // Open, but the file let only reading when it was opened.
    bool isReadOnly() const;
    const std::string& path() const { return m_path; }

    // A statement from a printf-style format with SQLite's own quoting: %q doubles
    // single quotes in a text value, so a stored text can never end its quotes.
    static std::string format(const char* fmt, ...);

private:
    bool open();
    // A result that says the file is damaged: the copy is examined at the next start.
    static void noteDamage(int result);

    sqlite3* m_db = nullptr;
    int m_lastResult = 0;
    std::string m_errorText;
    std::string m_path;
};
