#pragma once
// What to do with a player's copy of the level database that is no level database
// (garbage, a truncated file, missing tables): it is never deleted but kept aside in
// the data folder under a new name, and what can still be read of it (category
// progress, passed flags, answers) is carried over into the fresh copy the caller
// makes. A copy that opens and has both tables is never touched here, however broken
// some of its rows are.
#include <string>
#include <utility>
#include <vector>

class SqliteDB;

class PlayerCopyRepair {
public:
    // What a player earned, as far as a broken copy still shows it.
    struct Earned {
        std::vector<std::pair<int, int>> progress;         // catid, progress
        std::vector<int> passed;                           // level ids
        std::vector<std::pair<int, std::string>> answers;  // level id, answer JSON
        std::vector<int> noHint;                           // level ids passed without a hint
        bool empty() const { return progress.empty() && passed.empty() && answers.empty() && noHint.empty(); }
    };

    // Whether the file opens as an SQLite database holding both level tables; when
    // not, why.
    static bool isLevelDatabase(const std::string& path, std::string* why = nullptr);
    // Renames the file to "<path>.broken-N" with the first unused N; the new path, or
    // "" when the rename failed. (A journal beside it was already played back or
    // dropped by SQLite when the file was opened.)
    static std::string setAside(const std::string& path);
    // Every row of the earned values that can be read; rows past a damaged page are lost.
    static Earned readEarned(const std::string& path);
    // Writes the earned values into the open copy in one transaction; progress is only
    // raised. False when the copy refused them.
    static bool carryOver(SqliteDB& db, const Earned& earned);
};
