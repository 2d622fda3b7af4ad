/*
 * Loads a database's levels as figures in two passes: the category rows first, then each
 * category's levels into its own entry. One success flag runs through opening, listing and
 * reading, and a failure it records skips the steps after it. The connection is read-only and is
 * closed whether or not the read succeeded.
 */
#include "PackFigures.h"

#include <sqlite3.h>

#include "PackVerifier.h"

namespace {

bool readLevels(sqlite3* db, PackCategoryFigures& cat)
{
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "select level_id, data from drallevel where catid = ? order by seq asc;", -1, &q,
                           nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_int(q, 1, cat.catid);
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        const unsigned char* json = sqlite3_column_text(q, 1);
        LevelFigure f;
        std::string why;
        if (json && PackVerifier::figureFromJson(reinterpret_cast<const char*>(json), f, why)) {
            // Set after the parse, so the row's id stands whatever the JSON gave.
            f.levelId = sqlite3_column_int(q, 0);
            cat.levels.push_back(f);
        }
    }
    sqlite3_finalize(q);
    return rc == SQLITE_DONE;
}

}  // namespace

bool PackFigures::read(const std::string& path, std::vector<PackCategoryFigures>& out, std::string& why)
{
    out.clear();
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* q = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "select catid, catname from dralcat;", -1, &q, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(q) == SQLITE_ROW) {
        PackCategoryFigures cat;
        cat.catid = sqlite3_column_int(q, 0);
        const unsigned char* name = sqlite3_column_text(q, 1);
        cat.name = name ? reinterpret_cast<const char*>(name) : "";
        out.push_back(cat);
    }
    sqlite3_finalize(q);
    for (PackCategoryFigures& cat : out)
        ok = ok && readLevels(db, cat);
    // The message belongs to the connection, so it is copied out before the close.
    if (!ok)
        why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return ok;
}
