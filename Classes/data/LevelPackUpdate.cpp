/*
 * Compares a packaged level database with the player's open copy and inserts the rows the copy
 * lacks. The pack is attached to the copy's own connection under the name pack, so one SQL
 * statement can read from one and write to the other. Two counts are taken first; they decide
 * whether a transaction is opened at all and become the result handed to the caller. Attach comes
 * before the transaction and detach after it, on success and on failure alike.
 */
#include "data/LevelPackUpdate.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "data/DralText.h"
#include "data/SqlFile.h"
#include "data/SqliteDB.h"

namespace {

const char* const kAttachSql = "attach database '%q' as pack;";
const char* const kDetachSql = "detach database pack;";
const char* const kMissingCategoriesSql =
    "select count(*) from pack.dralcat where catid not in (select catid from main.dralcat);";
const char* const kMissingLevelsSql =
    "select count(*) from pack.drallevel where level_id not in (select level_id from main.drallevel);";
const char* const kAddCategoriesSql =
    "insert into main.dralcat(catid,catname,progress) select catid,catname,progress from pack.dralcat "
    "where catid not in (select catid from main.dralcat);";
// The answer column is not named, so it stays NULL in an added row.
const char* const kAddLevelsSql =
    "insert into main.drallevel(level_id,catid,data,seq,passed) select level_id,catid,data,seq,0 from "
    "pack.drallevel where level_id not in (select level_id from main.drallevel);";

int readCount(void* context, int columns, char** values, char**)
{
    if (columns > 0 && values[0])
        *static_cast<int*>(context) = dralAtoi(values[0]);
    return 0;
}

bool addRows(SqlFile& copy, const LevelPackUpdate::Added& missing)
{
    if (!copy.begin())
        return false;
    // A kind with nothing missing is skipped, and a failed category insert keeps the level insert
    // from running.
    const bool ok =
        (missing.categories == 0 || copy.ok(kAddCategoriesSql)) && (missing.levels == 0 || copy.ok(kAddLevelsSql));
    if (!ok) {
        copy.rollback();
        return false;
    }
    return copy.commit();
}

}  // namespace

bool LevelPackUpdate::addMissing(SqlFile& copy, const std::string& packagedPath, Added* added)
{
    if (added)
        *added = Added();
    // Attaching a missing file would create an empty one.
    struct stat info;
    if (packagedPath.empty() || ::stat(packagedPath.c_str(), &info) != 0)
        return false;
    // Read-only: the game never writes the pack, and a pack on a read-only medium or
    // with a stale journal beside it is still read as it is.
    const std::string uri = SqlFile::uri(packagedPath) + "?mode=ro";
    if (!copy.ok(SqliteDB::format(kAttachSql, uri.c_str())))
        return false;
    Added missing;
    const bool counted = copy.run(kMissingCategoriesSql, readCount, &missing.categories) == SQLITE_OK &&
                         copy.run(kMissingLevelsSql, readCount, &missing.levels) == SQLITE_OK;
    // With both counts zero the result is a success without a transaction; a failed count prevents
    // writing.
    const bool ok = counted && (missing.categories + missing.levels == 0 || addRows(copy, missing));
    copy.run(kDetachSql);  // a failure's message stays the one to report
    if (ok && added)
        *added = missing;
    return ok;
}
