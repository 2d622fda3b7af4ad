#pragma once
// Brings levels of a newer packaged pack to a player whose copy was made from an older
// one: every category the copy lacks (by catid) and every level it lacks (by level_id)
// is added, in one transaction, levels as not yet passed. Rows the copy has are never
// touched, so progress, passed flags, answers and levels changed in design mode stay
// as they are. Levels made in design mode take ids a pack never uses, so they never
// hide a pack's level.
//
// The start notes which pack the copy took in and how the copy was then (digestOf,
// copyMark, in the player's settings, not in the copy): a start that finds both as
// noted knows there is nothing to add and reads neither. The digest is of the pack's
// bytes, so a pack replaced or rewritten in place is a new one whatever its size and
// times; a copy written since (a pass, design mode, a repair, a copy put back by hand)
// has another mark, and the pack is compared with it again.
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
    // The digest of the file's bytes, "" when it cannot be read.
    static std::string digestOf(const std::string& path);
    // What tells the copy as it is now from itself at another moment: its modification
    // time, size and SQLite's change counter; "" when it cannot be read.
    static std::string copyMark(const std::string& path);
};
