#pragma once
// Makes the player's copy of the level database ready before the game's handle opens
// it, in one step at start:
//   - temporary files of a first copy or a repair that a kill interrupted are removed;
//   - on first start (no copy yet) the packaged pack is copied, whole or not at all;
//   - a copy the game cannot use is replaced by a fresh copy carrying what could still
//     be read of it (PlayerCopyRepair), a copy of the broken one kept for the record;
//   - a usable copy made earlier gains what a newer pack adds (LevelPackUpdate).
// Messages go to standard output, like the database's own.
#include <string>

class PlayerCopy {
public:
    // copyPath: the player's copy in the data folder; packagedPath: the pack as
    // shipped ("" when the package has none). Leaves the copy as good as it can be
    // made; whether it opens is for the database wrapper to find out.
    static void prepare(const std::string& copyPath, const std::string& packagedPath);

private:
    static bool copyPackaged(const std::string& copyPath, const std::string& packagedPath);
    static void replaceBroken(const std::string& copyPath, const std::string& packagedPath);
    static std::string keepAside(const std::string& copyPath);
    static bool buildRepaired(const std::string& copyPath, const std::string& packagedPath, std::string& repaired);
    static void addNewPackagedLevels(const std::string& copyPath, const std::string& packagedPath);
};
