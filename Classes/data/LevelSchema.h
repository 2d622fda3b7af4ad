#pragma once
// The two tables of the level database. The game never creates them (they come with
// the packaged file); the level tool and the tests build databases from these texts.

#define ONESTROKE_CREATE_DRALCAT "create table dralcat(catid integer primary key, catname text, progress integer);"
#define ONESTROKE_CREATE_DRALLEVEL                                                                        \
    "create table drallevel(level_id integer primary key, catid integer, data text, seq integer, passed " \
    "integer, answer text);"

namespace LevelSchema {

inline constexpr const char* kCreateCategoryTable = ONESTROKE_CREATE_DRALCAT;
inline constexpr const char* kCreateLevelTable = ONESTROKE_CREATE_DRALLEVEL;
// Both statements, for sqlite3_exec.
inline constexpr const char* kCreateAll = ONESTROKE_CREATE_DRALCAT "\n" ONESTROKE_CREATE_DRALLEVEL;

}  // namespace LevelSchema

inline constexpr const char* kLevelSchemaSql = LevelSchema::kCreateAll;
