// The real binary starting on a data folder in a bad way: a player's copy with a
// damaged page (progress 12/5/3, 17 passes, a level made in design mode) whose repair
// is killed at each of its steps, a copy that lost its passed column, and both the
// settings file and an earlier release's beside it.
#include <gtest/gtest.h>
#include <json/json.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "EndToEnd.h"
#include "data/DralJson.h"
#include "data/DralLevel.h"
#include "rules/EulerSolver.h"
#include "rules/LevelFigure.h"

namespace fs = std::filesystem;

namespace {

const int kPage = 4096;
const int kEditorLevel = 1000000;
const char* const kEditorFigure =
    "{\"dotmap\":[{\"id\":0,\"x\":200,\"y\":200},{\"id\":1,\"x\":400,\"y\":200}],\"linemap\":[{\"d1\":0,\"d2\":1,"
    "\"dash\":false,\"dir\":false,\"id\":0}],\"max_dot_index\":2,\"max_line_index\":1}\n";

// Runs SQL; the rows of the last statement, their columns joined by '|', one a line.
// "error: ..." when a statement fails (a damaged page), so a read that fails shows.
std::string query(const fs::path& db, const std::string& sql)
{
    sqlite3* handle = nullptr;
    std::string out;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return "error: cannot open";
    }
    const char* rest = sql.c_str();
    while (*rest) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle, rest, -1, &st, &rest) != SQLITE_OK) {
            out = std::string("error: ") + sqlite3_errmsg(handle);
            break;
        }
        if (!st)
            continue;
        out.clear();
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* text = sqlite3_column_text(st, i);
                out += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "<null>");
            }
            out += "\n";
        }
        if (rc != SQLITE_DONE)
            out = std::string("error: ") + sqlite3_errmsg(handle);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            break;
    }
    sqlite3_close(handle);
    return out;
}

// The first column of the first row, as it is (texts may hold line feeds); "" for none.
std::string value(const fs::path& db, const std::string& sql)
{
    sqlite3* handle = nullptr;
    std::string out;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
            sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(handle);
    return out;
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// One stroke over the level's whole figure, by the solver the level tools use.
std::string solvedAnswer(const std::string& levelJson)
{
    Json::Value root;
    if (!DralJson::parse(levelJson, root))
        return "";
    DralLevel level;
    level.updateLevelData(root);
    const std::vector<int> stroke = EulerSolver::solve(level.figure());
    level.deleteFigure();
    return stroke.empty() ? "" : DralLevel::answerJson(stroke);
}

std::string quoted(const std::string& text)
{
    char* sql = sqlite3_mprintf("%Q", text.c_str());
    std::string out = sql;
    sqlite3_free(sql);
    return out;
}

// The player's copy of the shipped pack, as the game leaves it after 11 passes in
// classic, 4 in normal and 2 in hard (each with the stroke the solver finds) and one
// level made in design mode: progress 12/5/3 and 17 passes.
struct PlayedCopy {
    std::string bytes;
    std::string passIds;  // the passed level ids, one a line, ascending
    std::string answers;  // "id|answer" of each, one a line
};

bool makePlayedCopy(const fs::path& db, PlayedCopy& copy)
{
    std::error_code error;
    fs::copy_file(fs::path(ONESTROKE_GENERATED_RESOURCE_DIR) / "dral_0_2.db", db, fs::copy_options::overwrite_existing,
                  error);
    if (error)
        return false;
    std::string sql =
        "update dralcat set progress = 12 where catid = 1; update dralcat set progress = 5 where catid = 2;"
        "update dralcat set progress = 3 where catid = 4;";
    const struct {
        int catid;
        int passes;
    } played[] = {{1, 11}, {2, 4}, {4, 2}};
    for (const auto& p : played) {
        const std::string ids = query(db, "select level_id from drallevel where catid = " + std::to_string(p.catid) +
                                              " order by seq limit " + std::to_string(p.passes) + ";");
        for (size_t at = 0; at < ids.size();) {
            const size_t end = ids.find('\n', at);
            const std::string id = ids.substr(at, end - at);
            const std::string answer = solvedAnswer(value(db, "select data from drallevel where level_id = " + id));
            if (answer.empty())
                return false;
            sql += "update drallevel set passed = 1, answer = " + quoted(answer) + " where level_id = " + id + ";";
            at = end + 1;
        }
    }
    sql += "insert into drallevel(level_id, catid, data, seq) values(" + std::to_string(kEditorLevel) + ", 1, " +
           quoted(kEditorFigure) + ", " + std::to_string(kEditorLevel) + ");";
    if (query(db, sql).rfind("error", 0) == 0)
        return false;
    copy.passIds = query(db, "select level_id from drallevel where passed = 1 order by level_id;");
    copy.answers = query(db, "select level_id, answer from drallevel where passed = 1 order by level_id;");
    std::ifstream in(db, std::ios::binary);
    copy.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

class DataFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/onestroke-folder-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        s_made = pattern;
        ASSERT_TRUE(makePlayedCopy(s_made / "played.db", s_played));
        ASSERT_EQ(std::count(s_played.passIds.begin(), s_played.passIds.end(), '\n'), 17);
        // The page to damage: the first whose loss the start must repair (its tables
        // no longer read whole) while every pass, the editor's level and the progress
        // still read by their keys.
        const fs::path trial = s_made / "trial.db";
        for (size_t page = 1; page * kPage < s_played.bytes.size() && s_damaged.empty(); ++page) {
            std::string bytes = s_played.bytes;
            bytes.replace(page * kPage, kPage, std::string(kPage, '\0'));
            writeBytes(trial, bytes);
            if (query(trial, "pragma quick_check;") == "ok\n")
                continue;
            bool readable =
                query(trial, "select catid, progress from dralcat where catid in (1, 2, 4);") == "1|12\n2|5\n4|3\n" &&
                query(trial, "select level_id from drallevel where level_id = " + std::to_string(kEditorLevel) + ";") ==
                    std::to_string(kEditorLevel) + "\n";
            for (size_t at = 0; readable && at < s_played.passIds.size();) {
                const size_t end = s_played.passIds.find('\n', at);
                const std::string id = s_played.passIds.substr(at, end - at);
                readable = query(trial, "select passed from drallevel where level_id = " + id + ";") == "1\n";
                at = end + 1;
            }
            if (readable) {
                s_damaged = bytes;
                s_damagedPage = int(page) + 1;  // SQLite counts pages from 1
            }
        }
        ASSERT_FALSE(s_damaged.empty()) << "no page of the copy can be damaged that way";
    }
    static void TearDownTestSuite() { fs::remove_all(s_made); }

    void SetUp() override
    {
        char pattern[] = "/tmp/onestroke-data-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        fs::create_directories(data());
        std::ofstream(m_dir / "quit.txt") << "wait 0.1\n";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path data() const { return m_dir / "data"; }
    fs::path db() const { return data() / "dral_0_2.db"; }

    // Starts the real binary on the data folder; its output.
    std::string start(int& exitCode, int& signal, const std::vector<std::string>& environment = {}) const
    {
        ChildProcess game;
        const std::string out = (m_dir / "run.out").string();
        EXPECT_TRUE(game.start({"--headless", "--data-dir", data().string(), "--script", (m_dir / "quit.txt").string()},
                               out, environment));
        game.wait();
        exitCode = game.exitCode();
        signal = game.termSignal();
        return game.output();
    }

    // The names in the data folder that begin with the copy's.
    std::vector<std::string> copyFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(data())) {
            if (entry.path().filename().string().rfind("dral_0_2.db", 0) == 0)
                names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Everything the player had that reads by its key in the damaged copy.
    void expectEverythingReadable() const
    {
        EXPECT_EQ(query(db(), "pragma integrity_check;"), "ok\n");
        EXPECT_EQ(query(db(), "select catid, progress from dralcat order by catid;"), "1|12\n2|5\n4|3\n");
        EXPECT_EQ(query(db(), "select level_id from drallevel where passed = 1 order by level_id;"), s_played.passIds);
        EXPECT_EQ(query(db(), "select level_id, answer from drallevel where passed = 1 order by level_id;"),
                  s_played.answers);
        EXPECT_EQ(query(db(), "select catid, seq, data from drallevel where level_id = " +
                                  std::to_string(kEditorLevel) + ";"),
                  "1|1000000|" + std::string(kEditorFigure) + "\n");
    }

    static fs::path s_made;
    static PlayedCopy s_played;
    static std::string s_damaged;
    static int s_damagedPage;
    fs::path m_dir;
};

fs::path DataFolderTest::s_made;
PlayedCopy DataFolderTest::s_played;
std::string DataFolderTest::s_damaged;
int DataFolderTest::s_damagedPage = 0;

// A kill at each step of the repair (the test hook makes the binary raise SIGKILL on
// itself there): right after it the copy is the damaged one or the whole repaired one,
// and the next start ends with every pass, the progress and the editor's level.
TEST_F(DataFolderTest, AKillAtAnyStepOfTheRepairLosesNothingThatStillReads)
{
    const struct {
        const char* step;
        bool leavesRepairFile;  // the half-built copy stays beside the damaged one
        bool replaced;          // the rename was done
    } steps[] = {
        {"set-aside", false, false}, {"copy", true, false},    {"carry", true, false},
        {"rename", true, false},     {"renamed", false, true},
    };
    std::printf("the damaged page: %d\n", s_damagedPage);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        fs::remove_all(data());
        fs::create_directories(data());
        writeBytes(db(), s_damaged);

        int exitCode = 0, signal = 0;
        std::string out = start(exitCode, signal, {std::string("ONESTROKE_TEST_KILL_IN_REPAIR=") + s.step});
        ASSERT_EQ(signal, SIGKILL) << out;
        ASSERT_NE(out.find(std::string("test hook: killed at the repair's step '") + s.step + "'"), std::string::npos)
            << out;
        if (s.replaced) {
            expectEverythingReadable();
        } else {
            EXPECT_EQ(e2e::readFile(db()), s_damaged) << "the damaged copy is as it was";
        }
        EXPECT_EQ(e2e::readFile(data() / "dral_0_2.db.broken-1"), s_damaged) << "the copy kept for the record";
        // Beside them, the half-built copy (and in the carry its journal), if any.
        std::vector<std::string> files = copyFiles();
        ASSERT_EQ(files.size() > 2, s.leavesRepairFile) << out;
        for (size_t i = 2; i < files.size(); ++i)
            EXPECT_EQ(files[i].rfind("dral_0_2.db.repair-", 0), 0u) << files[i];

        out = start(exitCode, signal);
        ASSERT_EQ(exitCode, 0) << out;
        EXPECT_EQ(out.find("left by an interrupted repair") != std::string::npos, s.leavesRepairFile) << out;
        EXPECT_EQ(
            out.find("is broken: kept aside as " + (data() / "dral_0_2.db.broken-1").string()) != std::string::npos,
            !s.replaced)
            << "repaired again, the copy kept at the killed start serving again: " << out;
        EXPECT_NE(out.find("[level:1000000 cat:1 seq:1000000]"), std::string::npos) << "the game lists it: " << out;
        expectEverythingReadable();
        EXPECT_EQ(copyFiles(), (std::vector<std::string>{"dral_0_2.db", "dral_0_2.db.broken-1"}));
        EXPECT_EQ(e2e::readFile(data() / "dral_0_2.db.broken-1"), s_damaged);
    }
}

// The damage of the report: the copy's fourth page zeroed (dd bs=4096 seek=3 count=1),
// the first of the level table's leaves. Its rows are lost, and only they: every pass
// that still reads by its key comes over, level 2193's among them, and so does the
// editor's level, whose key lies far past the damage.
TEST_F(DataFolderTest, AZeroedPageLosesOnlyTheRowsOnIt)
{
    std::string bytes = s_played.bytes;
    bytes.replace(3 * kPage, kPage, std::string(kPage, '\0'));
    writeBytes(db(), bytes);
    std::string readable;
    for (size_t at = 0; at < s_played.passIds.size();) {
        const size_t end = s_played.passIds.find('\n', at);
        const std::string id = s_played.passIds.substr(at, end - at);
        if (query(db(), "select passed from drallevel where level_id = " + id + ";") == "1\n")
            readable += id + "\n";
        at = end + 1;
    }
    ASSERT_NE(readable.find("2193\n"), std::string::npos) << readable;
    ASSERT_NE(readable, s_played.passIds) << "the page holds passes: " << readable;

    int exitCode = 0, signal = 0;
    const std::string out = start(exitCode, signal);
    ASSERT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("is damaged: database disk image is malformed"), std::string::npos) << out;
    EXPECT_EQ(query(db(), "select level_id from drallevel where passed = 1 order by level_id;"), readable);
    EXPECT_EQ(query(db(), "select catid, progress from dralcat order by catid;"), "1|12\n2|5\n4|3\n");
    EXPECT_EQ(query(db(), "select data from drallevel where level_id = " + std::to_string(kEditorLevel) + ";"),
              std::string(kEditorFigure) + "\n");
    EXPECT_NE(out.find("[level:1000000 cat:1 seq:1000000]"), std::string::npos) << out;
}

// A copy that lost its passed column keeps its answers; a level whose answer is a whole
// stroke of its figure counts as passed again, and opens the level after it, where the
// stored progress was lost too. An answer that is no stroke of its figure (another
// level's) is kept, and passes nothing.
TEST_F(DataFolderTest, ACopyWithoutItsPassedColumnGetsItsTicksBackFromItsAnswers)
{
    writeBytes(db(), s_played.bytes);
    ASSERT_EQ(query(db(),
                    "update dralcat set progress = 1; update drallevel set answer = (select answer from drallevel "
                    "where level_id = 1001) where catid = 1 and seq = (select max(seq) from drallevel where catid = "
                    "1 and level_id < 1000000); alter table drallevel drop column passed;"),
              "");
    const std::string wrong = query(
        db(),
        "select level_id from drallevel where catid = 1 and answer is not null and "
        "level_id not in (" +
            [] {
                std::string ids = s_played.passIds;
                std::replace(ids.begin(), ids.end(), '\n', ',');
                return ids.substr(0, ids.size() - 1);
            }() +
            ");");
    ASSERT_EQ(std::count(wrong.begin(), wrong.end(), '\n'), 1) << wrong;

    int exitCode = 0, signal = 0;
    const std::string out = start(exitCode, signal);
    ASSERT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("lacks a column the game writes: no such column: passed"), std::string::npos) << out;
    EXPECT_NE(out.find("17 passed levels (17 shown by their answers), 18 answers"), std::string::npos) << out;
    expectEverythingReadable();
    EXPECT_EQ(query(db(), "select passed, answer is not null from drallevel where level_id = " +
                              wrong.substr(0, wrong.size() - 1) + ";"),
              "0|1\n");
}

// The settings file and an earlier release's beside it: ours is read, the log says
// which, and the other is left as it is, also by the save at quit.
TEST_F(DataFolderTest, WithBothSettingsFilesOursIsReadAndTheOtherLeftAsItIs)
{
    writeBytes(db(), s_played.bytes);
    const std::string ours = "{\"integers\":{},\"strings\":{\"HLQ_KEY_IS_MUSIC_ON\":\"off\"}}\n";
    const std::string earlier = "{\"integers\":{},\"strings\":{\"HLQ_KEY_IS_MUSIC_ON\":\"on\"}}\n";
    writeBytes(data() / "settings.json", ours);
    writeBytes(data() / "UserDefault.json", earlier);

    int exitCode = 0, signal = 0;
    const std::string out = start(exitCode, signal);
    ASSERT_EQ(exitCode, 0) << out;
    const std::string settings = (data() / "settings.json").string();
    const std::string other = (data() / "UserDefault.json").string();
    EXPECT_NE(out.find("settings: both " + settings + " and " + other + " are there: reading " + settings + "; " +
                       other + " (an earlier release's file) is left unread and untouched"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("is music on: off"), std::string::npos) << out;
    EXPECT_EQ(e2e::readFile(data() / "UserDefault.json"), earlier);
}

}  // namespace
