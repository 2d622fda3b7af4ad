#include "data/LevelPackUpdate.h"

#include <sqlite3.h>
#include <sys/stat.h>
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/DralText.h"
#include "data/SqlFile.h"
#include "data/SqliteDB.h"
#include "engine/platform/FileAccess.h"

namespace {

const char* const kAttachSql = "attach database '%q' as pack;";
const char* const kDetachSql = "detach database pack;";
const char* const kMissingCategoriesSql =
    "select count(*) from pack.dralcat where catid not in (select catid from main.dralcat);";
const char* const kMissingLevelsSql =
    "select count(*) from pack.drallevel where level_id not in (select level_id from main.drallevel);";
const char* const kAddCategoriesSql =
    "insert into main.dralcat(catid,catname,progress) select catid,catname,progress from pack.dralcat "
    "where catid not in (select catid from main.dralcat);";
// The answer column is not named, so it stays NULL in an added row.
const char* const kAddLevelsSql =
    "insert into main.drallevel(level_id,catid,data,seq,passed) select level_id,catid,data,seq,0 from "
    "pack.drallevel where level_id not in (select level_id from main.drallevel);";

int readCount(void* context, int columns, char** values, char**)
{
    if (columns > 0 && values[0])
        *static_cast<int*>(context) = dralAtoi(values[0]);
    return 0;
}

bool addRows(SqlFile& copy, const LevelPackUpdate::Added& missing)
{
    if (!copy.begin())
        return false;
    // A kind with nothing missing is skipped, and a failed category insert keeps the level insert
    // from running.
    const bool ok =
        (missing.categories == 0 || copy.ok(kAddCategoriesSql)) && (missing.levels == 0 || copy.ok(kAddLevelsSql));
    if (!ok) {
        copy.rollback();
        return false;
    }
    return copy.commit();
}

// 64 bits from four lanes of eight-byte words, each lane a multiply and a rotation per
// word, so a pack of a megabyte takes a fraction of a millisecond. Not for secrets: it
// tells one pack from another.
uint64_t mixed(uint64_t lane, uint64_t word)
{
    lane += word * 0x9E3779B97F4A7C15ull;
    lane = (lane << 31) | (lane >> 33);
    return lane * 0xC2B2AE3D27D4EB4Full;
}

uint64_t digest64(const char* bytes, size_t size)
{
    uint64_t lanes[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull};
    const char* p = bytes;
    size_t left = size;
    while (left >= 32) {
        for (uint64_t& lane : lanes) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            lane = mixed(lane, word);
            p += 8;
        }
        left -= 32;
    }
    uint64_t tail[4] = {0, 0, 0, 0};
    std::memcpy(tail, p, left);
    uint64_t h = size;
    for (int i = 0; i < 4; ++i) {
        h ^= mixed(lanes[i], tail[i]);
        h = ((h << 27) | (h >> 37)) * 0x9E3779B97F4A7C15ull + 0x85EBCA77C2B2AE63ull;
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

}  // namespace

bool LevelPackUpdate::addMissing(SqlFile& copy, const std::string& packagedPath, Added* added)
{
    if (added)
        *added = Added();
    // Attaching a missing file would create an empty one.
    struct stat info;
    if (packagedPath.empty() || ::stat(packagedPath.c_str(), &info) != 0)
        return false;
    // Read-only: the game never writes the pack, and a pack on a read-only medium or
    // with a stale journal beside it is still read as it is.
    const std::string uri = SqlFile::uri(packagedPath) + "?mode=ro";
    if (!copy.ok(SqliteDB::format(kAttachSql, uri.c_str())))
        return false;
    Added missing;
    const bool counted = copy.run(kMissingCategoriesSql, readCount, &missing.categories) == SQLITE_OK &&
                         copy.run(kMissingLevelsSql, readCount, &missing.levels) == SQLITE_OK;
    // With both counts zero the result is a success without a transaction; a failed count prevents
    // writing.
    const bool ok = counted && (missing.categories + missing.levels == 0 || addRows(copy, missing));
    copy.run(kDetachSql);  // a failure's message stays the one to report
    if (ok && added)
        *added = missing;
    return ok;
}

std::string LevelPackUpdate::digestOf(const std::string& path)
{
    if (path.empty())
        return "";
    uint64_t digest = 0;
    size_t size = 0;
#ifndef __EMSCRIPTEN__
    // Mapped rather than read: the pack's pages are hashed where the system keeps them,
    // not copied into fresh memory first (that took longer than the hash).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0)
        return "";
    void* mapped = MAP_FAILED;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        mapped = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (mapped != MAP_FAILED) {
        size = size_t(info.st_size);
        digest = digest64(static_cast<const char*>(mapped), size);
        ::munmap(mapped, size);
    } else
#endif
    {
        std::string bytes;
        if (!engine::FileAccess::shared()->readBytes(path, bytes, "r"))
            return "";
        size = bytes.size();
        digest = digest64(bytes.data(), size);
    }
    char text[40];
    std::snprintf(text, sizeof text, "%016llx-%llu", static_cast<unsigned long long>(digest),
                  static_cast<unsigned long long>(size));
    return text;
}

std::string LevelPackUpdate::copyMark(const std::string& path)
{
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return "";
    // SQLite's change counter: the header's bytes 24 to 27, raised by every write of it.
    unsigned char counter[4] = {0, 0, 0, 0};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return "";
    const bool read = std::fseek(file, 24, SEEK_SET) == 0 && std::fread(counter, 1, 4, file) == 4;
    std::fclose(file);
    if (!read)
        return "";
    char text[96];
    std::snprintf(text, sizeof text, "%lld.%09ld-%lld-%02x%02x%02x%02x", static_cast<long long>(info.st_mtim.tv_sec),
                  static_cast<long>(info.st_mtim.tv_nsec), static_cast<long long>(info.st_size), counter[0], counter[1],
                  counter[2], counter[3]);
    return text;
}
