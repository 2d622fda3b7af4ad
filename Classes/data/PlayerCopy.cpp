#include "data/PlayerCopy.h"

#include <sys/stat.h>

#include "data/DatabaseNote.h"
#include "data/LevelPackUpdate.h"
#include "data/PlayerCopyRepair.h"
#include "data/SqlFile.h"
#include "engine/platform/FileAccess.h"

namespace {

bool fileExists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::string fileName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void PlayerCopy::prepare(const std::string& copyPath, const std::string& packagedPath)
{
    engine::FileAccess::shared()->removeLeftoverTemporaries(copyPath);
    bool copiedNow = false;
    if (!fileExists(copyPath)) {
        databaseNote("db file not exist in documents directory\n");
        copiedNow = copyPackaged(copyPath, packagedPath) && fileExists(copyPath);
        if (copiedNow)
            databaseNote("DB EXIST AT:%s\n", copyPath.c_str());
        else
            databaseNote("COPY FAILED\n");
    }
    std::string why;
    const PlayerCopyRepair::Condition condition = PlayerCopyRepair::examine(copyPath, &why);
    if (condition == PlayerCopyRepair::Condition::Broken) {
        databaseNote("db file %s %s\n", copyPath.c_str(), why.c_str());
        replaceBroken(copyPath, packagedPath);
    } else if (condition == PlayerCopyRepair::Condition::Sound && !copiedNow) {
        addNewPackagedLevels(copyPath, packagedPath);
    }
}

bool PlayerCopy::copyPackaged(const std::string& copyPath, const std::string& packagedPath)
{
    engine::FileAccess* files = engine::FileAccess::shared();
    std::string bytes;
    if (packagedPath.empty() || !files->readBytes(packagedPath, bytes, "r")) {
        databaseNote("no packaged %s to copy\n", fileName(copyPath).c_str());
        return false;
    }
    return files->writeFileAtomically(copyPath, bytes);
}

// A copy the game cannot use would leave the menu empty, or every pass refused, for
// good: it is kept aside (never deleted), the packaged file is copied afresh, and what
// the player had earned in the old copy is carried over as far as it can still be read.
void PlayerCopy::replaceBroken(const std::string& copyPath, const std::string& packagedPath)
{
    std::string why = "not found";
    if (packagedPath.empty() || PlayerCopyRepair::examine(packagedPath, &why) != PlayerCopyRepair::Condition::Sound) {
        databaseNote("the packaged %s is no level database either (%s); the broken copy stays in place\n",
                     fileName(copyPath).c_str(), why.c_str());
        return;
    }
    const std::string aside = PlayerCopyRepair::setAside(copyPath);
    if (aside.empty()) {
        databaseNote("cannot keep the broken copy %s aside; it stays in place\n", copyPath.c_str());
        return;
    }
    databaseNote("db file %s is broken: kept aside as %s, the packaged levels copied afresh\n", copyPath.c_str(),
                 aside.c_str());
    if (!copyPackaged(copyPath, packagedPath)) {
        databaseNote("COPY FAILED\n");
        return;
    }
    const PlayerCopyRepair::Earned earned = PlayerCopyRepair::readEarned(aside);
    SqlFile copy(copyPath, SqlFile::Mode::ReadWrite);
    PlayerCopyRepair::Carried carried;
    const std::string refused =
        PlayerCopyRepair::carryOver(copy, earned, &carried) ? "" : " (refused by the new copy: " + copy.error() + ")";
    databaseNote(
        "carried over from the broken copy: progress of %d categories, %d passed levels, %d answers, "
        "%d levels the pack lacks, %d passed without a hint, %d days of the puzzle of the day%s\n",
        carried.categories, carried.passed, carried.answers, carried.levels, carried.noHint, carried.days,
        refused.c_str());
}

void PlayerCopy::addNewPackagedLevels(const std::string& copyPath, const std::string& packagedPath)
{
    if (packagedPath.empty())
        return;
    SqlFile copy(copyPath, SqlFile::Mode::ReadWrite);
    if (copy.isReadOnly()) {
        databaseNote("db file %s is read-only: new packaged levels are added at a later start\n", copyPath.c_str());
        return;
    }
    LevelPackUpdate::Added added;
    if (!LevelPackUpdate::addMissing(copy, packagedPath, &added)) {
        databaseNote("new packaged levels could not be added: %s\n", copy.error().c_str());
        return;
    }
    if (added.categories + added.levels > 0)
        databaseNote("added from the packaged levels: %d categories, %d levels\n", added.categories, added.levels);
}
