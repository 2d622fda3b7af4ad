#pragma once
// The puzzles of the day the player passed, kept in the player's copy of the level
// database (table draldaily, LevelSchema.h), and the streak they make. A pass is stored
// in one transaction, the day's row made when missing and its marks only ever raised:
// passed, passed without a hint, passed on its own day. A pass the file refuses stays
// in memory (the calendar shows it) and is written again with the next pass and at
// quit. Nothing is ever unmarked, whatever the clock says later.
//
// The streak is the number of consecutive days each passed on its own day, up to the
// last such day, while that day is yesterday or later: it stands all through a day
// until that day's puzzle is passed, and a clock moved back leaves it as it was. A day
// passed later from the calendar fills the calendar but is no day of a streak.
#include <map>
#include <string>
#include <vector>

#include "daily/DailyDate.h"

class DailyRecord {
public:
    static DailyRecord* sharedRecord();

    struct Mark {
        bool passed = false;
        bool noHint = false;  // passed at least once without a hint
        bool onTime = false;  // passed on its own day
    };
    // What the player has of that day (read from the copy at first use).
    Mark markOf(const DailyDate& day);
    // Records a pass of the day's puzzle; false when the file did not take it (it is
    // kept and written again later; the marks in memory are raised either way).
    bool recordPass(const DailyDate& day, bool withoutHint, bool onTime, const std::vector<int>& answer);
    int streak(const DailyDate& today);

    bool hasUnsaved() const { return !m_unsaved.empty(); }
    // Tries the kept passes again; true when none is left.
    bool saveUnsaved();
    // Read again from the copy at next use (after the copy changed underneath).
    void forget();
    bool isLoaded() const { return m_loaded; }

private:
    struct Unsaved {
        int day;
        bool noHint;
        bool onTime;
        std::vector<int> answer;
    };
    void load();
    bool storeUnsaved();
    static int dayRow(void* context, int columns, char** values, char** names);
    // The last day passed on its day, and the run of such days that ends with it.
    void lastRun(int& lastKey, int& run) const;

    bool m_loaded = false;
    std::map<int, Mark> m_marks;     // by day key
    std::vector<Unsaved> m_unsaved;  // in pass order, one entry a day
};
