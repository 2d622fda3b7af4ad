#pragma once
// What to do with a player's copy of the level database that the game cannot use
// (garbage, a truncated file, a missing table or column, damaged pages): a copy of it
// is kept in the data folder under a new name, for the record, and what can still be
// read of it is carried into the fresh copy the caller makes beside it: progress, passed
// flags, answers, and the categories and levels the pack lacks (those made in design
// mode). A copy whose every page reads is never touched here, however wrong some of its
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
    // the copy did not hold (a missing column, NULL, a value on a damaged page) are
    // marked absent.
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
        bool hasData = false;
        std::string data;
        bool passedRead = false;  // the copy has the column and its value read (NULL too)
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
        int passedByAnswer = 0;  // of those, passes whose flag was lost, shown by their answer
        int answers = 0;
        int levels = 0;  // rows the fresh copy lacked
        int noHint = 0;  // levels passed without a hint
        int days = 0;    // days of the puzzle of the day passed
    };

    // Whether the game can use the file as its level database; when not, why.
    static Condition examine(const std::string& path, std::string* why = nullptr);
    // Every row that SQLite can still read by its key, column by column where a whole
    // row does not read: a scan of each table in key order, and past each damaged page
    // a look-up of every key the file's table pages still show (TablePageKeys).
    static Earned readEarned(const std::string& path);
    // Writes the earned values into the open copy in one transaction: rows it lacks are
    // added, passes marked, answers stored, and progress only raised, to at least what
    // the carried passes open. A level whose passed flag could not be read counts as
    // passed when its answer is a whole stroke of its figure by the game's rules (the
    // figure the broken copy held, else the one in the copy). False when the copy
    // refused them.
    static bool carryOver(SqlFile& copy, const Earned& earned, Carried* carried = nullptr);
    // Whether an answer text is a whole stroke of the figure of a level text, by the
    // game's rules; false when either does not read.
    static bool answerPasses(const std::string& levelText, const std::string& answerText);

    // Test hook: when the environment variable ONESTROKE_TEST_KILL_IN_REPAIR names this
    // step of a repair, the process kills itself there with SIGKILL, so that the tests
    // can show that a kill at any step loses nothing. Read by the repair only, at its
    // steps: "set-aside" (the copy for the record made), "copy" (half the pack written
    // into the new copy), "carry" (every row carried, the transaction still open),
    // "rename" (the new copy whole and synced, not yet renamed), "renamed" (renamed,
    // the folder not yet synced).
    static void testKillPoint(const char* step);
};
