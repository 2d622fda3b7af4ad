#include "data/PlayerCopyRepair.h"

#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>

#include <climits>
#include <initializer_list>
#include <map>
#include <set>
#include <string>

#include "data/DralText.h"
#include "data/LevelSchema.h"
#include "data/SqlFile.h"
#include "data/SqliteDB.h"

namespace {

const char* const kTablesSql =
    "select name from sqlite_master where type = 'table' and name in ('dralcat', 'drallevel');";
// Every column the game reads or writes, and every row of both tables: a copy that
// fails these would fail the game later, at load or at the first pass.
const char* const kColumnsSql =
    "select catid, catname, progress from dralcat limit 0;"
    "select level_id, catid, data, seq, passed, answer from drallevel limit 0;";
const char* const kEveryRowSql =
    "select catid, catname, progress from dralcat;"
    "select level_id, catid, data, seq, passed, answer from drallevel;";
const char* const kQuickCheckSql = "pragma quick_check;";

const char* const kAddCategorySql = "insert or ignore into dralcat(catid, catname, progress) values(%d, '%q', %d);";
const char* const kRaiseProgressSql =
    "update dralcat set progress = %d where catid = %d and coalesce(cast(progress as integer), 0) < %d;";
const char* const kAddLevelSql =
    "insert or ignore into drallevel(level_id, catid, data, seq, passed) values(%d, %d, '%q', %d, 0);";
const char* const kLevelPassedSql = "update drallevel set passed = 1 where level_id = %d;";
const char* const kSaveAnswerSql = "update drallevel set answer = '%q' where level_id = %d;";
const char* const kNoHintSql = "insert or ignore into dralnohint(level_id) values(%d);";
const char* const kDaySql = "insert or ignore into draldaily(day, nohint, ontime) values(%d, 0, 0);";
const char* const kRaiseDaySql =
    "update draldaily set nohint = max(coalesce(cast(nohint as integer), 0), %d), ontime = "
    "max(coalesce(cast(ontime as integer), 0), %d) where day = %d;";
const char* const kDayAnswerSql = "update draldaily set answer = '%q' where day = %d and answer is null;";
// A passed level opens the one after it: progress is at least its index (its place in
// the category's seq order, as the game lists it) + 2.
const char* const kProgressOfPassesSql =
    "update dralcat set progress = max(coalesce(cast(progress as integer), 0), (select max(2 + (select count(*) "
    "from drallevel o where o.catid = p.catid and (o.seq < p.seq or (o.seq = p.seq and o.level_id < "
    "p.level_id)))) from drallevel p where p.catid = dralcat.catid and p.passed = 1)) where exists (select 1 "
    "from drallevel p where p.catid = dralcat.catid and p.passed = 1);";

// Reading a damaged table gives up after this many seeks past damaged pages.
const int kMostSeeks = 256;

bool exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

bool isDamage(int rc)
{
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

int countRow(void* context, int, char**, char**)
{
    ++*static_cast<int*>(context);
    return 0;
}

int firstText(void* context, int columns, char** values, char**)
{
    auto* text = static_cast<std::string*>(context);
    if (text->empty() && columns > 0 && values[0])
        *text = values[0];
    return 0;
}

int columnName(void* context, int columns, char** values, char**)
{
    if (columns > 1 && values[1])
        static_cast<std::set<std::string>*>(context)->insert(values[1]);
    return 0;
}

// The columns of a table as a select list: those the copy lacks read as NULL.
std::string selectList(SqlFile& file, const char* table, std::initializer_list<const char*> wanted)
{
    std::set<std::string> present;
    file.run(std::string("pragma table_info(") + table + ");", columnName, &present);
    std::string list;
    for (const char* name : wanted) {
        if (!list.empty())
            list += ", ";
        list += present.count(name) ? name : "NULL";
    }
    return present.count(*wanted.begin()) ? list : "";
}

// Rows in key order, from the key `next` on; each row callback moves `next` past its row.
struct Reading {
    long long next = INT_MIN;
    int rows = 0;
    PlayerCopyRepair::Earned* earned = nullptr;
};

// Reads "select LIST from TABLE where KEY >= n order by KEY" again and again: when a
// damaged page stops it, it seeks ever further past the last row read until a seek
// lands behind the damage, so the rows after a damaged page are read too.
void readPastDamage(SqlFile& file, const std::string& list, const char* table, const char* key,
                    SqlFile::RowCallback row, Reading& reading)
{
    const std::string select = "select " + list + " from " + table + " where " + key + " >= ";
    const std::string order = std::string(" order by ") + key + ";";
    long long step = 1;
    for (int seeks = 0; seeks < kMostSeeks && reading.next <= INT_MAX; ++seeks) {
        const int before = reading.rows;
        std::string sql = select;
        sql += std::to_string(reading.next);
        sql += order;
        const int rc = file.run(sql, row, &reading);
        if (rc == SQLITE_OK || !isDamage(rc))
            return;
        if (reading.rows > before) {
            step = 1;
        } else {
            reading.next += step;
            step *= 2;
        }
    }
}

int categoryRow(void* context, int columns, char** values, char**)
{
    auto* reading = static_cast<Reading*>(context);
    if (columns < 3 || !values[0])
        return 0;
    PlayerCopyRepair::Category category;
    category.catid = dralAtoi(values[0]);
    category.name = values[1] ? values[1] : "";
    category.hasProgress = values[2] != nullptr;
    category.progress = dralAtoi(values[2]);
    reading->earned->categories.push_back(category);
    reading->next = static_cast<long long>(category.catid) + 1;
    ++reading->rows;
    return 0;
}

int levelRow(void* context, int columns, char** values, char**)
{
    auto* reading = static_cast<Reading*>(context);
    if (columns < 6 || !values[0])
        return 0;
    PlayerCopyRepair::Level level;
    level.level_id = dralAtoi(values[0]);
    level.complete = values[1] && values[2] && values[3];
    level.catid = dralAtoi(values[1]);
    level.seq = dralAtoi(values[2]);
    level.data = values[3] ? values[3] : "";
    level.passed = values[4] && dralAtoi(values[4]) == 1;
    level.hasAnswer = values[5] != nullptr;
    level.answer = values[5] ? values[5] : "";
    reading->earned->levels.push_back(level);
    reading->next = static_cast<long long>(level.level_id) + 1;
    ++reading->rows;
    return 0;
}

int noHintRow(void* context, int columns, char** values, char**)
{
    auto* reading = static_cast<Reading*>(context);
    if (columns < 1 || !values[0])
        return 0;
    const int id = dralAtoi(values[0]);
    reading->earned->noHint.push_back(id);
    reading->next = static_cast<long long>(id) + 1;
    ++reading->rows;
    return 0;
}

int dayRow(void* context, int columns, char** values, char**)
{
    auto* reading = static_cast<Reading*>(context);
    if (columns < 4 || !values[0])
        return 0;
    PlayerCopyRepair::Day day;
    day.day = dralAtoi(values[0]);
    day.noHint = values[1] && dralAtoi(values[1]) == 1;
    day.onTime = values[2] && dralAtoi(values[2]) == 1;
    day.hasAnswer = values[3] != nullptr;
    day.answer = values[3] ? values[3] : "";
    reading->earned->days.push_back(day);
    reading->next = static_cast<long long>(day.day) + 1;
    ++reading->rows;
    return 0;
}

bool run(SqlFile& file, const std::string& sql, int* changed = nullptr)
{
    if (!file.ok(sql))
        return false;
    if (changed)
        *changed += file.changes() > 0;
    return true;
}

bool carryCategories(SqlFile& copy, const PlayerCopyRepair::Earned& earned)
{
    for (const PlayerCopyRepair::Category& c : earned.categories) {
        const int progress = c.hasProgress && c.progress > 1 ? c.progress : 1;
        if (!run(copy, SqliteDB::format(kAddCategorySql, c.catid, c.name.c_str(), progress)))
            return false;
        if (c.hasProgress && !run(copy, SqliteDB::format(kRaiseProgressSql, progress, c.catid, progress)))
            return false;
    }
    return true;
}

int progressRow(void* context, int columns, char** values, char**)
{
    if (columns >= 2 && values[0])
        (*static_cast<std::map<int, int>*>(context))[dralAtoi(values[0])] = dralAtoi(values[1]);
    return 0;
}

std::map<int, int> progressByCategory(SqlFile& copy)
{
    std::map<int, int> progress;
    copy.run("select catid, progress from dralcat;", progressRow, &progress);
    return progress;
}

bool carryLevels(SqlFile& copy, const PlayerCopyRepair::Earned& earned, PlayerCopyRepair::Carried& carried)
{
    for (const PlayerCopyRepair::Level& l : earned.levels) {
        if (l.complete &&
            !run(copy, SqliteDB::format(kAddLevelSql, l.level_id, l.catid, l.data.c_str(), l.seq), &carried.levels))
            return false;
        if (l.passed && !run(copy, SqliteDB::format(kLevelPassedSql, l.level_id), &carried.passed))
            return false;
        if (l.hasAnswer && !run(copy, SqliteDB::format(kSaveAnswerSql, l.answer.c_str(), l.level_id), &carried.answers))
            return false;
    }
    return true;
}

bool carryNoHint(SqlFile& copy, const PlayerCopyRepair::Earned& earned, PlayerCopyRepair::Carried& carried)
{
    if (earned.noHint.empty())
        return true;
    if (!run(copy, LevelSchema::kCreateNoHintTable))
        return false;
    for (int id : earned.noHint) {
        if (!run(copy, SqliteDB::format(kNoHintSql, id), &carried.noHint))
            return false;
    }
    return true;
}

bool carryDays(SqlFile& copy, const PlayerCopyRepair::Earned& earned, PlayerCopyRepair::Carried& carried)
{
    if (earned.days.empty())
        return true;
    if (!run(copy, LevelSchema::kCreateDailyTable))
        return false;
    for (const PlayerCopyRepair::Day& d : earned.days) {
        if (!run(copy, SqliteDB::format(kDaySql, d.day), &carried.days) ||
            !run(copy, SqliteDB::format(kRaiseDaySql, d.noHint ? 1 : 0, d.onTime ? 1 : 0, d.day)) ||
            (d.hasAnswer && !run(copy, SqliteDB::format(kDayAnswerSql, d.answer.c_str(), d.day))))
            return false;
    }
    return true;
}

}  // namespace

int PlayerCopyRepair::Earned::passedCount() const
{
    int n = 0;
    for (const Level& l : levels)
        n += l.passed;
    return n;
}

int PlayerCopyRepair::Earned::answerCount() const
{
    int n = 0;
    for (const Level& l : levels)
        n += l.hasAnswer;
    return n;
}

PlayerCopyRepair::Condition PlayerCopyRepair::examine(const std::string& path, std::string* why)
{
    std::string reason;
    Condition condition = Condition::Sound;
    if (!exists(path)) {
        reason = "is not there";
        condition = Condition::Unavailable;
    } else {
        SqlFile file(path, SqlFile::Mode::ReadOnly);
        int tables = 0;
        std::string check;
        int rc = file.isOpen() ? file.run(kTablesSql, countRow, &tables) : file.result();
        if (rc != SQLITE_OK) {
            reason = "is not usable: " + file.error();
        } else if (tables < 2) {
            reason = "lacks the level tables";
        } else if ((rc = file.run(kColumnsSql)) != SQLITE_OK) {
            reason = "lacks a column the game writes: " + file.error();
            // SQLite calls a missing column a plain error; anything else (a lock held by
            // another copy of the game) is for a later start.
            condition = rc == SQLITE_ERROR ? Condition::Broken : Condition::Unavailable;
        } else if ((rc = file.run(kEveryRowSql)) != SQLITE_OK ||
                   (rc = file.run(kQuickCheckSql, firstText, &check)) != SQLITE_OK) {
            reason = "is damaged: " + file.error();
        } else if (check != "ok") {
            reason = "is damaged: " + check;
            condition = Condition::Broken;
        }
        if (!reason.empty() && condition == Condition::Sound)
            condition = rc == SQLITE_OK || isDamage(rc) ? Condition::Broken : Condition::Unavailable;
    }
    if (why)
        *why = reason;
    return condition;
}

std::string PlayerCopyRepair::setAside(const std::string& path)
{
    std::string aside;
    for (int n = 1; n < 1000 && aside.empty(); ++n) {
        const std::string candidate = path + ".broken-" + std::to_string(n);
        if (!exists(candidate))
            aside = candidate;
    }
    if (aside.empty() || ::rename(path.c_str(), aside.c_str()) != 0)
        return "";
    return aside;
}

PlayerCopyRepair::Earned PlayerCopyRepair::readEarned(const std::string& path)
{
    Earned earned;
    SqlFile file(path, SqlFile::Mode::ReadOnly);
    if (!file.isOpen())
        return earned;
    // Each table on its own: a copy that lost one table may still hold the other.
    const std::string categories = selectList(file, "dralcat", {"catid", "catname", "progress"});
    if (!categories.empty()) {
        Reading reading;
        reading.earned = &earned;
        readPastDamage(file, categories, "dralcat", "catid", categoryRow, reading);
    }
    const std::string levels = selectList(file, "drallevel", {"level_id", "catid", "seq", "data", "passed", "answer"});
    if (!levels.empty()) {
        Reading reading;
        reading.earned = &earned;
        readPastDamage(file, levels, "drallevel", "level_id", levelRow, reading);
    }
    const std::string noHint = selectList(file, "dralnohint", {"level_id"});
    if (!noHint.empty()) {
        Reading reading;
        reading.earned = &earned;
        readPastDamage(file, noHint, "dralnohint", "level_id", noHintRow, reading);
    }
    const std::string days = selectList(file, "draldaily", {"day", "nohint", "ontime", "answer"});
    if (!days.empty()) {
        Reading reading;
        reading.earned = &earned;
        readPastDamage(file, days, "draldaily", "day", dayRow, reading);
    }
    return earned;
}

bool PlayerCopyRepair::carryOver(SqlFile& copy, const Earned& earned, Carried* carried)
{
    Carried counts;
    if (carried)
        *carried = counts;
    if (earned.categories.empty() && earned.levels.empty() && earned.noHint.empty() && earned.days.empty())
        return true;
    if (!copy.begin())
        return false;
    const std::map<int, int> before = progressByCategory(copy);
    if (!carryCategories(copy, earned) || !carryLevels(copy, earned, counts) || !carryNoHint(copy, earned, counts) ||
        !carryDays(copy, earned, counts) || !run(copy, kProgressOfPassesSql)) {
        copy.rollback();
        return false;
    }
    for (const auto& category : progressByCategory(copy)) {
        const auto old = before.find(category.first);
        counts.categories += old == before.end() || old->second < category.second;
    }
    if (!copy.commit())
        return false;
    if (carried)
        *carried = counts;
    return true;
}
