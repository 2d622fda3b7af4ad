#pragma once
// `leveltool verify FILE`: reads a level database the way the game does (categories in
// table order, each category's levels by ascending seq, level JSON through the game's
// own reader) and judges every level by the rules. Prints one line per level with
// pass or FAIL for each rule, its difficulty and a solution stroke, then the pack's
// rules (no figure twice, no near copies, the finish chance's curve, FinishCurve) and one line per category with its
// level count, min/median/max line count and difficulty curve. Any file is accepted: one that is
// not a level database is reported, never trusted.
#include <string>
#include <vector>

#include "rules/LevelFigure.h"

struct sqlite3;

class PackVerifier {
public:
    explicit PackVerifier(bool quiet) : m_quiet(quiet) {}

    // Exit status: 0 when every level passes, 1 when a level fails or there are none,
    // 2 when the file cannot be read as a level database.
    int run(const std::string& path);

    // The figure of a level JSON text as the game would load it; false (and a reason)
    // when the text does not parse.
    static bool figureFromJson(const std::string& json, LevelFigure& figure, std::string& why);

    // "min 3 median 9 max 22" of a list of line counts ("none" when empty).
    static std::string lineFigures(std::vector<int> counts);

private:
    struct CategoryRow {
        int catid = 0;
        std::string name;
        std::vector<int> lineCounts;
        std::vector<int> levelIds;
        std::vector<double> scores;
        std::vector<LevelFigure> figures;  // in play order
    };

    bool readCategories(sqlite3* db);
    bool verifyCategory(sqlite3* db, CategoryRow& cat);
    bool verifyLevel(int levelId, int catid, int seq, const unsigned char* json, CategoryRow& cat);
    bool reportOrphans(sqlite3* db);
    // The rules of the pack as a whole: no figure twice, no near copies, the curve.
    void judgePack();

    bool m_quiet;
    std::vector<CategoryRow> m_categories;
    std::vector<LevelFigure> m_figures;  // every parsed level, in report order
    int m_levels = 0;
    int m_failed = 0;
    int m_packFailures = 0;  // broken rules of the pack as a whole (repeats, curve)
    std::string m_error;     // why the file is not a level database
};
