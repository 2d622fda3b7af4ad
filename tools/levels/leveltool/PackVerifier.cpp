/*
 * Makes one read-only pass over a SQLite level database and judges it on two scales. Category rows
 * are read first, then each category's levels; every level that parses leaves its figure and score
 * in its category row and its figure in m_figures as well. Only when all levels are read are those
 * figures compared with each other and the finish curve judged, so that step has to stay last.
 * Failed levels and broken pack rules are counted apart, and either makes the exit status 1. A
 * database error is another matter: its text goes to m_error and the run ends with status 2 before
 * the pack is judged.
 */
#include "PackVerifier.h"

#include <json/value.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "DifficultyCurve.h"
#include "FinishCurve.h"
#include "generate/DifficultyMeasure.h"
#include "generate/LineRoom.h"
#include "rules/ArrowheadPlacement.h"
#include "rules/DralGeometry.h"
#include "rules/EulerSolver.h"
#include "rules/FigureLikeness.h"
#include "rules/LevelRules.h"
#include "rules/StrokeReplay.h"
#include "data/DralJson.h"
#include "data/DralLevel.h"
#include "data/LevelSchema.h"

namespace {

// The menu's third category, 困难.
constexpr int kHardCategory = 4;

// Owns one prepared statement for the length of a scope. Each method that reads the database keeps
// its Query local, so the statement is finalized before run closes the connection. Copying is
// deleted because two owners would finalize the same statement twice.
class Query {
public:
    // The -1 makes SQLite read the text up to its terminating zero. When preparing fails the
    // statement stays null, which sqlite3_finalize accepts, so the destructor needs no test.
    Query(sqlite3* db, const char* sql) { m_ok = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) == SQLITE_OK; }
    ~Query() { sqlite3_finalize(m_stmt); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    bool ok() const { return m_ok; }
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool m_ok = false;
};

// Copies a column's text, since SQLite's pointer lasts only until the next step or the finalize. A
// NULL column comes back as a null pointer, which a std::string must not be built from, so it
// becomes "".
std::string text(sqlite3_stmt* stmt, int col)
{
    const unsigned char* t = sqlite3_column_text(stmt, col);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Why a hard level's lines leave no room for a finger between their dots; "" when
// they do.
std::string roomProblem(const LevelFigure& figure)
{
    int shortest = -1;
    const float room = LineRoom::least(figure, &shortest);
    // Room exactly equal to the limit passes.
    if (room >= LineRoom::kLeast)
        return "";
    char why[96];
    std::snprintf(why, sizeof why, "line %d has %.0f units between the dots' boxes, under %.0f", shortest, double(room),
                  double(LineRoom::kLeast));
    return why;
}

// Why a one-way line of the level cannot show its way clearly: the first that has
// fewer than two arrowheads a visible dot's radius clear of every crossing and dot; ""
// when every one has them.
std::string arrowProblem(const LevelFigure& figure)
{
    for (size_t i = 0; i < figure.lines.size(); ++i) {
        if (!figure.lines[i].oneWay)
            continue;
        const ArrowheadRow row = ArrowheadPlacement::place(figure, i, kDralVisibleDotRadius);
        // Both conditions are needed: a row may hold enough heads without being clear, or be clear
        // with too few.
        if (!row.clear || row.heads.size() < size_t(ArrowheadPlacement::kLeastHeads))
            return "one-way line " + std::to_string(figure.lines[i].id) +
                   " has no room for arrowheads clear of its crossings and dots";
    }
    return "";
}

// Joins the ids with single spaces, so {3, 1, 2} gives "3 1 2". The string is empty only before
// the first id, which is how the leading space is avoided.
std::string strokeText(const std::vector<int>& stroke)
{
    if (stroke.empty())
        return "none";
    std::string s;
    for (int id : stroke)
        s += (s.empty() ? "" : " ") + std::to_string(id);
    return s;
}

}  // namespace

// Turns level JSON into a figure through a temporary DralLevel. On failure `figure` is left as it
// was and `why` is set; on success everything in it is replaced except levelId.
bool PackVerifier::figureFromJson(const std::string& json, LevelFigure& figure, std::string& why)
{
    // The game's own reader, so the verdict is about what the game would load.
    Json::Value root;
    std::string parseWhy;
    if (!DralJson::parse(json, root, &parseWhy) || !root.isObject()) {
        // With no parse message the text is taken to have parsed into something other than an
        // object, such as an array.
        why = parseWhy.empty() ? "level JSON is not an object" : "level JSON does not parse: " + parseWhy;
        return false;
    }
    DralLevel level;
    level.updateLevelData(root);
    // The caller's id comes from the database row, and the assignment below would overwrite it.
    const int levelId = figure.levelId;
    figure = level.figure();
    figure.levelId = levelId;
    // The level's maps hold raw pointers that are released here by hand, so the figure has to be
    // taken first. Clearing the maps afterwards leaves no dangling pointers in the level.
    for (const auto& [id, dot] : level.dotmap)
        delete dot;
    for (const auto& [id, line] : level.linemap)
        delete line;
    level.dotmap.clear();
    level.linemap.clear();
    return true;
}

std::string PackVerifier::lineFigures(std::vector<int> counts)
{
    if (counts.empty())
        return "none";
    // The list was passed by value, so sorting leaves the caller's order alone.
    std::sort(counts.begin(), counts.end());
    const size_t n = counts.size();
    // An even count takes the mean of the middle two, and 2.0 keeps the half: 3, 4, 9, 22 gives (4
    // + 9) / 2.0 = 6.5.
    const double median = n % 2 ? counts[n / 2] : (counts[n / 2 - 1] + counts[n / 2]) / 2.0;
    std::ostringstream out;
    out << "min " << counts.front() << " median " << median << " max " << counts.back();
    return out.str();
}

bool PackVerifier::readCategories(sqlite3* db)
{
    // Without an "order by" the rows come as SQLite walks the table. A table that lacks any of the
    // named columns fails to prepare, and the file is then reported as unreadable.
    Query q(db, "select catid, catname, progress from dralcat;");
    if (!q.ok()) {
        m_error = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
        CategoryRow cat;
        cat.catid = sqlite3_column_int(q.get(), 0);
        cat.name = text(q.get(), 1);
        m_categories.push_back(cat);
    }
    // The loop ends on an error as well as at the last row; only SQLITE_DONE means that every row
    // was read.
    if (rc != SQLITE_DONE)
        m_error = sqlite3_errmsg(db);
    return rc == SQLITE_DONE;
}

// Judges one level and writes its report line. A level without readable JSON skips the rules but
// still counts as a level and a failure. The result is also kept in m_failed, which is what run
// uses.
bool PackVerifier::verifyLevel(int levelId, int catid, int seq, const unsigned char* json, CategoryRow& cat)
{
    LevelFigure figure;
    figure.levelId = levelId;
    std::string why = "no level JSON";
    const bool parsed = json && figureFromJson(reinterpret_cast<const char*>(json), figure, why);
    std::ostringstream line;
    line << "level " << levelId << " cat " << catid << " seq " << seq << " dots " << figure.dots.size() << " lines "
         << figure.lines.size();
    // Said only where there are some, so the lines of other levels read as they always have.
    const auto twice =
        std::count_if(figure.lines.begin(), figure.lines.end(), [](const FigureLine& l) { return l.twice; });
    if (twice > 0)
        line << " twice " << twice;
    line << ":";
    line << " json " << (parsed ? "pass" : "FAIL (" + why + ")");
    // Ids from the design range would be taken for the player's own levels.
    const bool packId = levelId < LevelSchema::kFirstDesignLevelId;
    if (!packId)
        line << ", id FAIL (" << LevelSchema::kFirstDesignLevelId << " and up are kept for levels made in design mode)";
    bool ok = parsed && packId;
    std::vector<int> stroke;
    if (parsed) {
        // Every rule is reported, even after one has failed; `ok` remembers any earlier failure.
        for (const RuleResult& r : LevelRules::check(figure)) {
            line << ", " << LevelRules::ruleName(r.rule) << " " << (r.pass ? "pass" : "FAIL (" + r.detail + ")");
            ok = ok && r.pass;
        }
        stroke = EulerSolver::solve(figure);
        std::string traceWhy = "no single stroke";
        // An empty stroke is never replayed, so traceWhy then keeps its first text, "no single
        // stroke".
        const bool traced = !stroke.empty() && StrokeReplay::drag(figure, stroke, PlayArea().dotSize, 4, &traceWhy);
        line << ", trace " << (traced ? "pass" : "FAIL (" + traceWhy + ")");
        ok = ok && traced;
        if (figure.hasOneWayLines()) {
            const std::string unclear = arrowProblem(figure);
            line << ", arrows " << (unclear.empty() ? "pass" : "FAIL (" + unclear + ")");
            ok = ok && unclear.empty();
        }
        if (catid == kHardCategory) {
            const std::string tight = roomProblem(figure);
            line << ", room " << (tight.empty() ? "pass" : "FAIL (" + tight + ")");
            ok = ok && tight.empty();
        }
    }
    line << "; stroke " << strokeText(stroke);
    // Levels that break a rule are measured too, as long as they parsed. deadEndShare is a
    // fraction, so 0.25 prints as 25%.
    if (parsed) {
        const Difficulty d = DifficultyMeasure::measure(figure);
        char buf[96];
        std::snprintf(buf, sizeof buf, "; difficulty %.2f (traps %.2f, stuck %.0f%%)", d.score, d.traps,
                      100 * d.deadEndShare);
        line << buf;
        cat.levelIds.push_back(levelId);
        cat.scores.push_back(d.score);
        cat.figures.push_back(figure);
        m_figures.push_back(figure);
    }
    // Quiet mode hides only the levels that pass.
    if (!ok || !m_quiet)
        std::printf("%s\n", line.str().c_str());
    // Levels that did not parse are included with 0 lines, so the category's level count covers
    // every row, while its scores and figures cover only the parsed ones.
    cat.lineCounts.push_back(int(figure.lines.size()));
    ++m_levels;
    if (!ok)
        ++m_failed;
    return ok;
}

// False means a database error, not a failed level. The seq order is carried into cat.figures,
// which the finish curve is later measured from.
bool PackVerifier::verifyCategory(sqlite3* db, CategoryRow& cat)
{
    Query q(db, "select level_id,passed,data,catid,seq from drallevel where catid = ? order by seq asc;");
    if (!q.ok()) {
        m_error = sqlite3_errmsg(db);
        return false;
    }
    sqlite3_bind_int(q.get(), 1, cat.catid);
    int rc;
    while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
        verifyLevel(sqlite3_column_int(q.get(), 0), sqlite3_column_int(q.get(), 3), sqlite3_column_int(q.get(), 4),
                    sqlite3_column_text(q.get(), 2), cat);
    }
    if (rc != SQLITE_DONE)
        m_error = sqlite3_errmsg(db);
    return rc == SQLITE_DONE;
}

// Levels whose category is missing never reach the player; they count as failures.
bool PackVerifier::reportOrphans(sqlite3* db)
{
    // NULL needs its own test, because "not in" gives NULL rather than true for it and the row
    // would be passed over.
    Query q(db,
            "select level_id, catid from drallevel where catid not in (select catid from dralcat) "
            "or catid is null;");
    if (!q.ok()) {
        m_error = sqlite3_errmsg(db);
        return false;
    }
    while (sqlite3_step(q.get()) == SQLITE_ROW) {
        // The category is read as text so that a NULL prints as nothing instead of 0.
        std::printf("level %d cat %s: category FAIL (no such category; the game leaves it out)\n",
                    sqlite3_column_int(q.get(), 0), text(q.get(), 1).c_str());
        ++m_levels;
        ++m_failed;
    }
    return true;
}

void PackVerifier::judgePack()
{
    // The pairs hold indexes into m_figures, not level ids.
    for (const FigureLikeness::Pair& p : FigureLikeness::repeats(m_figures)) {
        std::printf("pack: distinct FAIL (levels %d and %d show the same figure)\n", m_figures[p.first].levelId,
                    m_figures[p.second].levelId);
        ++m_packFailures;
    }
    for (const FigureLikeness::Pair& p : FigureLikeness::nearCopies(m_figures)) {
        const LevelFigure &a = m_figures[p.first], &b = m_figures[p.second];
        if (FigureLikeness::same(a, b))
            continue;  // told above
        // The share is told against the larger figure: with 9 and 10 lines it reads "of 10".
        const size_t most = std::max(a.lines.size(), b.lines.size());
        std::printf("pack: near copy FAIL (levels %d and %d share their dot layout and %d of %zu lines)\n", a.levelId,
                    b.levelId, FigureLikeness::sharedLines(a, b), most);
        ++m_packFailures;
    }
    // The curve a player meets: the chance a random stroke finishes, along and across
    // the categories.
    std::vector<CategoryChances> chances;
    for (const CategoryRow& cat : m_categories)
        chances.push_back(FinishCurve::measure(cat.catid, cat.name, cat.figures));
    for (const std::string& problem : FinishCurve::problems(chances)) {
        std::printf("pack: curve FAIL (%s)\n", problem.c_str());
        ++m_packFailures;
    }
}

// Meant for one call per object, since the counters and lists are not reset.
int PackVerifier::run(const std::string& path)
{
    sqlite3* db = nullptr;
    // Read-only mode also keeps SQLite from creating a missing file. Opening may succeed on a file
    // that is no database, because SQLite reads it lazily; the first query then fails.
    bool readable = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    if (!readable)
        m_error = db ? sqlite3_errmsg(db) : "out of memory";
    readable = readable && readCategories(db);
    // After the first database error the remaining steps are skipped, which keeps that error's
    // text in m_error.
    for (CategoryRow& cat : m_categories) {
        readable = readable && verifyCategory(db, cat);
    }
    readable = readable && reportOrphans(db);
    // SQLite wants the handle closed even when opening failed, and takes null. The message was
    // copied into m_error before this, as it belongs to the connection.
    sqlite3_close(db);
    if (!readable) {
        std::printf("%s: not a readable level database: %s\n", path.c_str(), m_error.c_str());
        return 2;
    }
    judgePack();
    for (const CategoryRow& cat : m_categories) {
        std::printf("category %d %s: %zu levels, lines %s\n", cat.catid, cat.name.c_str(), cat.lineCounts.size(),
                    lineFigures(cat.lineCounts).c_str());
        std::printf("category %d difficulty %s\n", cat.catid, DifficultyCurve::summary(cat.scores).c_str());
    }
    if (m_levels == 0) {
        std::printf("%s: no levels\n", path.c_str());
        return 1;
    }
    // A level that breaks several rules counts once here.
    std::printf("%d of %d levels pass\n", m_levels - m_failed, m_levels);
    if (m_packFailures)
        std::printf("%d pack rules FAIL\n", m_packFailures);
    return m_failed == 0 && m_packFailures == 0 ? 0 : 1;
}
