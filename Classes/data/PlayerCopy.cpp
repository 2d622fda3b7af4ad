#include "data/PlayerCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/DatabaseNote.h"
#include "data/LevelPackUpdate.h"
#include "data/PlayerCopyRepair.h"
#include "data/SqlFile.h"
#include "engine/platform/DataSync.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/SettingsStore.h"

namespace {

// A repair builds its files beside the copy under this infix and six random letters
// (mkstemp's), so a kill leaves nothing the next start cannot tell apart and remove.
const char kRepairInfix[] = ".repair-";
const size_t kRepairSuffixLength = 6;
// SQLite's journal beside a file it writes.
const char kJournalSuffix[] = "-journal";
const int kMostSetAside = 1000;
// The settings key of the pack the copy last took in and of the copy then (see
// LevelPackUpdate).
const char* const kTakenPackKey = "level_pack_taken_in";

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

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A rename is on the disk only once the folder that holds the name is.
void syncFolder(const std::string& path)
{
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

bool writeAll(int fd, const char* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t wrote = ::write(fd, bytes, size);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        bytes += wrote;
        size -= size_t(wrote);
    }
    return true;
}

// A new, empty file beside the copy for a repair; its descriptor, or -1 (path says
// which name was tried).
int createBeside(const std::string& copyPath, std::string& path)
{
    path = copyPath + kRepairInfix + std::string(kRepairSuffixLength, 'X');
    const int fd = ::mkstemp(&path[0]);
    if (fd >= 0)
        ::fchmod(fd, 0644);  // mkstemp makes it private; the data folder's files are the player's own
    return fd;
}

// Writes bytes to a new file beside the copy and syncs it: its name, or "" (and the file
// removed) when that failed. `killStep` names the test hook's step halfway through.
std::string writeBeside(const std::string& copyPath, const std::string& bytes, const char* killStep)
{
    std::string path;
    const int fd = createBeside(copyPath, path);
    if (fd < 0) {
        databaseNote("cannot create %s: %s\n", path.c_str(), std::strerror(errno));
        return "";
    }
    const size_t half = bytes.size() / 2;
    bool ok = writeAll(fd, bytes.data(), half);
    if (ok && killStep)
        PlayerCopyRepair::testKillPoint(killStep);
    ok = ok && writeAll(fd, bytes.data() + half, bytes.size() - half) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        databaseNote("cannot write %s: %s\n", path.c_str(), std::strerror(writeErrno));
        ::unlink(path.c_str());
        return "";
    }
    return path;
}

bool syncFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool isRepairLeftover(const std::string& name, const std::string& prefix)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string rest = name.substr(prefix.size());
    return rest.size() == kRepairSuffixLength ||
           (rest.size() == kRepairSuffixLength + sizeof kJournalSuffix - 1 &&
            rest.compare(kRepairSuffixLength, std::string::npos, kJournalSuffix) == 0);
}

// What a killed repair left beside the copy: its half-built copy (and that file's
// journal) or a half-written copy for the record. The copy itself is still the broken
// one, or already the whole repaired one.
void removeLeftoverRepairs(const std::string& copyPath)
{
    const std::string folder = folderOf(copyPath);
    const std::string prefix = fileName(copyPath) + kRepairInfix;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        if (isRepairLeftover(entry->d_name, prefix))
            leftovers.push_back(folder + "/" + entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& leftover : leftovers) {
        if (::unlink(leftover.c_str()) == 0)
            databaseNote("removed %s, left by an interrupted repair\n", leftover.c_str());
        else
            databaseNote("cannot remove %s, left by an interrupted repair: %s\n", leftover.c_str(),
                         std::strerror(errno));
    }
}

}  // namespace

void PlayerCopy::prepare(const std::string& copyPath, const std::string& packagedPath)
{
    engine::FileAccess::shared()->removeLeftoverTemporaries(copyPath);
    removeLeftoverRepairs(copyPath);
    bool copiedNow = false;
    if (!fileExists(copyPath)) {
        databaseNote("db file not exist in documents directory\n");
        copiedNow = copyPackaged(copyPath, packagedPath) && fileExists(copyPath);
        if (copiedNow)
            databaseNote("DB EXIST AT:%s\n", copyPath.c_str());
        else
            databaseNote("COPY FAILED\n");
    }
    // A copy made just now is the pack byte for byte: examining it would examine the pack
    // (every row read, on a first start in the browser a long wait), and a repair would
    // copy that same pack again. The next start examines it as every start does.
    if (copiedNow)
        return;
    // The note of the pack taken in is written only after an examination found the copy
    // sound and the pack was compared with it; a copy with the noted mark is that copy,
    // untouched since, and is neither examined nor compared again.
    const std::string digest = packagedPath.empty() ? std::string() : LevelPackUpdate::digestOf(packagedPath);
    if (takenInAsNoted(copyPath, digest))
        return;
    std::string why;
    const PlayerCopyRepair::Condition condition = PlayerCopyRepair::examine(copyPath, &why);
    if (condition == PlayerCopyRepair::Condition::Broken) {
        databaseNote("db file %s %s\n", copyPath.c_str(), why.c_str());
        replaceBroken(copyPath, packagedPath);
    } else if (condition == PlayerCopyRepair::Condition::Sound) {
        addNewPackagedLevels(copyPath, packagedPath, digest);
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
// good. The repaired copy is built beside it (the pack copied, what the player had
// earned carried over as far as it can still be read, synced) and renamed over it in
// one step, so a kill at any moment leaves either the broken copy, which the next start
// repairs again, or the whole repaired one. A copy of the broken file is kept for the
// record (never deleted); the repair reads the broken copy itself.
void PlayerCopy::replaceBroken(const std::string& copyPath, const std::string& packagedPath)
{
    std::string why = "not found";
    if (packagedPath.empty() || PlayerCopyRepair::examine(packagedPath, &why) != PlayerCopyRepair::Condition::Sound) {
        databaseNote("the packaged %s is no level database either (%s); the broken copy stays in place\n",
                     fileName(copyPath).c_str(), why.c_str());
        return;
    }
    const std::string aside = keepAside(copyPath);
    if (aside.empty()) {
        databaseNote("cannot keep a copy of the broken %s aside; it stays in place\n", copyPath.c_str());
        return;
    }
    PlayerCopyRepair::testKillPoint("set-aside");
    databaseNote("db file %s is broken: kept aside as %s, the packaged levels copied afresh\n", copyPath.c_str(),
                 aside.c_str());
    std::string repaired;
    if (!buildRepaired(copyPath, packagedPath, repaired)) {
        if (!repaired.empty())
            ::unlink(repaired.c_str());
        databaseNote("the broken copy %s stays in place and is repaired again at the next start\n", copyPath.c_str());
        return;
    }
    PlayerCopyRepair::testKillPoint("rename");
    if (std::rename(repaired.c_str(), copyPath.c_str()) != 0) {
        databaseNote(
            "cannot rename %s to %s: %s; the broken copy stays in place and is repaired again at the next "
            "start\n",
            repaired.c_str(), copyPath.c_str(), std::strerror(errno));
        ::unlink(repaired.c_str());
        return;
    }
    PlayerCopyRepair::testKillPoint("renamed");
    syncFolder(copyPath);
    engine::DataSync::written();
}

// A copy of the broken file as "<copy>.broken-N", N the first unused number; a copy a
// repair that was cut short already kept (the newest, with the same bytes) serves
// again. Its name, or "" when it could not be written.
std::string PlayerCopy::keepAside(const std::string& copyPath)
{
    std::string bytes;
    if (!engine::FileAccess::shared()->readBytes(copyPath, bytes))
        return "";
    int newest = 0;
    int unused = 0;
    for (int n = 1; n < kMostSetAside; ++n) {
        if (fileExists(copyPath + ".broken-" + std::to_string(n)))
            newest = n;
        else if (unused == 0)
            unused = n;
    }
    if (newest > 0) {
        std::string kept = copyPath + ".broken-" + std::to_string(newest);
        std::string keptBytes;
        if (engine::FileAccess::shared()->readBytes(kept, keptBytes) && keptBytes == bytes)
            return kept;
    }
    if (unused == 0)
        return "";
    std::string aside = copyPath + ".broken-" + std::to_string(unused);
    const std::string written = writeBeside(copyPath, bytes, nullptr);
    if (written.empty())
        return "";
    if (std::rename(written.c_str(), aside.c_str()) != 0) {
        databaseNote("cannot rename %s to %s: %s\n", written.c_str(), aside.c_str(), std::strerror(errno));
        ::unlink(written.c_str());
        return "";
    }
    syncFolder(aside);
    return aside;
}

// The repaired copy under a name of its own beside the broken one, whole and synced:
// true when it is ready to be renamed over it. `repaired` names the file made (also
// when the repair failed, so the caller can remove it).
bool PlayerCopy::buildRepaired(const std::string& copyPath, const std::string& packagedPath, std::string& repaired)
{
    std::string pack;
    if (!engine::FileAccess::shared()->readBytes(packagedPath, pack)) {
        databaseNote("no packaged %s to copy\n", fileName(copyPath).c_str());
        return false;
    }
    repaired = writeBeside(copyPath, pack, "copy");
    if (repaired.empty())
        return false;
    const PlayerCopyRepair::Earned earned = PlayerCopyRepair::readEarned(copyPath);
    PlayerCopyRepair::Carried carried;
    {
        SqlFile copy(repaired, SqlFile::Mode::ReadWrite);
        if (!PlayerCopyRepair::carryOver(copy, earned, &carried)) {
            databaseNote("the repaired copy refused what was carried over: %s\n", copy.error().c_str());
            return false;
        }
    }
    std::string why;
    if (PlayerCopyRepair::examine(repaired, &why) != PlayerCopyRepair::Condition::Sound) {
        databaseNote("the repaired copy %s %s\n", repaired.c_str(), why.c_str());
        return false;
    }
    if (!syncFile(repaired)) {
        databaseNote("cannot sync %s: %s\n", repaired.c_str(), std::strerror(errno));
        return false;
    }
    const std::string byAnswer =
        carried.passedByAnswer > 0 ? " (" + std::to_string(carried.passedByAnswer) + " shown by their answers)" : "";
    databaseNote(
        "carried over from the broken copy: progress of %d categories, %d passed levels%s, %d answers, "
        "%d levels the pack lacks, %d passed without a hint, %d days of the puzzle of the day\n",
        carried.categories, carried.passed, byAnswer.c_str(), carried.answers, carried.levels, carried.noHint,
        carried.days);
    return true;
}

void PlayerCopy::forgetSoundCopy()
{
    engine::SettingsStore* settings = engine::SettingsStore::shared();
    if (settings->getTextSetting(kTakenPackKey).empty())
        return;
    databaseNote("the level database reads as damaged: it is examined again at the next start\n");
    settings->setTextSetting(kTakenPackKey, "");
    if (fileExists(settings->filePath()))
        settings->flush();
}

// The pack this copy took in at an earlier start, and the copy as it was left then.
bool PlayerCopy::takenInAsNoted(const std::string& copyPath, const std::string& digest)
{
    if (digest.empty())
        return false;
    const std::string mark = LevelPackUpdate::copyMark(copyPath);
    return !mark.empty() && engine::SettingsStore::shared()->getTextSetting(kTakenPackKey) == digest + " " + mark;
}

void PlayerCopy::addNewPackagedLevels(const std::string& copyPath, const std::string& packagedPath,
                                      const std::string& digest)
{
    if (packagedPath.empty())
        return;
    engine::SettingsStore* settings = engine::SettingsStore::shared();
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
    // The copy as the rows left it, kept with the settings. Where they have a file it is
    // written now (a game that is never quit, a browser tab that is closed, would not
    // keep it); the note alone makes no file in the data folder.
    const std::string after = LevelPackUpdate::copyMark(copyPath);
    if (!digest.empty() && !after.empty()) {
        settings->setTextSetting(kTakenPackKey, digest + " " + after);
        if (fileExists(settings->filePath()))
            settings->flush();
    }
}
