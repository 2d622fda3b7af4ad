#pragma once
// Turns the rows of the level query (level_id, passed, data, catid, seq) into level
// records. Reading a level's text, building its dot and line records and checking
// that a stroke can trace it is most of a start's load, and every level stands on its
// own, so a load hands its rows over as the query gives them and a few threads read
// them meanwhile; finish() waits for the last one and returns the levels in the order
// the rows came, each with the log lines its reading gave, so the caller logs and lists
// them exactly as a reading one row after the other would. Where there are no threads
// (a browser build without them), a row is read as it is handed over.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/DralLevel.h"

class LevelRowReader {
public:
    struct Read {
        DralLevel* level = nullptr;      // null for a line of the caller's (note)
        std::vector<std::string> notes;  // log lines, in the order they arose
    };

    // threads: how many helpers at most; 0 reads every row on the calling thread.
    explicit LevelRowReader(int threads = helperThreads());
    ~LevelRowReader();  // waits for the helpers; levels not taken by finish() are freed
    LevelRowReader(const LevelRowReader&) = delete;
    LevelRowReader& operator=(const LevelRowReader&) = delete;

    // One row as SQLite's row callback gets it; the texts are copied.
    void take(int columns, char** values);
    // A log line of the caller's that belongs after the rows taken so far.
    void note(const std::string& line);
    // Every row read; the levels (owned by the caller from here on) in the order taken.
    std::vector<Read> finish();

    // One row read on the calling thread: a new level (never null), its notes appended.
    static DralLevel* readRow(int columns, char** values, std::vector<std::string>& notes);
    // The helpers a load uses on this machine.
    static int helperThreads();

private:
    struct Row {
        int levelId = 0, passed = 0, catid = 0, seq = 0;
        bool hasData = false;
        bool isNote = false;
        std::string data;
        Read read;
    };
    static void readInto(Row& row);
    void work();
    // Reads rows from m_next on while there are any; stopWhenOut: return when none is
    // left rather than wait for more (finish, on the caller's thread).
    void readWhileRows(bool stopWhenOut);

    const int m_threads;
    std::vector<std::thread> m_helpers;
    std::mutex m_lock;
    std::condition_variable m_more;
    std::deque<Row> m_rows;  // grows at the back only: a row stays where it is
    size_t m_next = 0;       // the first row no thread has taken
    bool m_done = false;     // finish() was called: no more rows come
    bool m_finished = false;
};
