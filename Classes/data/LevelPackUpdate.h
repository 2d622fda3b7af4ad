#pragma once
// Brings levels of a newer packaged pack to a player whose copy was made from an older
// one: every category the copy lacks (by catid) and every level it lacks (by level_id)
// is added, in one transaction, levels as not yet passed. Rows the copy has are never
// touched, so progress, passed flags, answers and levels changed in design mode stay
// as they are. Levels made in design mode take ids a pack never uses, so they never
// hide a pack's level.
//
// The copy notes the digest of the pack it took in (LevelSchema::kCreatePackTable), in
// the same transaction: a start whose pack has the same digest knows there is nothing
// to add and leaves both files alone. The digest is of the pack's bytes, so a pack
// replaced or rewritten in place is taken for a new one whatever its size and times.
#include <string>

class SqlFile;

class LevelPackUpdate {
public:
    struct Added {
        int categories = 0;
        int levels = 0;
    };
    // The pack is attached read-only. False (nothing added) when the pack cannot be
    // read or the copy refused the rows. With a digest, the copy notes it with the rows.
    static bool addMissing(SqlFile& copy, const std::string& packagedPath, Added* added = nullptr,
                           const std::string& digest = "");
    // The digest of the file's bytes, "" when it cannot be read.
    static std::string digestOf(const std::string& path);
    // The digest of the pack the copy last took in, "" when it notes none.
    static std::string takenDigest(SqlFile& copy);
};
