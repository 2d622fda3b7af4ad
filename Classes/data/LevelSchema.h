#pragma once
// The two tables of the level database, spelt once. The game never creates them (they
// come with the packaged file); the level tool, the benchmarks and the tests build
// databases from these texts.
#include <string>

namespace LevelSchema {

inline constexpr char kCreateCategoryTable[] =
    "create table dralcat(catid integer primary key, catname text, progress integer);";
inline constexpr char kCreateLevelTable[] =
    "create table drallevel(level_id integer primary key, catid integer, data text, seq integer, passed integer, "
    "answer text);";

// The levels the player passed without a hint. Not in the pack: the game adds it to
// the player's copy when it opens it, and the repair carries its rows.
inline constexpr char kCreateNoHintTable[] = "create table if not exists dralnohint(level_id integer primary key);";

// The days whose puzzle of the day the player passed, by day (YYYYMMDD): whether once
// without a hint, whether on that very day (only those make a streak), and the last
// stroke. Not in the pack either: added to the player's copy like dralnohint, carried by
// the repair, left alone by the merge of a newer pack.
inline constexpr char kCreateDailyTable[] =
    "create table if not exists draldaily(day integer primary key, nohint integer, ontime integer, answer text);";

// Levels made in design mode take ids from here up; a pack's levels stay below, so a
// newer pack's level is never mistaken for one the player made (leveltool verify
// refuses a pack id in this range).
inline constexpr int kFirstDesignLevelId = 1000000;

// Both statements, for sqlite3_exec.
inline std::string createAll()
{
    return std::string(kCreateCategoryTable) + "\n" + kCreateLevelTable;
}

}  // namespace LevelSchema
