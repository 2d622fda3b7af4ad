#pragma once
// Makes the player's copy of the level database ready before the game's handle opens
// it, in one step at start:
//   - temporary files of a first copy or a repair that a kill interrupted are removed;
//   - on first start (no copy yet) the packaged pack is copied, whole or not at all;
//   - a copy the game cannot use is replaced by a fresh copy carrying what could still
//     be read of it (PlayerCopyRepair), a copy of the broken one kept for the record;
//   - a usable copy made earlier gains what a newer pack adds (LevelPackUpdate); when
//     the pack and the copy are as the settings noted after the last such step,
//     neither is read: that copy was found usable then and has not changed since, so
//     it is not examined again either.
// Messages go to standard output, like the database's own.
#include <string>

class PlayerCopy {
public:
    // copyPath: the player's copy in the data folder; packagedPath: the pack as
    // shipped ("" when the package has none). Leaves the copy as good as it can be
    // made; whether it opens is for the database wrapper to find out.
    static void prepare(const std::string& copyPath, const std::string& packagedPath);
    // The copy turned out damaged after all (SQLite said so while the game used it): the
    // next start examines it again, and repairs it, whatever its mark.
    static void forgetSoundCopy();

private:
    static bool copyPackaged(const std::string& copyPath, const std::string& packagedPath);
    static void replaceBroken(const std::string& copyPath, const std::string& packagedPath);
    static std::string keepAside(const std::string& copyPath);
    static bool buildRepaired(const std::string& copyPath, const std::string& packagedPath, std::string& repaired);
    // digest: the pack's (LevelPackUpdate::digestOf), "" when it could not be read.
    static bool takenInAsNoted(const std::string& copyPath, const std::string& digest);
    static void addNewPackagedLevels(const std::string& copyPath, const std::string& packagedPath,
                                     const std::string& digest);
};
