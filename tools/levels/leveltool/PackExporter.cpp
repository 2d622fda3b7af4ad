/*
 * Turns a level database back into source text, one text per category row. A run reads the
 * category list, reports the levels that belong to no listed category, then builds each category's
 * text in memory before writing it. Each level's JSON is parsed into a figure, whose dots get
 * letter names by position and whose lines are joined into paths. The count of levels left out
 * runs through both reporting steps and, with failed writes, decides the exit status.
 */
#include "PackExporter.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "PackVerifier.h"
#include "rules/LevelFigure.h"
#include "rules/LevelRules.h"

namespace {

struct Category {
    int catid = 0;
    int progress = 0;
    std::string name;
};

// At most this many dots a `dot` line, so the sources stay readable.
constexpr size_t kDotsPerLine = 4;

std::string columnText(sqlite3_stmt* stmt, int col)
{
    // The text is null for an SQL NULL, which a std::string cannot be built from; it is copied
    // because SQLite's pointer lasts only until the next step or finalize.
    const unsigned char* t = sqlite3_column_text(stmt, col);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// The game reads whole numbers only (Classes/data/DralDot), so positions are whole.
int wholeNumber(float v)
{
    // Rounds halves away from zero: 12.5 gives 13 and 12.4 gives 12.
    return int(std::lround(v));
}

bool readCategories(sqlite3* db, std::vector<Category>& out)
{
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "select catid, progress, catname from dralcat;", -1, &q, nullptr) != SQLITE_OK) {
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        out.push_back({sqlite3_column_int(q, 0), sqlite3_column_int(q, 1), columnText(q, 2)});
    }
    sqlite3_finalize(q);
    // The loop also ends on an error, so only SQLITE_DONE shows that the list is complete.
    return rc == SQLITE_DONE;
}

// The category's source text; false when the levels cannot be read.
bool categoryText(sqlite3* db, const Category& cat, std::string& text, int& leftOut)
{
    const PlayArea area;
    std::ostringstream out;
    out << "# Exported from a level database by leveltool export.\n"
        << "picture a/game_page/gp_edit_area.png " << int(area.pictureWidth) << " " << int(area.pictureHeight) << "\n"
        << "picture a/game_page/gp_dot_gray.png " << int(area.dotSize) << " " << int(area.dotSize) << "\n"
        << "category " << cat.catid << " " << (cat.progress < 1 ? 1 : cat.progress) << " " << cat.name << "\n";
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "select level_id, data, seq from drallevel where catid = ? order by seq asc;", -1, &q,
                           nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_bind_int(q, 1, cat.catid);
    int rc;
    bool first = true;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        // A pack counts a category's seq on from where the packs before it ended.
        if (first && sqlite3_column_int(q, 2) > 1)
            out << "seq " << sqlite3_column_int(q, 2) << "\n";
        // Cleared before the JSON is checked, so the seq line comes from the first row even when
        // that level is left out: rows starting at 151 give `seq 151`.
        first = false;
        LevelFigure figure;
        figure.levelId = sqlite3_column_int(q, 0);
        std::string why = "no level JSON";
        const std::string json = columnText(q, 1);
        if (json.empty() || !PackVerifier::figureFromJson(json, figure, why)) {
            std::fprintf(stdout, "level %d: left out: %s\n", figure.levelId, why.c_str());
            ++leftOut;
            continue;
        }
        out << "\n" << PackExporter::levelText(figure);
    }
    sqlite3_finalize(q);
    text = out.str();
    return rc == SQLITE_DONE;
}

int reportOrphans(sqlite3* db)
{
    sqlite3_stmt* q = nullptr;
    int count = 0;
    // `null not in (...)` over a non-empty list is null rather than true, so rows without a
    // category need the second test.
    if (sqlite3_prepare_v2(db,
                           "select level_id from drallevel where catid not in (select catid from dralcat) "
                           "or catid is null;",
                           -1, &q, nullptr) == SQLITE_OK) {
        while (sqlite3_step(q) == SQLITE_ROW) {
            std::fprintf(stdout, "level %d: left out: no such category\n", sqlite3_column_int(q, 0));
            ++count;
        }
    }
    sqlite3_finalize(q);
    return count;
}

}  // namespace

std::string PackExporter::fileNameFor(int catid)
{
    switch (catid) {
        case 1:
            return "classic.txt";
        case 2:
            return "normal.txt";
        case 4:
            return "hard.txt";
        default:
            return "category" + std::to_string(catid) + ".txt";
    }
}

std::string PackExporter::dotName(size_t index)
{
    std::string name;
    size_t n = index + 1;
    // There is no zero digit, hence the n - 1: index 25 has n = 26 and gives z; index 26 has n =
    // 27 and gives a, then n = 1 and a again, so aa.
    while (n > 0) {
        name.insert(name.begin(), char('a' + (n - 1) % 26));
        n = (n - 1) / 26;
    }
    return name;
}

std::string PackExporter::levelText(const LevelFigure& figure)
{
    std::ostringstream out;
    out << "level " << figure.levelId << "\n";
    // Lines refer to dots by id while names follow position: ids 0, 2, 5 become a, b, c. Each
    // line's ends must be ids of dots in this figure.
    std::map<int, std::string> names;  // dot id -> name in the source
    for (size_t i = 0; i < figure.dots.size(); ++i) {
        const FigureDot& d = figure.dots[i];
        names[d.id] = dotName(i);
        out << (i % kDotsPerLine == 0 ? "dot" : " ") << " " << names[d.id] << " " << wholeNumber(d.x) << " "
            << wholeNumber(d.y);
        if (i % kDotsPerLine == kDotsPerLine - 1 || i + 1 == figure.dots.size()) {
            out << "\n";
        }
    }
    // Consecutive lines that continue from the last one's end, and go both ways or one
    // way alike and are traced as often, share a path, which gives them the same ids,
    // ends, ways and passes again.
    for (size_t i = 0; i < figure.lines.size();) {
        const FigureLine& first = figure.lines[i];
        out << (first.twice ? "twice " : "")
            << (first.oneWay  ? "oneway "
                : first.twice ? ""
                              : "path ")
            << names[first.d1] << " " << names[first.d2];
        int end = first.d2;
        ++i;
        // Only the next line in order can join, and only from its d1, so order and direction are
        // kept: 0-1, 1-2, 2-0 give `path a b c a`, while 2-1 after 0-1 starts a new path.
        while (i < figure.lines.size() && figure.lines[i].d1 == end && figure.lines[i].oneWay == first.oneWay &&
               figure.lines[i].twice == first.twice) {
            end = figure.lines[i].d2;
            out << " " << names[end];
            ++i;
        }
        out << "\n";
    }
    return out.str();
}

int PackExporter::run(const std::string& dbPath, const std::string& outDir)
{
    sqlite3* db = nullptr;
    std::vector<Category> categories;
    // SQLite usually hands back a connection even when the open fails, so it is still asked for
    // the message and closed; it is null only when memory ran out.
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        !readCategories(db, categories)) {
        std::fprintf(stdout, "%s: not a readable level database: %s\n", dbPath.c_str(),
                     db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return 2;
    }
    std::error_code ec;
    // Passing ec keeps a file system error from throwing; a folder that could not be made shows up
    // below as a file that cannot be written.
    std::filesystem::create_directories(outDir, ec);
    int leftOut = reportOrphans(db);
    bool written = true;
    for (const Category& cat : categories) {
        std::string text;
        if (!categoryText(db, cat, text, leftOut)) {
            std::fprintf(stdout, "%s: category %d: %s\n", dbPath.c_str(), cat.catid, sqlite3_errmsg(db));
            sqlite3_close(db);
            return 2;
        }
        const std::string path = (std::filesystem::path(outDir) / fileNameFor(cat.catid)).string();
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << text;
        // Closed before the check because closing flushes the buffer, so the check catches a
        // failed open, write or flush alike.
        file.close();
        if (!file) {
            std::fprintf(stdout, "%s: cannot be written\n", path.c_str());
            written = false;
            continue;
        }
        std::printf("%s: category %d %s\n", path.c_str(), cat.catid, cat.name.c_str());
    }
    sqlite3_close(db);
    if (leftOut > 0) {
        std::fprintf(stdout, "%d levels left out\n", leftOut);
    }
    return written && leftOut == 0 ? 0 : 1;
}
