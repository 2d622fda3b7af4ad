#pragma once
// What to do with a player's copy of the level database that the game cannot use
// (garbage, a truncated file, a missing table or column, damaged pages): it is never
// deleted but kept aside in the data folder under a new name, and what can still be
// read of it is carried into the fresh copy the caller makes: progress, passed flags,
// answers, and the categories and levels the pack lacks (those made in design mode).
// A copy whose every page reads is never touched here, however wrong some of its
// values are (a level text that does not parse, a progress that is no number).
#include <string>
#include <vector>

class SqlFile;

class PlayerCopyRepair {
public:
    enum class Condition {
        Sound,        // every table, column and row the game reads is there and reads
        Broken,       // no database, a damaged one, or one without what the game reads
        Unavailable,  // not there or not to be had now (locked): left alone
    };
    // What a player earned and made, as far as a broken copy still shows it. Values
    // the copy did not hold (a missing column, NULL) are marked absent.
    struct Category {
        int catid = 0;
        std::string name;
        bool hasProgress = false;
        int progress = 0;
    };
    struct Level {
        int level_id = 0;
        bool complete = false;  // catid, seq and data were there: the row can be added
        int catid = 0;
        int seq = 0;
        std::string data;
        bool passed = false;
        bool hasAnswer = false;
        std::string answer;
    };
    // A day whose puzzle of the day was passed (table draldaily).
    struct Day {
        int day = 0;  // YYYYMMDD
        bool noHint = false;
        bool onTime = false;
        bool hasAnswer = false;
        std::string answer;
    };
    struct Earned {
        std::vector<Category> categories;
        std::vector<Level> levels;
        std::vector<int> noHint;  // level ids passed without a hint
        std::vector<Day> days;
        int passedCount() const;
        int answerCount() const;
    };
    struct Carried {
        int categories = 0;  // whose progress was raised (by its stored value or by passes)
        int passed = 0;
        int answers = 0;
        int levels = 0;  // rows the fresh copy lacked
        int noHint = 0;  // levels passed without a hint
        int days = 0;    // days of the puzzle of the day passed
    };

    // Whether the game can use the file as its level database; when not, why.
    static Condition examine(const std::string& path, std::string* why = nullptr);
    // Renames the file to "<path>.broken-N" with the first unused N; the new path, or
    // "" when the rename failed. (A journal beside it was already played back or
    // dropped by SQLite when the file was opened.)
    static std::string setAside(const std::string& path);
    // Every row that can still be read; reading goes on past damaged pages where the
    // table's order allows.
    static Earned readEarned(const std::string& path);
    // Writes the earned values into the open copy in one transaction: rows it lacks are
    // added, passes marked, answers stored, and progress only raised, to at least what
    // the carried passes open. False when the copy refused them.
    static bool carryOver(SqlFile& copy, const Earned& earned, Carried* carried = nullptr);
};
