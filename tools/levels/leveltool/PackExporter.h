#pragma once
// `leveltool export DB OUTDIR`: writes the levels of any level database (the shipped
// pack, or a player's copy edited in design mode) as level sources in the levels/
// format, one file per category, its levels in seq order. Building the written files
// gives the same level JSON as the database holds, as long as each level's dot and
// line ids run 0, 1, 2, ... (as the pack's do); a level edited in design mode may have
// gaps where dots or lines were deleted, and its ids are then closed up in the source
// (each line keeps its two dots). A level whose JSON does not parse, or whose category
// is not listed, is reported and left out.
#include <string>
#include <vector>

struct LevelFigure;
struct sqlite3;

class PackExporter {
public:
    // Exit status: 0 when every level was written, 1 when some were left out or a file
    // could not be written, 2 when the database cannot be read. Messages go to stdout.
    static int run(const std::string& dbPath, const std::string& outDir);

    // File name for a category: the three menu categories by their shipped names.
    static std::string fileNameFor(int catid);
    // Dot names a, b, ..., z, aa, ab, ... by position.
    static std::string dotName(size_t index);
    // The level's statements: "level ID", its dots and its lines as paths.
    static std::string levelText(const LevelFigure& figure);
};
