#include "data/LevelPackUpdate.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "data/DralText.h"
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
const char* const kAddLevelsSql =
    "insert into main.drallevel(level_id,catid,data,seq) select level_id,catid,data,seq from pack.drallevel "
    "where level_id not in (select level_id from main.drallevel);";

int readCount(void* context, int columns, char** values, char**)
{
    if (columns > 0 && values[0])
        *static_cast<int*>(context) = dralAtoi(values[0]);
    return 0;
}

bool addRows(SqliteDB& db, const LevelPackUpdate::Added& missing)
{
    if (!db.beginTransaction())
        return false;
    if (missing.categories > 0)
        db.execute(kAddCategoriesSql);
    if (db.lastResult() == SQLITE_OK && missing.levels > 0)
        db.execute(kAddLevelsSql);
    if (db.lastResult() != SQLITE_OK) {
        db.rollbackTransaction();
        return false;
    }
    return db.commitTransaction();
}

}  // namespace

bool LevelPackUpdate::addMissing(SqliteDB& db, const std::string& packagedPath, Added* added)
{
    if (added)
        *added = Added();
    // Attaching a missing file would create an empty one.
    struct stat info;
    if (packagedPath.empty() || ::stat(packagedPath.c_str(), &info) != 0)
        return false;
    db.execute(SqliteDB::format(kAttachSql, packagedPath.c_str()));
    if (db.lastResult() != SQLITE_OK)
        return false;
    Added missing;
    const bool counted = db.getRecords(kMissingCategoriesSql, readCount, &missing.categories) == SQLITE_OK &&
                         db.getRecords(kMissingLevelsSql, readCount, &missing.levels) == SQLITE_OK;
    const bool ok = counted && (missing.categories + missing.levels == 0 || addRows(db, missing));
    db.execute(kDetachSql);
    if (ok && added)
        *added = missing;
    return ok;
}
