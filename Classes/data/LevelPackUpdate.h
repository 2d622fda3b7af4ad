#pragma once
// Brings levels of a newer packaged pack to a player whose copy was made from an older
// one: every category the copy lacks (by catid) and every level it lacks (by level_id)
// is added, in one transaction, levels as not yet passed. Rows the copy has are never
// touched, so progress, passed flags, answers and levels changed in design mode stay
// as they are. Levels made in design mode take ids a pack never uses, so they never
// hide a pack's level.
#include <string>

class SqlFile;

class LevelPackUpdate {
public:
    struct Added {
        int categories = 0;
        int levels = 0;
    };
    // The pack is attached read-only. False (nothing added) when the pack cannot be
    // read or the copy refused the rows.
    static bool addMissing(SqlFile& copy, const std::string& packagedPath, Added* added = nullptr);
};
