#include "data/PlayerCopyRepair.h"

#include <json/value.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <set>
#include <string>

#include "data/DatabaseNote.h"
#include "data/DralJson.h"
#include "data/DralLevel.h"
#include "data/DralLevelText.h"
#include "data/DralText.h"
#include "data/LevelSchema.h"
#include "data/SqlFile.h"
#include "data/SqliteDB.h"
#include "data/TablePageKeys.h"
#include "rules/EulerSolver.h"
#include "rules/LevelFigure.h"
#include "data/LevelJsonLimits.h"

namespace {

// Yields one row for each of the two tables present, so a usable database gives a count of 2.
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
// SQLite answers with the single row "ok" when it finds nothing wrong, and otherwise with rows
// describing the problems.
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

bool exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Extended result codes keep the primary code in their low byte: 779, a corrupt index, masks to
// 11, which is SQLITE_CORRUPT.
bool isDamage(int rc)
{
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

int countRow(void* context, int, char**, char**)
{
    ++*static_cast<int*>(context);
    return 0;
}

// Keeps the first non-empty value, since a damaged file can produce many rows and one is enough
// for the message.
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

// The columns of a table the repair reads, the key first; those the copy lacks are read
// as NULL and marked absent. No table, or no key column: nothing to read.
struct Columns {
    std::vector<std::string> select;  // a column name, or NULL
    std::vector<bool> present;
    bool readable() const { return !present.empty() && present[0]; }
};

Columns columnsOf(SqlFile& file, const char* table, std::initializer_list<const char*> wanted)
{
    std::set<std::string> present;
    file.run(std::string("pragma table_info(") + table + ");", columnName, &present);
    Columns columns;
    for (const char* name : wanted) {
        columns.present.push_back(present.count(name) > 0);
        columns.select.emplace_back(present.count(name) ? name : "NULL");
    }
    return columns;
}

// One row as read: each column's text, NULL, or not read (on a damaged page).
enum class Cell { Unread, Null, Value };
struct TableRow {
    long long rowid = 0;
    std::vector<Cell> cells;
    std::vector<std::string> values;
    bool has(size_t column) const { return cells[column] == Cell::Value; }
    bool read(size_t column) const { return cells[column] != Cell::Unread; }
    const char* text(size_t column) const { return has(column) ? values[column].c_str() : nullptr; }
};

struct TableScan {
    size_t columns = 0;
    std::vector<TableRow>* rows = nullptr;
    int got = 0;
};

// A row of "select rowid, COLUMNS ...".
int scanRow(void* context, int columns, char** values, char**)
{
    auto* scan = static_cast<TableScan*>(context);
    if (columns != int(scan->columns) + 1 || !values[0])
        return 0;
    TableRow row;
    row.rowid = std::strtoll(values[0], nullptr, 10);
    for (int i = 1; i < columns; ++i) {
        row.cells.push_back(values[i] ? Cell::Value : Cell::Null);
        row.values.emplace_back(values[i] ? values[i] : "");
    }
    scan->rows->push_back(std::move(row));
    ++scan->got;
    return 0;
}

struct CellRead {
    bool got = false;
    bool null = false;
    std::string text;
};

int cellRow(void* context, int columns, char** values, char**)
{
    auto* cell = static_cast<CellRead*>(context);
    if (columns > 0 && !cell->got) {
        cell->got = true;
        cell->null = values[0] == nullptr;
        cell->text = values[0] ? values[0] : "";
    }
    return 0;
}

// A row whose whole reading fails (a damaged overflow page of one of its values) may
// still give the others, each read by the row's key on its own.
void readByColumns(SqlFile& file, const std::string& table, const Columns& columns, long long rowid,
                   std::vector<TableRow>& rows)
{
    const std::string where = " from " + table + " where rowid = " + std::to_string(rowid) + ";";
    int found = 0;
    if (file.run("select rowid" + where, countRow, &found) != SQLITE_OK || found == 0)
        return;
    TableRow row;
    row.rowid = rowid;
    bool any = false;
    for (const std::string& column : columns.select) {
        CellRead cell;
        std::string sql = "select ";
        sql += column;
        sql += where;
        const bool read = file.run(sql, cellRow, &cell) == SQLITE_OK && cell.got;
        row.cells.push_back(!read ? Cell::Unread : cell.null ? Cell::Null : Cell::Value);
        row.values.push_back(cell.text);
        any = any || read;
    }
    if (any)
        rows.push_back(std::move(row));
}

// Every row of a table that SQLite can still read by its key, in key order. The table
// is scanned by rowid (the key of the game's tables); where a damaged page stops the
// scan, it starts again at the next key the file's pages show past the last row read,
// so every readable stretch of the table is reached, however far apart its keys lie.
std::vector<TableRow> readTable(SqlFile& file, const std::string& table, const Columns& columns,
                                const std::vector<long long>& keys)
{
    std::vector<TableRow> rows;
    std::string head = "select rowid";
    for (const std::string& column : columns.select)
        head += ", " + column;
    head += " from " + table;
    bool bounded = false;
    long long from = 0;
    // Each round moves past at least one key of the pages, so this bound is never met.
    for (size_t round = 0; round <= keys.size() + 1; ++round) {
        TableScan scan;
        scan.columns = columns.select.size();
        scan.rows = &rows;
        std::string sql = head;
        if (bounded)
            sql += " where rowid >= " + std::to_string(from);
        sql += " order by rowid;";
        const int rc = file.run(sql, scanRow, &scan);
        if (rc == SQLITE_OK || !isDamage(rc))
            break;
        auto next = keys.begin();
        if (scan.got > 0) {
            next = std::upper_bound(keys.begin(), keys.end(), rows.back().rowid);
        } else if (bounded) {
            readByColumns(file, table, columns, from, rows);
            next = std::upper_bound(keys.begin(), keys.end(), from);
        }
        if (next == keys.end())
            break;
        from = *next;
        bounded = true;
    }
    return rows;
}

bool inIntRange(long long value)
{
    return value >= INT_MIN && value <= INT_MAX;
}

// Adds at most one to changed per statement, and nothing when an insert was ignored or an update
// matched no row, so the counts tell what really took effect.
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
        // A category added to the copy starts with progress 1 at least, also when the old value
        // was absent, zero or negative.
        const int progress = c.hasProgress && c.progress > 1 ? c.progress : 1;
        if (!run(copy, SqliteDB::format(kAddCategorySql, c.catid, c.name.c_str(), progress)))
            return false;
        // Needed for categories the fresh copy already had, where the insert above was ignored.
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

std::string storedData(SqlFile& copy, int levelId)
{
    std::string data;
    copy.run("select data from drallevel where level_id = " + std::to_string(levelId) + ";", firstText, &data);
    return data;
}

// A pass the broken copy no longer shows by its flag (the column lost, or its value on
// a damaged page) still shows by its answer, which the game stores only with a pass:
// one that is a whole stroke of the figure it was traced on counts. That is the figure
// the broken copy holds (the player may have changed it in design mode); only where
// that does not read, the one in the fresh copy.
bool passedByAnswer(SqlFile& copy, const PlayerCopyRepair::Level& l)
{
    if (l.passedRead || l.passed || !l.hasAnswer)
        return false;
    return PlayerCopyRepair::answerPasses(l.hasData ? l.data : storedData(copy, l.level_id), l.answer);
}

int levelIdRow(void* context, int columns, char** values, char**)
{
    if (columns > 0 && values[0])
        static_cast<std::set<int>*>(context)->insert(dralAtoi(values[0]));
    return 0;
}

bool carryLevels(SqlFile& copy, const PlayerCopyRepair::Earned& earned, PlayerCopyRepair::Carried& carried)
{
    // Only the rows the fresh copy lacks are written: a statement for each of a large
    // pack's levels, every figure's text in it, would be most of the repair's time.
    std::set<int> inCopy;
    if (copy.run("select level_id from drallevel;", levelIdRow, &inCopy) != SQLITE_OK)
        return false;
    for (const PlayerCopyRepair::Level& l : earned.levels) {
        if (l.complete && !inCopy.count(l.level_id) &&
            !run(copy, SqliteDB::format(kAddLevelSql, l.level_id, l.catid, l.data.c_str(), l.seq), &carried.levels))
            return false;
        const bool byAnswer = passedByAnswer(copy, l);
        const int passedBefore = carried.passed;
        if ((l.passed || byAnswer) && !run(copy, SqliteDB::format(kLevelPassedSql, l.level_id), &carried.passed))
            return false;
        carried.passedByAnswer += byAnswer && carried.passed > passedBefore;
        if (l.hasAnswer && !run(copy, SqliteDB::format(kSaveAnswerSql, l.answer.c_str(), l.level_id), &carried.answers))
            return false;
    }
    return true;
}

bool carryNoHint(SqlFile& copy, const PlayerCopyRepair::Earned& earned, PlayerCopyRepair::Carried& carried)
{
    // With nothing to carry, the table is not created in the copy.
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
        // When the file did not open, its result code stands in for that of a query, so the tests
        // below handle both cases alike.
        int rc = file.isOpen() ? file.run(kTablesSql, countRow, &tables) : file.result();
        if (rc != SQLITE_OK) {
            reason = "is not usable: " + file.error();
        } else if (tables < 2) {
            // The query itself succeeded here, so rc is SQLITE_OK; together with the reason text
            // that leads to Broken at the end.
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
        // Settles the cases that set a reason but no condition. Missing tables and damage codes
        // give Broken; another error, such as SQLITE_BUSY, gives Unavailable, so a file that is
        // merely locked is not replaced.
        if (!reason.empty() && condition == Condition::Sound)
            condition = rc == SQLITE_OK || isDamage(rc) ? Condition::Broken : Condition::Unavailable;
    }
    if (why)
        *why = reason;
    return condition;
}

PlayerCopyRepair::Earned PlayerCopyRepair::readEarned(const std::string& path)
{
    Earned earned;
    SqlFile file(path, SqlFile::Mode::ReadOnly);
    if (!file.isOpen())
        return earned;
    const std::vector<long long> keys = TablePageKeys::read(path);
    // Each table on its own: a copy that lost one table may still hold the other.
    const Columns categories = columnsOf(file, "dralcat", {"catid", "catname", "progress"});
    if (categories.readable()) {
        for (const TableRow& row : readTable(file, "dralcat", categories, keys)) {
            if (!row.has(0) || !inIntRange(std::strtoll(row.text(0), nullptr, 10)))
                continue;
            Category category;
            category.catid = dralAtoi(row.text(0));
            category.name = row.has(1) ? row.values[1] : "";
            category.hasProgress = row.has(2);
            category.progress = dralAtoi(row.text(2));
            earned.categories.push_back(category);
        }
    }
    const Columns levels = columnsOf(file, "drallevel", {"level_id", "catid", "seq", "data", "passed", "answer"});
    if (levels.readable()) {
        for (const TableRow& row : readTable(file, "drallevel", levels, keys)) {
            if (!row.has(0) || !inIntRange(std::strtoll(row.text(0), nullptr, 10)))
                continue;
            Level level;
            level.level_id = dralAtoi(row.text(0));
            level.complete = row.has(1) && row.has(2) && row.has(3);
            level.catid = dralAtoi(row.text(1));
            level.seq = dralAtoi(row.text(2));
            level.hasData = row.has(3);
            level.data = row.values[3];
            level.passedRead = levels.present[4] && row.read(4);
            level.passed = row.has(4) && dralAtoi(row.text(4)) == 1;
            level.hasAnswer = row.has(5);
            level.answer = row.values[5];
            earned.levels.push_back(level);
        }
    }
    const Columns noHint = columnsOf(file, "dralnohint", {"level_id"});
    if (noHint.readable()) {
        for (const TableRow& row : readTable(file, "dralnohint", noHint, keys)) {
            if (row.has(0) && inIntRange(std::strtoll(row.text(0), nullptr, 10)))
                earned.noHint.push_back(dralAtoi(row.text(0)));
        }
    }
    const Columns days = columnsOf(file, "draldaily", {"day", "nohint", "ontime", "answer"});
    if (days.readable()) {
        for (const TableRow& row : readTable(file, "draldaily", days, keys)) {
            if (!row.has(0) || !inIntRange(std::strtoll(row.text(0), nullptr, 10)))
                continue;
            Day day;
            day.day = dralAtoi(row.text(0));
            day.noHint = row.has(1) && dralAtoi(row.text(1)) == 1;
            day.onTime = row.has(2) && dralAtoi(row.text(2)) == 1;
            day.hasAnswer = row.has(3);
            day.answer = row.values[3];
            earned.days.push_back(day);
        }
    }
    return earned;
}

bool PlayerCopyRepair::answerPasses(const std::string& levelText, const std::string& answerText)
{
    DralLevel level;
    bool figureRead = false;
    DralLevelText::Figure quick;
    Json::Value root;
    if (DralLevelText::read(levelText.data(), levelText.data() + levelText.size(), quick)) {
        level.updateLevelData(quick);
        figureRead = true;
    } else if (DralJson::parse(levelText, root) && LevelJsonLimits::accepts(root) && root.isObject()) {
        // Dots or lines that are there but no list: the game refuses that figure.
        const Json::Value* dots = DralJson::member(root, "dotmap");
        const Json::Value* lines = DralJson::member(root, "linemap");
        figureRead = (!dots || dots->isNull() || dots->isArray()) && (!lines || lines->isNull() || lines->isArray());
        if (figureRead)
            level.updateLevelData(root);
    }
    Json::Value answer;
    bool answerRead = figureRead && DralJson::parse(answerText, answer) && answer.isArray();
    if (answerRead) {
        level.updateLevelAnswer(answer);
        answerRead = level.answer.size() == answer.size();  // every element a dot
    }
    const bool passes = answerRead && EulerSolver::isSolution(level.figure(), level.answer);
    level.deleteFigure();
    return passes;
}

void PlayerCopyRepair::testKillPoint(const char* step)
{
    const char* at = std::getenv("ONESTROKE_TEST_KILL_IN_REPAIR");
    if (at && std::strcmp(at, step) == 0) {
        databaseNote("test hook: killed at the repair's step '%s'\n", step);
        std::raise(SIGKILL);
    }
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
    testKillPoint("carry");  // every row written, the transaction still open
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
