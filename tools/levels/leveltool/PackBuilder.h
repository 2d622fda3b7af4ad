#pragma once
// `leveltool build OUT.db SOURCES...`: reads the level sources, refuses any level that
// breaks the rules, and writes a fresh level database with the game's schema. The
// level JSON is the game's own (DralLevel::jsonString) and every value is bound, so
// no text in a source can change a statement. OUT is written under a temporary name
// and renamed into place, so a failed build never leaves a half-written pack.
#include <string>
#include <vector>

#include "LevelSource.h"

struct sqlite3;

class PackBuilder {
public:
    // Exit status: 0 on success, 1 on bad sources or a failed write.
    static int run(const std::string& outPath, const std::vector<std::string>& sources);

    // The level JSON the game stores for a source level.
    static std::string levelJson(const SourceLevel& level);

private:
    static bool readSources(const std::vector<std::string>& sources, std::vector<SourceCategory>& categories);
    static bool checkPictures(const LevelSource& source);
    static bool writePack(const std::string& path, const std::vector<SourceCategory>& categories);
    static bool writeCategory(sqlite3* db, const SourceCategory& category);
};
