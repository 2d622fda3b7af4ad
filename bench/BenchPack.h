#pragma once
// What the page benchmarks share: wall-clock timing, the heap in use, medians, a level
// pack of any size made straight through SQLite, loading it as the game would, and the
// ratio lines they print.
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "data/LevelManager.h"
#include "data/LevelSchema.h"
#include "data/SqliteDB.h"
#include "engine/platform/FileAccess.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline size_t heapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A pack whose category `bigCatid` (1 or 2) holds `levels` levels with progress
// `bigProgress`; the other two of 1, 2 and 4 hold one level each with progress 1.
// Every level is the same two-dot figure.
inline bool makePack(const std::string& path, int levels, int bigCatid, int bigProgress)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const std::string data =
        "{\"dotmap\":[{\"id\":0,\"x\":120,\"y\":300},{\"id\":1,\"x\":520,\"y\":300}],"
        "\"linemap\":[{\"d1\":0,\"d2\":1,\"dash\":false,\"dir\":false,\"id\":0}],"
        "\"max_dot_index\":2,\"max_line_index\":1}";
    const int smallCatid = bigCatid == 1 ? 2 : 1;
    const std::string progress1 = bigCatid == 1 ? std::to_string(bigProgress) : "1";
    const std::string progress2 = bigCatid == 2 ? std::to_string(bigProgress) : "1";
    std::string sql = LevelSchema::createAll();
    sql += "insert into dralcat values(1,'classic'," + progress1 + "),(2,'normal'," + progress2 + "),(4,'hard',1);";
    sql += "with recursive n(i) as (select 1 union all select i + 1 from n where i < " + std::to_string(levels) +
           ") insert into drallevel(level_id, catid, data, seq, passed) select i, " + std::to_string(bigCatid) + ", '" +
           data + "', i, 0 from n;";
    sql += "insert into drallevel(level_id, catid, data, seq, passed) values(" + std::to_string(levels + 1) + ", " +
           std::to_string(smallCatid) + ", '" + data + "', 1, 0), (" + std::to_string(levels + 2) + ", 4, '" + data +
           "', 1, 0);";
    char* error = nullptr;
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "bench: %s\n", error ? error : "?");
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

// Makes the folder `dir` (ending with '/') the data folder and loads its pack as the
// game's start does, with fresh level data.
inline void loadPack(const std::string& dir)
{
    LevelManager::resetSharedForTesting();
    SqliteDB::resetSharedForTesting();
    engine::FileAccess::shared()->setDataFolder(dir);
    SqliteDB::sharedDB();
    LevelManager::sharedManager()->initial();
}

inline void printRatio(const char* what, double big, double small, double goal)
{
    const double ratio = small > 0 ? big / small : 0;
    std::printf("  %-28s %8.3f / %8.3f = %6.2f  (goal <= %.1f: %s)\n", what, big, small, ratio, goal,
                small > 0 && ratio <= goal ? "met" : "NOT met");
}

}  // namespace bench
