#pragma once
// A pass of the puzzle of the day written as one line of text for hosts that keep notes
// beside a data folder copied out later (engine::DataSync; the browser keeps them in its
// synchronous storage): "daily YYYYMMDD NOHINT ONTIME DOT,DOT,...", NOHINT and ONTIME 0
// or 1. Replaying a note records the pass again through DailyRecord, which only ever
// raises a day's marks, so a note replayed twice, or one whose pass reached the file,
// changes nothing more.
#include <string>
#include <vector>

#include "daily/DailyDate.h"
#include "engine/platform/DataSync.h"

class DailyNote {
public:
    static std::string text(const DailyDate& day, bool withoutHint, bool onTime, const std::vector<int>& answer);
    // Hands the note of this pass to the host, before the pass is written; `kept` is
    // called once the host holds it safe (engine::DataSync::note), perhaps later.
    static void keep(const DailyDate& day, bool withoutHint, bool onTime, const std::vector<int>& answer,
                     engine::DataSync::NoteKept kept = nullptr);
    static bool isDailyNote(const std::string& note);
    // Records the pass a note describes; false (with a log line) for text that is no note
    // of a day's pass.
    static bool replay(const std::string& note);
};
