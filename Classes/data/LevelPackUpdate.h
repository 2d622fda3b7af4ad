#pragma once
// Brings levels of a newer packaged pack to a player whose copy was made from an older
// one: every category and level of the pack that the copy lacks (by catid and
// level_id) is added, in one transaction. Rows the copy has are never touched, so
// progress, passed flags, answers and levels changed in design mode stay as they are.
#include <string>

class SqliteDB;

class LevelPackUpdate {
public:
    struct Added {
        int categories = 0;
        int levels = 0;
    };
    // False (nothing added) when the pack cannot be read or the copy refused the rows.
    static bool addMissing(SqliteDB& db, const std::string& packagedPath, Added* added = nullptr);
};
