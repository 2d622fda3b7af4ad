/*
 * Holds the passes as marks by day in memory, backed by the draldaily table, with a queue of
 * passes the file has not taken yet. Queries load the table on first use; a pass raises the mark
 * in memory, joins the queue, and then the whole queue is written. The queue is emptied only after
 * its transaction succeeds, so a refused pass goes along with the next attempt. The streak is
 * worked out from the marks in memory.
 */
#include "daily/DailyRecord.h"

#include <algorithm>

#include "data/DralLevel.h"
#include "data/DralText.h"
#include "data/LevelSchema.h"
#include "data/SqliteDB.h"
#include "engine/platform/Log.h"
#include "common/GameSingletons.h"

namespace {

DailyRecord* s_shared = nullptr;

const char* const kDaysSql = "select day, nohint, ontime from draldaily;";
const char* const kAddDaySql = "insert or ignore into draldaily(day, nohint, ontime) values(%d, 0, 0);";
// max() keeps a mark already set: a stored 1 and a new 0 stay 1. Null counts as 0.
const char* const kRaiseDaySql =
    "update draldaily set nohint = max(coalesce(cast(nohint as integer), 0), %d), ontime = "
    "max(coalesce(cast(ontime as integer), 0), %d) where day = %d;";
// Unlike the marks, the answer is replaced by that of the newer pass.
const char* const kAnswerSql = "update draldaily set answer = '%q' where day = %d;";

void resetShared()
{
    GameSingletons::drop(s_shared);
}

// With a run of 3 ending on the 9th, the streak is 3 on the 9th and the 10th, and 0 from the 11th.
int streakFrom(int lastKey, int run, const DailyDate& today)
{
    DailyDate last;
    if (run <= 0 || !DailyDate::fromKey(lastKey, last))
        return 0;
    return today.plusDays(-1) <= last ? run : 0;
}

}  // namespace

DailyRecord* DailyRecord::sharedRecord()
{
    return GameSingletons::shared(
        s_shared, [] { return new DailyRecord(); }, &resetShared);
}

void DailyRecord::load()
{
    if (m_loaded)
        return;
    // Set before reading, so a failed read is not tried again at every query, only after forget().
    m_loaded = true;
    SqliteDB* db = SqliteDB::sharedDB();
    // A copy from before the table existed gets it now; one that cannot take it
    // (read-only) just has no days yet.
    db->execute(LevelSchema::kCreateDailyTable);
    std::map<int, Mark> stored;
    if (db->getRecords(kDaysSql, dayRow, &stored) != 0)
        engine::log("daily puzzle: the days passed could not be read: %s", db->errorText().c_str());
    // What is kept in memory but not yet in the file counts too.
    for (const auto& [day, mark] : m_marks) {
        Mark& m = stored[day];
        m.passed = m.passed || mark.passed;
        m.noHint = m.noHint || mark.noHint;
        m.onTime = m.onTime || mark.onTime;
    }
    m_marks.swap(stored);
}

int DailyRecord::dayRow(void* context, int columns, char** values, char**)
{
    DailyDate day;
    if (columns < 3 || !values[0] || !DailyDate::fromKey(dralAtoi(values[0]), day))
        return 0;  // a row of no real day is no day the calendar shows
    Mark& mark = (*static_cast<std::map<int, Mark>*>(context))[day.key()];
    // The row itself means passed; the other marks count only when they hold exactly 1.
    mark.passed = true;
    mark.noHint = values[1] && dralAtoi(values[1]) == 1;
    mark.onTime = values[2] && dralAtoi(values[2]) == 1;
    return 0;
}

void DailyRecord::forget()
{
    m_loaded = false;
    std::map<int, Mark> kept;
    // Days still waiting to be written keep their marks, since the file cannot give them back;
    // load() merges them with the rows it reads.
    for (const Unsaved& u : m_unsaved)
        kept[u.day] = m_marks[u.day];
    m_marks.swap(kept);
}

DailyRecord::Mark DailyRecord::markOf(const DailyDate& day)
{
    load();
    const auto it = m_marks.find(day.key());
    return it == m_marks.end() ? Mark() : it->second;
}

bool DailyRecord::recordPass(const DailyDate& day, bool withoutHint, bool onTime, const std::vector<int>& answer)
{
    load();
    Mark& mark = m_marks[day.key()];
    mark.passed = true;
    mark.noHint = mark.noHint || withoutHint;
    mark.onTime = mark.onTime || onTime;
    // The queue holds one entry a day: a newer pass takes over the older one's marks, brings its
    // own answer and moves to the end.
    auto same = std::find_if(m_unsaved.begin(), m_unsaved.end(), [&](const Unsaved& u) { return u.day == day.key(); });
    Unsaved pass{day.key(), withoutHint, onTime, answer};
    if (same != m_unsaved.end()) {
        pass.noHint = pass.noHint || same->noHint;  // an earlier pass not yet stored keeps its marks
        pass.onTime = pass.onTime || same->onTime;
        m_unsaved.erase(same);
    }
    m_unsaved.push_back(pass);
    const bool saved = storeUnsaved();
    if (!saved)
        engine::log("daily puzzle: the pass of %s not saved: %d pass(es) kept, written again later", day.text().c_str(),
                    int(m_unsaved.size()));
    return saved;
}

bool DailyRecord::saveUnsaved()
{
    return m_unsaved.empty() || storeUnsaved();
}

// Every kept pass in one transaction, as a level's pass is stored.
bool DailyRecord::storeUnsaved()
{
    SqliteDB* db = SqliteDB::sharedDB();
    // The table may be missing still: a copy that was read-only when it was read.
    db->execute(LevelSchema::kCreateDailyTable);
    const bool stored = db->inTransaction([this, db] {
        for (const Unsaved& u : m_unsaved) {
            db->execute(SqliteDB::format(kAddDaySql, u.day));
            // Each statement runs only if the one before succeeded, so the check at the end of the
            // round sees any failure and gives up the whole batch.
            if (db->lastResult() == 0)
                db->execute(SqliteDB::format(kRaiseDaySql, u.noHint ? 1 : 0, u.onTime ? 1 : 0, u.day));
            if (db->lastResult() == 0 && !u.answer.empty())
                db->execute(SqliteDB::format(kAnswerSql, DralLevel::answerJson(u.answer).c_str(), u.day));
            if (db->lastResult() != 0)
                return false;
        }
        return true;
    });
    if (stored)
        m_unsaved.clear();
    return stored;
}

void DailyRecord::lastRun(int& lastKey, int& run) const
{
    lastKey = 0;
    run = 0;
    // The keys are YYYYMMDD numbers, so walking the map backwards meets the latest day first; days
    // passed late are skipped.
    for (auto it = m_marks.rbegin(); it != m_marks.rend(); ++it) {
        if (it->second.onTime) {
            lastKey = it->first;
            break;
        }
    }
    DailyDate day;
    if (!DailyDate::fromKey(lastKey, day))
        return;
    // Steps back a calendar day at a time until a day is missing or was passed late. On-time
    // passes on the 1st, 2nd, 4th and 5th give a run of 2 ending on the 5th.
    for (;;) {
        const auto it = m_marks.find(day.key());
        if (it == m_marks.end() || !it->second.onTime)
            return;
        ++run;
        day = day.plusDays(-1);
    }
}

int DailyRecord::streak(const DailyDate& today)
{
    load();
    int lastKey = 0, run = 0;
    lastRun(lastKey, run);
    return streakFrom(lastKey, run, today);
}
