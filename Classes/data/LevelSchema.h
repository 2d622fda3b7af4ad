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
