/*
 * Builds the SQLite level pack from the text sources. run first reads and checks all the sources,
 * so that bad input is reported before anything is written. writePack then fills a temporary
 * database, one writeCategory call per category inside one transaction, with levelJson supplying
 * the stored form of each level. The finished file is renamed to the requested path as the last
 * step, so a failed build does not leave a half-written pack there.
 */
#include "PackBuilder.h"

#include <sqlite3.h>

#include <cstdio>
#include <set>

#include "rules/LevelRules.h"
#include "SourceCheck.h"
#include "data/DralLevel.h"
#include "data/LevelSchema.h"

namespace {

// A prepared statement that is finalised on every path out.
class Statement {
public:
    // If preparing fails, m_stmt stays null, and finalising a null statement does nothing, so the
    // destructor needs no check.
    Statement(sqlite3* db, const char* sql) { m_ok = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(m_stmt); }
    // A copy would finalise the same statement a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return m_ok; }
    sqlite3_stmt* get() const { return m_stmt; }
    // Runs the bound statement once and clears it for the next row.
    bool step()
    {
        // Success means SQLITE_DONE, so this suits statements that return no rows, such as the
        // inserts below.
        const bool done = sqlite3_step(m_stmt) == SQLITE_DONE;
        sqlite3_reset(m_stmt);
        // sqlite3_reset keeps the bound values; clearing them makes a parameter that was not bound
        // again NULL instead of the previous row's value.
        sqlite3_clear_bindings(m_stmt);
        return done;
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool m_ok = false;
};

bool exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "leveltool: '%s' failed: %s\n", sql, error ? error : "?");
    // The message was allocated by SQLite and must go back through its own free function; null is
    // allowed.
    sqlite3_free(error);
    return false;
}

}  // namespace

std::string PackBuilder::levelJson(const SourceLevel& source)
{
    // The records live on the stack of this call only: the level is built, written out
    // and dropped, so the dots and lines it was handed are freed here as well.
    DralLevel level;
    // Sized once and never grown, because the level is given pointers to the elements.
    std::vector<DralDot> dots(source.figure.dots.size());
    std::vector<DralLine> lines;
    // The loop below passes on the address of each new element. Without the reserve a growing
    // vector would move its elements and leave the earlier pointers dangling.
    lines.reserve(source.figure.lines.size());
    for (size_t i = 0; i < dots.size(); ++i) {
        dots[i].position.x = source.figure.dots[i].x;
        dots[i].position.y = source.figure.dots[i].y;
        level.addDot(&dots[i]);
    }
    for (const FigureLine& l : source.figure.lines) {
        lines.emplace_back(l.d1, l.d2);
        lines.back().dir = l.oneWay;
        lines.back().dash = l.twice;
        level.addLine(&lines.back());
    }
    std::string json = level.jsonString();
    // Locals are destroyed in reverse order, the two vectors before the level, so its maps are
    // emptied while the records they refer to still exist.
    level.dotmap.clear();
    level.linemap.clear();
    return json;
}

bool PackBuilder::checkPictures(const LevelSource& source)
{
    // The rules assume these sizes; a source made for other art must not slip through.
    const PlayArea area;
    const struct {
        const char* path;
        int width, height;
    } expected[] = {
        {"a/game_page/gp_edit_area.png", int(area.pictureWidth), int(area.pictureHeight)},
        {"a/game_page/gp_dot_gray.png", int(area.dotSize), int(area.dotSize)},
    };
    bool ok = true;
    for (const auto& e : expected) {
        int w = 0, h = 0;
        // An undeclared picture fails just like one of the wrong size. The loop carries on after a
        // mismatch so that both pictures are reported in one run.
        if (!source.pictureSize(e.path, w, h) || w != e.width || h != e.height) {
            std::fprintf(stderr, "%s: must declare 'picture %s %d %d', the size the rules use\n",
                         source.category().file.c_str(), e.path, e.width, e.height);
            ok = false;
        }
    }
    return ok;
}

bool PackBuilder::readSources(const std::vector<std::string>& sources, std::vector<SourceCategory>& categories)
{
    bool ok = true;
    std::set<int> catids, levelIds;
    for (const std::string& file : sources) {
        LevelSource source;
        if (!source.parseFile(file)) {
            for (const std::string& e : source.errors())
                std::fprintf(stderr, "%s\n", e.c_str());
            ok = false;
            // The ids of a file that does not parse are not collected, so a clash with them shows
            // up only once that file is readable.
            continue;
        }
        // The check stands to the left of && so that it runs, and prints its messages, even when
        // an earlier one has failed.
        ok = checkPictures(source) && ok;
        const SourceCategory& cat = source.category();
        if (!catids.insert(cat.catid).second) {
            std::fprintf(stderr, "%s: category %d is also in another file\n", file.c_str(), cat.catid);
            ok = false;
        }
        for (const SourceLevel& level : cat.levels) {
            // LevelSource has already refused repeated ids within one file, so an id that is in
            // the set came from an earlier entry of the source list.
            if (!levelIds.insert(level.levelId).second) {
                std::fprintf(stderr, "%s:%d: level id %d is also used in another file\n", file.c_str(), level.line,
                             level.levelId);
                ok = false;
            }
            ok = SourceCheck::report(file, level) && ok;
        }
        // Added even if a check failed; run does not use the list when the result is false.
        categories.push_back(cat);
    }
    return ok;
}

bool PackBuilder::writeCategory(sqlite3* db, const SourceCategory& category)
{
    // Both statements are finalised when this function returns, as they must be for the
    // sqlite3_close in writePack to succeed.
    Statement cat(db, "insert into dralcat(catid, catname, progress) values(?, ?, ?);");
    Statement lvl(db,
                  "insert into drallevel(level_id, catid, data, seq, passed) "
                  "values(?, ?, ?, ?, 0);");
    if (!cat.ok() || !lvl.ok()) {
        std::fprintf(stderr, "leveltool: cannot prepare inserts: %s\n", sqlite3_errmsg(db));
        return false;
    }
    sqlite3_bind_int(cat.get(), 1, category.catid);
    // SQLITE_TRANSIENT has SQLite copy the text at once, so the string need not outlive the call;
    // -1 means it is read up to its terminating zero.
    sqlite3_bind_text(cat.get(), 2, category.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(cat.get(), 3, category.progress);
    if (!cat.step())
        return false;
    for (const SourceLevel& level : category.levels) {
        const std::string json = levelJson(level);
        // step clears the bindings after each row, so all four values are bound anew for each
        // level.
        sqlite3_bind_int(lvl.get(), 1, level.levelId);
        sqlite3_bind_int(lvl.get(), 2, category.catid);
        sqlite3_bind_text(lvl.get(), 3, json.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(lvl.get(), 4, level.seq);
        if (!lvl.step()) {
            std::fprintf(stderr, "leveltool: level %d: %s\n", level.levelId, sqlite3_errmsg(db));
            return false;
        }
    }
    return true;
}

bool PackBuilder::writePack(const std::string& path, const std::vector<SourceCategory>& categories)
{
    // A file left by an interrupted run would already hold the tables and rows; that there is
    // usually nothing to remove is no error.
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "leveltool: cannot create %s: %s\n", path.c_str(),
                     db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite normally hands out a handle even when opening fails, and it has to be closed;
        // closing null is harmless.
        sqlite3_close(db);
        return false;
    }
    // The inserts share one transaction, since otherwise each would be committed to disk by
    // itself, which is far slower.
    bool ok =
        exec(db, LevelSchema::kCreateCategoryTable) && exec(db, LevelSchema::kCreateLevelTable) && exec(db, "begin;");
    for (const SourceCategory& cat : categories) {
        // After the first failure the remaining categories and the commit are skipped, and closing
        // the database rolls the open transaction back.
        ok = ok && writeCategory(db, cat);
    }
    ok = ok && exec(db, "commit;");
    // A close that fails also counts as a failed write, so run does not rename that file into
    // place.
    if (sqlite3_close(db) != SQLITE_OK)
        ok = false;
    return ok;
}

int PackBuilder::run(const std::string& outPath, const std::vector<std::string>& sources)
{
    std::vector<SourceCategory> categories;
    if (!readSources(sources, categories)) {
        std::fprintf(stderr, "leveltool: the sources have errors; no pack written\n");
        return 1;
    }
    // The temporary file sits beside the target, so the rename stays within one directory.
    const std::string temp = outPath + ".part";
    // The rename is tried only after a complete write; if either fails, the partial file is
    // removed and the status is 1.
    if (!writePack(temp, categories) || std::rename(temp.c_str(), outPath.c_str()) != 0) {
        std::remove(temp.c_str());
        std::fprintf(stderr, "leveltool: could not write %s\n", outPath.c_str());
        return 1;
    }
    size_t levels = 0;
    for (const SourceCategory& c : categories)
        levels += c.levels.size();
    std::printf("leveltool: wrote %zu categories, %zu levels to %s\n", categories.size(), levels, outPath.c_str());
    return 0;
}
