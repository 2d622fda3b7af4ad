// leveltool itself: it verifies the shipped pack, reads and refuses level sources,
// judges good, broken and garbage database files, draws sheets and curves, writes the
// generated sources and exports a database back to sources.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "LevelSource.h"
#include "data/LevelPackUpdate.h"
#include "data/SqlFile.h"
#include "data/LevelSchema.h"

namespace fs = std::filesystem;

namespace {

// Both paths are fixed at build time by the two directory macros. The tests take the shipped pack
// as input to verify, sheet, curve and export, and write what they make into the fixture's own
// folder.
const std::string kPack = std::string(ONESTROKE_GENERATED_RESOURCE_DIR) + "/dral_0_2.db";
const std::string kLeveltool = std::string(ONESTROKE_BIN_DIR) + "/leveltool";

// Runs a command and returns its exit status and standard output.
int runCommand(const std::string& cmd, std::string& output)
{
    // Cleared before anything can fail, so one string can serve many calls in a test and a failed
    // popen leaves it empty instead of holding the last command's text.
    output.clear();
    // Standard error is dropped here. A test that wants the messages sent there wraps its command
    // in parentheses with 2>&1 inside: the inner redirection then wins, whereas without the
    // parentheses this later one would take standard error away again.
    FILE* pipe = popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 4096> buf;
    size_t n;
    // Appending exactly n bytes keeps short reads and NUL bytes right; the buffer is not a
    // terminated string.
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        output.append(buf.data(), n);
    // pclose waits for the command and yields a wait status, not an exit code, so it has to be
    // unpacked. A shell ended by a signal comes back as -1, which matches none of the codes 0, 1
    // and 2 the tests ask for.
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binary mode keeps PNG bytes and line ends as they are on disk. A file that cannot be opened
// reads as an empty string, so callers have to check the size or the content to notice one that is
// absent.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(LeveltoolTest, VerifiesTheShippedPackAndPrintsCategoryFigures)
{
    std::string out;
    // Exit status 0 is the verdict on the whole pack. The text checks after it pin the wording of
    // the report, which other tests here search for as well.
    ASSERT_EQ(runCommand(kLeveltool + " verify " + kPack, out), 0) << out;
    EXPECT_NE(out.find("level 1001 cat 1 seq 301 "), std::string::npos);
    EXPECT_NE(out.find("trace pass; stroke "), std::string::npos);
    EXPECT_EQ(out.find("FAIL"), std::string::npos);
    EXPECT_NE(out.find("; difficulty 0.30 (traps 0.00, stuck 0%)"), std::string::npos) << "the triangle";
    for (const char* cat :
         {"category 1 difficulty first ", "category 2 difficulty first ", "category 4 difficulty first "}) {
        EXPECT_NE(out.find(cat), std::string::npos) << cat;
    }
    for (const char* cat : {"category 1 ", "category 2 ", "category 4 "}) {
        EXPECT_NE(out.find(cat), std::string::npos) << cat;
    }
    // Every hard level is judged for room, and none is a long crowded figure.
    std::istringstream lines(out);
    std::string line;
    int hard = 0;
    while (std::getline(lines, line)) {
        int id = 0, seq = 0, dots = 0, count = 0;
        // The literal "cat 4" in the format does the filtering. On a line of another category the
        // scan stops after the level id and returns 1, and on a summary line it returns 0, so only
        // hard levels give all four numbers.
        if (std::sscanf(line.c_str(), "level %d cat 4 seq %d dots %d lines %d:", &id, &seq, &dots, &count) != 4)
            continue;
        ++hard;
        EXPECT_LE(dots, 40) << line;
        EXPECT_LE(count, 70) << line;
        // The leading comma and space tie the match to an entry in the list of checks, not to the
        // word elsewhere in the line.
        EXPECT_NE(line.find(", room pass"), std::string::npos) << line;
    }
    // The floor on the count keeps the loop from passing on nothing: if the report's wording
    // changed, no line would scan and the limits above would go untested.
    EXPECT_GE(hard, 150);
}
TEST(LevelSourceTest, ReadsIdsSeqAndNamesInFileOrder)
{
    // The ids run 7 then 3, against their order in the file, so the test can tell a seq taken from
    // the position from one taken from the id. The second level starts its path at its second dot
    // to show that a line keeps the direction it was written in.
    const char* text =
        "picture a/game_page/gp_edit_area.png 600 600\n"
        "category 4 1 困难 关卡   # comment\n"
        "level 7 first one\n"
        "dot a 100 100  b 300 100\n"
        "dot c 200 300\n"
        "path a b c a\n"
        "\n"
        "level 3\n"
        "dot x 100 100 y 300 300\n"
        "path y x\n";
    LevelSource source;
    // The message reads the first error, which is evaluated only when parsing fails, so the list
    // is not empty-checked here.
    ASSERT_TRUE(source.parseText(text, "t.txt")) << source.errors().front();
    const SourceCategory& cat = source.category();
    EXPECT_EQ(cat.catid, 4);
    EXPECT_EQ(cat.progress, 1);
    // The name keeps its inner space but loses the blanks and the comment that follow it on the
    // line.
    EXPECT_EQ(cat.name, "困难 关卡");
    int w = 0, h = 0;
    EXPECT_TRUE(source.pictureSize("a/game_page/gp_edit_area.png", w, h));
    EXPECT_EQ(w, 600);
    // An ASSERT, since the lines below index both levels and would read past the end if one were
    // absent.
    ASSERT_EQ(cat.levels.size(), 2u);
    EXPECT_EQ(cat.levels[0].levelId, 7);
    EXPECT_EQ(cat.levels[0].seq, 1);
    EXPECT_EQ(cat.levels[0].title, "first one");
    // Level 3 stands second in the file and so gets seq 2; its id plays no part.
    EXPECT_EQ(cat.levels[1].seq, 2);
    const LevelFigure& f = cat.levels[0].figure;
    ASSERT_EQ(f.dots.size(), 3u);
    // Dots are numbered in the order they are declared, across several dot lines: a is 0, b is 1
    // and c, from the second dot line, is 2.
    EXPECT_EQ(f.dots[2].id, 2);
    EXPECT_EQ(f.dots[2].x, 200);
    ASSERT_EQ(f.lines.size(), 3u);
    EXPECT_EQ(f.lines[2].id, 2);
    EXPECT_EQ(f.lines[2].d1, 2);
    EXPECT_EQ(f.lines[2].d2, 0);
    // In "path y x" the line starts at y, the second dot declared, so d1 is 1 and not the smaller
    // index.
    EXPECT_EQ(cat.levels[1].figure.lines[0].d1, 1);
}

TEST(LevelSourceTest, BadTextIsRefusedWithFileAndLine)
{
    const std::string head = "category 1 1 经典\nlevel 1\n";
    // Cases that leave out the head test the order and content of the file itself. The name of 36
    // letters is one byte over the limit of 35, and since the limit counts bytes, a Chinese name
    // reaches it in fewer characters.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {head + "dot a 1 2\npath a b\n", "t.txt:4: unknown dot 'b'"},
        {head + "dot a 1 2\npath a\n", "t.txt:4: a path needs at least two dots"},
        {head + "dot a 1 2\ntwice a\n", "t.txt:4: a twice path needs at least two dots"},
        {head + "dot a 1 2\ntwice oneway a\n", "t.txt:4: a twice one-way path needs at least two dots"},
        {head + "dot a 1 2\ntwice oneway a c\n", "t.txt:4: unknown dot 'c'"},
        {head + "dot a 1 2 a 3 4\n", "t.txt:3: dot name 'a' used twice"},
        {head + "dot a 1.5 2\n", "t.txt:3: dot a: coordinates must be whole numbers"},
        {head + "dot a 1 2 b\n", "t.txt:3: expected: dot NAME X Y"},
        {head + "dot 9a 1 2\n", "t.txt:3: bad dot name '9a'"},
        {head + "level 1\n", "t.txt:3: level id 1 used twice"},
        {head + "lines a b\n", "t.txt:3: unknown line 'lines'"},
        {"dot a 1 2\ncategory 1 1 x\nlevel 1\n", "t.txt:1: 'dot' before the first level"},
        {"category 1 1 " + std::string(36, 'x') + "\nlevel 1\n", "t.txt:1: category name longer than 35 bytes"},
        {"category 1 0 x\nlevel 1\n", "t.txt:1: progress below 1 would lock the first level"},
        {"level 1\n", "t.txt:1: no category line"},
        {"category 1 1 x\n", "t.txt:1: no levels"},
    };
    for (const auto& c : cases) {
        // A new reader for each case, so an error left by one text cannot satisfy the next.
        LevelSource source;
        EXPECT_FALSE(source.parseText(c.text, "t.txt")) << c.message;
        ASSERT_FALSE(source.errors().empty()) << c.message;
        // A search anchored at position 0 is a prefix test: the first error has to start with the
        // expected place and wording, but may go on after it.
        EXPECT_EQ(source.errors().front().rfind(c.message, 0), 0u) << "got: " << source.errors().front();
    }
}

// A scratch folder per test for the database files the tool is pointed at.
class LeveltoolFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name together keep tests apart when they run at the same
        // time in several processes.
        m_dir = fs::temp_directory_path() / ("onestroke-leveltool-" + std::to_string(getpid()) + "-" + info->name());
        // Process ids are reused, so a folder left by a run that was cut short could have this
        // very name; its files would mislead checks such as the one that no pack was written.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    // GoogleTest calls this even after a failed ASSERT has ended the test body, so the folder goes
    // away in that case too.
    void TearDown() override { fs::remove_all(m_dir); }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    // Replaces a file of the same name, which the loops that rebuild one source per case count on.
    // The bytes are written as given, NULs included.
    void writeFile(const std::string& name, const std::string& bytes) const
    {
        // The stream is a temporary, destroyed at the end of the statement. That flushes and
        // closes the file before leveltool is started to read it.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    // A database with the game's schema and the given rows (level JSON as stored text).
    void writeDatabase(const std::string& name, const std::vector<std::string>& statements) const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path(name).c_str(), &db), SQLITE_OK);
        // The tables come first so that the given inserts have somewhere to go. With an empty list
        // of statements the result is a database with the right tables and no rows.
        std::vector<std::string> all = {LevelSchema::kCreateCategoryTable, LevelSchema::kCreateLevelTable};
        all.insert(all.end(), statements.begin(), statements.end());
        for (const std::string& sql : all) {
            // An ASSERT in a helper leaves only the helper: the failure is recorded, but the
            // calling test runs on with whatever was written so far.
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        }
        // Closed before the tool opens the same file from its own process.
        sqlite3_close(db);
    }

    // Set anew in SetUp and deleted with its contents in TearDown, so nothing a test puts here may
    // be needed by another.
    fs::path m_dir;
};

TEST_F(LeveltoolFiles, FilesThatAreNoLevelDatabaseAreReportedNotTrusted)
{
    // The explicit length of 31 carries the literal past its NUL: 15 characters, the NUL, then 15
    // more. Without it the string would end before the NUL, and the file would not start with the
    // full 16-byte mark of an SQLite database followed by nonsense.
    writeFile("garbage.db", std::string("SQLite format 3\0 but not really", 31) + std::string(3000, '\x7f'));
    // SQLite takes a file of no bytes for a valid database without tables. So this one opens, and
    // the trouble shows only at the first query, as the message about dralcat says.
    writeFile("empty.db", "");
    writeDatabase("tables-only.db", {});
    // Status 2 means the file could not be read as a level database, status 1 that it could be
    // read but did not pass. The file missing.db is deliberately not written above.
    const struct {
        std::string file;
        int status;
        const char* says;
    } cases[] = {
        {"garbage.db", 2, "not a readable level database"},
        {"empty.db", 2, "not a readable level database: no such table: dralcat"},
        {"missing.db", 2, "not a readable level database"},
        {"tables-only.db", 1, "no levels"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(runCommand(kLeveltool + " verify " + path(c.file), out), c.status) << c.file;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.file << ": " << out;
    }
}

TEST_F(LeveltoolFiles, EachBrokenLevelFailsByNameAndTheRestStillPass)
{
    // A sound level: three dots, each on two lines, so a stroke can start at dot 0 and return to
    // it. It is used twice below, once in a category that exists and once in one that does not.
    const std::string triangle =
        "{\"dotmap\":[{\"id\":0,\"x\":160,\"y\":140},{\"id\":1,\"x\":480,\"y\":140},{\"id\":2,\"x\":320,"
        "\"y\":460}],\"linemap\":[{\"d1\":0,\"d2\":1,\"dash\":false,\"dir\":false,\"id\":0},{\"d1\":1,"
        "\"d2\":2,\"dash\":false,\"dir\":false,\"id\":1},{\"d1\":2,\"d2\":0,\"dash\":false,\"dir\":false,"
        "\"id\":2}],\"max_dot_index\":3,\"max_line_index\":3}\n";
    // Both lines here join dots 0 and 1, so the second repeats the first and dot 2 is on no line;
    // the report has to name both. The entries also leave out dash, dir and the two max fields,
    // and the json check still passes.
    const std::string path2 =  // 0-1-2 with only two lines: two odd dots, fine
        "{\"dotmap\":[{\"id\":0,\"x\":160,\"y\":140},{\"id\":1,\"x\":480,\"y\":140},{\"id\":2,\"x\":320,"
        "\"y\":460}],\"linemap\":[{\"d1\":0,\"d2\":1,\"id\":0},{\"d1\":0,\"d2\":1,\"id\":1}]}";
    // One row for each way to be broken: cut-off JSON, a faulty figure, NULL data, 5000 nested
    // brackets and a category with no row in dralcat. Level 11 alone is sound.
    writeDatabase(
        "mixed.db",
        {"insert into dralcat values(1, 'classic', 1);",
         "insert into drallevel(level_id, catid, data, seq) values(11, 1, '" + triangle + "', 1);",
         "insert into drallevel(level_id, catid, data, seq) values(12, 1, '{\"dotmap\":[', 2);",
         "insert into drallevel(level_id, catid, data, seq) values(13, 1, '" + path2 + "', 3);",
         "insert into drallevel(level_id, catid, data, seq) values(14, 1, NULL, 4);",
         "insert into drallevel(level_id, catid, data, seq) values(15, 1, '" + std::string(5000, '[') + "', 5);",
         "insert into drallevel(level_id, catid, data, seq) values(16, 7, '" + triangle + "', 1);"});
    std::string out;
    EXPECT_EQ(runCommand(kLeveltool + " verify " + path("mixed.db"), out), 1) << out;
    // The five levels of category 1 have 3, 0, 2, 0 and 0 lines; sorted, that is 0 0 0 2 3, hence
    // minimum 0, median 0 and maximum 3. Level 16 belongs to no listed category but still counts
    // among the six.
    const char* expected[] = {
        "level 11 cat 1 seq 1 dots 3 lines 3: json pass, ends pass, loop pass, unique pass, connected pass, "
        "odd pass, oneway pass, spacing pass, clear pass, inside pass, centred pass, margin pass, trace pass; "
        "stroke 0 1 2 0",
        "level 12 cat 1 seq 2 dots 0 lines 0: json FAIL (level JSON does not parse",
        "level 13 cat 1 seq 3 dots 3 lines 2: json pass, ends pass, loop pass, unique FAIL (line 1 (0-1) "
        "repeats line 0), connected FAIL (dot 2 is on no line)",
        "level 14 cat 1 seq 4 dots 0 lines 0: json FAIL (no level JSON)",
        "level 15 cat 1 seq 5 dots 0 lines 0: json FAIL",
        "level 16 cat 7: category FAIL",
        "category 1 classic: 5 levels, lines min 0 median 0 max 3",
        "1 of 6 levels pass",
    };
    for (const char* line : expected)
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;

    // --quiet keeps the failures and the summary, drops the passing levels.
    EXPECT_EQ(runCommand(kLeveltool + " verify --quiet " + path("mixed.db"), out), 1);
    // The space after the number keeps the search from matching a longer id that starts with the
    // same digits.
    EXPECT_EQ(out.find("level 11 "), std::string::npos) << out;
    EXPECT_NE(out.find("level 12 "), std::string::npos) << out;
}

// Ids from 1,000,000 up are where design mode numbers the player's own levels; a pack
// level there would be taken for one of them.
TEST_F(LeveltoolFiles, VerifyRefusesAPackIdFromTheDesignRange)
{
    // The same sound triangle as elsewhere, so that the id is the one thing left to fail.
    const std::string triangle =
        "{\"dotmap\":[{\"id\":0,\"x\":160,\"y\":140},{\"id\":1,\"x\":480,\"y\":140},{\"id\":2,\"x\":320,"
        "\"y\":460}],\"linemap\":[{\"d1\":0,\"d2\":1,\"dash\":false,\"dir\":false,\"id\":0},{\"d1\":1,"
        "\"d2\":2,\"dash\":false,\"dir\":false,\"id\":1},{\"d1\":2,\"d2\":0,\"dash\":false,\"dir\":false,"
        "\"id\":2}],\"max_dot_index\":3,\"max_line_index\":3}\n";
    // 1000000 is the lowest id of the reserved range, which makes this the boundary case: a check
    // for "greater than" would let it through.
    writeDatabase("design.db",
                  {"insert into dralcat values(1, 'classic', 1);",
                   "insert into drallevel(level_id, catid, data, seq) values(1000000, 1, '" + triangle + "', 1);"});
    std::string out;
    EXPECT_EQ(runCommand(kLeveltool + " verify " + path("design.db"), out), 1) << out;
    EXPECT_NE(out.find("level 1000000 cat 1 seq 1 dots 3 lines 3: json pass, id FAIL (1000000 and up are kept for "
                       "levels made in design mode)"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("0 of 1 levels pass"), std::string::npos) << out;
}

TEST_F(LeveltoolFiles, BuildRefusesBadSourcesAndWritesNoPack)
{
    // A square with both diagonals has three lines at each of its four dots. One stroke can leave
    // at most two dots with an odd number of lines, its start and its end, so this figure cannot
    // be drawn.
    writeFile("bad.txt",
              "picture a/game_page/gp_edit_area.png 600 600\n"
              "picture a/game_page/gp_dot_gray.png 74 74\n"
              "category 1 1 x\n"
              "level 5 square with both diagonals\n"
              "dot a 160 140  b 480 140  c 480 460  d 160 460\n"
              "path a b c d a c\n"
              "path b d\n");
    // The figure is the sound triangle. What sets this file apart is the sizes it states, 500 and
    // 64, where the sources that build state 600 and 74.
    writeFile("old-art.txt",
              "picture a/game_page/gp_edit_area.png 500 500\n"
              "picture a/game_page/gp_dot_gray.png 64 64\n"
              "category 2 1 y\n"
              "level 6\n"
              "dot a 160 140  b 480 140  c 320 460\n"
              "path a b c a\n");
    std::string out;
    for (const char* source : {"bad.txt", "old-art.txt"}) {
        EXPECT_EQ(runCommand(kLeveltool + " build " + path("out.db") + " " + path(source), out), 1) << source;
        // Checked after each source: a refused build has to leave no output file behind, not even
        // an empty one.
        EXPECT_FALSE(fs::exists(path("out.db"))) << source;
    }
}

TEST_F(LeveltoolFiles, VerifyRefusesTwoLevelsOnOneDotLayoutWithALineMoved)
{
    // A three-by-three lattice with two diagonals, and the same with one diagonal moved:
    // each a sound level, together a near copy.
    const std::string lattice =
        "dot a 82 62  b 320 62  c 558 62  d 82 300  e 320 300  f 558 300\n"
        "dot g 82 538  h 320 538  i 558 538\n"
        "path a b c f i h g d a\n"
        "path b e h\n"
        "path d e f\n";
    writeFile("near.txt",
              "picture a/game_page/gp_edit_area.png 600 600\n"
              "picture a/game_page/gp_dot_gray.png 74 74\n"
              "category 4 1 hard\n"
              "level 1 lattice, two diagonals\n" +
                  lattice + "path h f\npath d b\n" + "level 2 lattice, the second diagonal moved\n" + lattice +
                  "path h f\npath h d\n");
    std::string out;
    // The build succeeds, since each level is sound by itself. The likeness is found by verify,
    // which compares the levels of a pack with each other.
    ASSERT_EQ(runCommand(kLeveltool + " build " + path("near.db") + " " + path("near.txt"), out), 0) << out;
    EXPECT_EQ(runCommand(kLeveltool + " verify --quiet " + path("near.db"), out), 1) << out;
    EXPECT_NE(out.find("pack: near copy FAIL (levels 1 and 2 share their dot layout and 13 of 14 lines)"),
              std::string::npos)
        << out;
    // The pack check stands apart from the level count: both levels pass and the exit status is
    // still 1. Under --quiet both the pack line and the summary are printed.
    EXPECT_NE(out.find("2 of 2 levels pass"), std::string::npos) << out;
}

TEST_F(LeveltoolFiles, HardLevelsNeedRoomBetweenTheirDots)
{
    // The same square of six-across lattice cells in an easy and in the hard category.
    const std::string square =
        "dot a 281 261  b 360 261  c 360 340  d 281 340\n"
        "path a b c d a\n";
    for (const char* cat : {"1", "4"}) {
        // Both rounds write the same file names, so the second replaces the source of the first
        // and then builds over its database.
        writeFile("small.txt", std::string("picture a/game_page/gp_edit_area.png 600 600\n"
                                           "picture a/game_page/gp_dot_gray.png 74 74\n"
                                           "category ") +
                                   cat + " 1 c\nlevel 7 small square\n" + square);
        std::string out;
        ASSERT_EQ(runCommand(kLeveltool + " build " + path("small.db") + " " + path("small.txt"), out), 0) << out;
        const bool hard = std::string(cat) == "4";
        EXPECT_EQ(runCommand(kLeveltool + " verify " + path("small.db"), out), hard ? 1 : 0) << out;
        // Comparing with the flag tests both directions in one line: the failure has to appear for
        // category 4 and has to be absent for category 1.
        EXPECT_EQ(out.find("room FAIL (line 0 has 5 units between the dots' boxes, under 20)") != std::string::npos,
                  hard)
            << out;
        // In the easy category the room check is not merely passed but left out of the report
        // altogether.
        EXPECT_EQ(out.find(", room ") != std::string::npos, hard) << out;
    }
}

TEST_F(LeveltoolFiles, SheetAndCurvePicturesOfThePack)
{
    std::string out;
    ASSERT_EQ(runCommand(kLeveltool + " sheet " + kPack + " 2 " + path("normal.png"), out), 0) << out;
    const std::string png = readFile(path("normal.png"));
    // Width and height end at byte 24 of a PNG, so this has to hold before be32 may index that
    // far.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // PNG stores its numbers with the highest byte first. Each char goes through uint8_t because a
    // signed char above 127 would otherwise spread its sign over the upper bits. The width 1500 is
    // stored as 00 00 05 DC, which gives 5 * 256 + 220.
    auto be32 = [&](size_t at) {
        return (unsigned(uint8_t(png[at])) << 24) | (unsigned(uint8_t(png[at + 1])) << 16) |
               (unsigned(uint8_t(png[at + 2])) << 8) | unsigned(uint8_t(png[at + 3]));
    };
    // Ten thumbnails of 150 px a row, 150 levels: 15 rows under a 40 px heading.
    EXPECT_EQ(be32(16), 1500u);
    EXPECT_EQ(be32(20), 2290u);

    // The two kinds of refusal have their own codes: a number for which the pack has no category
    // gives 1, while a category that is no number, or a file that is no database, gives 2.
    EXPECT_EQ(runCommand(kLeveltool + " sheet " + kPack + " 3 " + path("none.png"), out), 1);
    EXPECT_EQ(runCommand(kLeveltool + " sheet " + kPack + " two " + path("none.png"), out), 2);
    writeFile("garbage.db", "not a database at all");
    EXPECT_EQ(runCommand(kLeveltool + " sheet " + path("garbage.db") + " 1 " + path("none.png"), out), 2);
    // One check covers all three refused calls, as they were given the same output name.
    EXPECT_FALSE(fs::exists(path("none.png")));

    ASSERT_EQ(runCommand(kLeveltool + " curve " + kPack + " " + path("curve.svg"), out), 0) << out;
    EXPECT_NE(out.find("\ncurve pass\n"), std::string::npos) << out;
    for (const char* figures : {"category 1 经典: 150 levels, finish chance first ten 1.000, last ten ",
                                "category 2 普通: 150 levels, finish chance first ten ", "category 4 tenths "}) {
        EXPECT_NE(out.find(figures), std::string::npos) << figures;
    }
    const std::string svg = readFile(path("curve.svg"));
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    // Counts the curves and, for each, its points. The search resumes one character past the last
    // hit, so it moves on to the next element and ends at npos.
    size_t polylines = 0;
    for (size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) {
        // The 8 is the length of points=" so a stands on the first coordinate and b on the closing
        // quote.
        const size_t a = svg.find("points=\"", at) + 8, b = svg.find('"', a);
        // A point is written as x,y with one comma, so the commas between the quotes count the
        // points.
        EXPECT_EQ(std::count(svg.begin() + long(a), svg.begin() + long(b), ','), 150) << "one point a level";
        ++polylines;
    }
    // The difficulty of each category, beside its finish chance and that chance's
    // running median.
    EXPECT_EQ(polylines, 9u);
    for (const char* legend :
         {"category 1 经典 (150 levels)", "category 2 普通 (150 levels)", "category 4 困难 (150 levels)"}) {
        EXPECT_NE(svg.find(legend), std::string::npos) << legend;
    }
    // Another pack's chance goes beside it; a pack of one category of 90 triangles,
    // which every stroke finishes, breaks the curve, and says so.
    writeFile("flat.txt",
              "picture a/game_page/gp_edit_area.png 600 600\npicture a/game_page/gp_dot_gray.png 74 74\n"
              "category 1 1 flat\n");
    // The heading is read back and extended in memory, then the file is written again whole, since
    // writeFile replaces and does not append.
    std::string flat = readFile(path("flat.txt"));
    // Ids run from 1001 to 1090, so the level at place n has id 1000 + n; the failure expected
    // below for level 61 therefore names id 1061.
    for (int i = 0; i < 90; ++i)
        flat += "level " + std::to_string(1001 + i) + "\ndot a 160 140  b 480 140  c 320 460\npath a b c a\n";
    writeFile("flat.txt", flat);
    ASSERT_EQ(runCommand(kLeveltool + " build " + path("flat.db") + " " + path("flat.txt"), out), 0) << out;
    // The database under test comes first, then the picture to write, then the pack to draw beside
    // it. The status 1 is for the flat pack.
    EXPECT_EQ(runCommand(kLeveltool + " curve " + path("flat.db") + " " + path("flat.svg") + " " + kPack, out), 1);
    EXPECT_NE(out.find("curve FAIL (category 1: the running median of ten does not fall from level 21 (1.000)"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("curve FAIL (category 1: level 61 (id 1061) is finished by every stroke)"), std::string::npos)
        << out;
    // The picture is written although the curve fails, so the reader can see what the messages
    // complain about.
    const std::string beside = readFile(path("flat.svg"));
    EXPECT_NE(beside.find(">before</text>"), std::string::npos);
    EXPECT_NE(beside.find("category 4 (150 levels)"), std::string::npos) << "the shipped pack, beside";
}

// A twice line is drawn doubled on the sheet: across the square's bottom side, in the
// middle of the first thumbnail, two runs of rose where a plain line has one.
TEST_F(LeveltoolFiles, SheetsDrawATwiceLineDoubled)
{
    // Both files share these five lines and the same four sides. Only the side a-b differs: a
    // plain line in one, a twice line in the other.
    const std::string head =
        "picture a/game_page/gp_edit_area.png 600 600\n"
        "picture a/game_page/gp_dot_gray.png 74 74\n"
        "category 2 1 普通\n"
        "level 79 square\n"
        "dot a 160 140  b 480 140  c 480 460  d 160 460\n";
    writeFile("plain.txt", head + "path a b c d a\n");
    writeFile("twice.txt", head + "twice a b\npath b c d a\n");
    // Builds the named source, draws its sheet and counts the separate rose stretches met going
    // down one pixel column through the side a-b.
    const auto roseRuns = [&](const std::string& name) {
        std::string out;
        EXPECT_EQ(runCommand(kLeveltool + " build " + path(name + ".db") + " " + path(name + ".txt"), out), 0) << out;
        EXPECT_EQ(runCommand(kLeveltool + " sheet " + path(name + ".db") + " 2 " + path(name + ".png"), out), 0) << out;
        SDL_Surface* loaded = IMG_Load(path(name + ".png").c_str());
        // A fatal assertion cannot be used in a lambda that returns a value, so the failure is
        // recorded by hand and -1 returned, a count that matches neither expectation.
        if (!loaded) {
            ADD_FAILURE() << IMG_GetError();
            return -1;
        }
        // RGBA32 puts the bytes in memory as red, green, blue, alpha on either byte order, so
        // px[0] to px[2] mean the same whatever format the PNG was loaded in.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        // The thumbnail's picture: 122 px from (6, 62); the side a-b at level y 140
        // crosses the column of level x 320 near row 155.
        const int column = 67;
        int runs = 0;
        bool inRose = false;
        // Ten rows either side of row 155 take in both strokes of a doubled line.
        for (int row = 145; row < 166; ++row) {
            // Rows are stepped by pitch, not by width, because a surface may pad its rows; a pixel
            // is four bytes.
            const auto* px = static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch + column * 4;
            const bool rose = px[0] > 0xC0 && px[1] < 0x90 && px[2] > 0x90;
            // A run is counted at its first rose pixel only, where the pixel before was not rose.
            // A thick plain line thus counts once, and a gap between two strokes starts a second
            // run.
            runs += rose && !inRose ? 1 : 0;
            inRose = rose;
        }
        SDL_FreeSurface(rgba);
        return runs;
    };
    EXPECT_EQ(roseRuns("plain"), 1);
    EXPECT_EQ(roseRuns("twice"), 2);
}

TEST_F(LeveltoolFiles, BuiltLevelsReadBackAsTheSourceDrewThem)
{
    // The category name holds both kinds of quote, which would break an insert or a report that
    // pasted it in unescaped. The first path gives 5 lines and the second 3, so 8 in all.
    writeFile("one.txt",
              "picture a/game_page/gp_edit_area.png 600 600\n"
              "picture a/game_page/gp_dot_gray.png 74 74\n"
              "category 4 1 it's \"quoted\"\n"
              "level 41 house\n"
              "dot a 160 90  b 480 90  c 480 330  d 160 330  roof 320 510\n"
              "path a b c d a c\n"
              "path b d roof c\n");
    std::string out;
    ASSERT_EQ(runCommand(kLeveltool + " build " + path("one.db") + " " + path("one.txt"), out), 0) << out;
    ASSERT_EQ(runCommand(kLeveltool + " verify " + path("one.db"), out), 0) << out;
    EXPECT_NE(out.find("level 41 cat 4 seq 1 dots 5 lines 8:"), std::string::npos) << out;
    EXPECT_NE(out.find("category 4 it's \"quoted\": 1 levels, lines min 8 median 8 max 8"), std::string::npos) << out;

    sqlite3* db = nullptr;
    // Opened read-only, so that looking at the result cannot alter it.
    ASSERT_EQ(sqlite3_open_v2(path("one.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "select data, passed, answer from drallevel where level_id = 41;", -1, &q, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    // Copied into a string at once: SQLite's text pointer stops being valid when the statement is
    // stepped again or finalized.
    const std::string json = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    // A freshly built level is one nobody has played: passed is 0 and the answer is NULL, not an
    // empty text.
    EXPECT_EQ(sqlite3_column_int(q, 1), 0);
    EXPECT_EQ(sqlite3_column_type(q, 2), SQLITE_NULL);
    // The statement has to go before the connection, as sqlite3_close refuses while one is still
    // open.
    sqlite3_finalize(q);
    sqlite3_close(db);
    // The JSON is compared as text, so the order of the keys and the lack of spaces count too.
    EXPECT_EQ(json.rfind("{\"dotmap\":[{\"id\":0,\"x\":160,\"y\":90},", 0), 0u) << json;
    // The last step of the second path, roof to c, is the eighth line: id 7, from dot 4 to dot 2.
    // The two max fields hold counts, one more than the highest id.
    EXPECT_NE(json.find("{\"d1\":4,\"d2\":2,\"dash\":false,\"dir\":false,\"id\":7}],"
                        "\"max_dot_index\":5,\"max_line_index\":8}\n"),
              std::string::npos)
        << json;
}

TEST(LeveltoolTest, GeneratedSourcesAreWhatTheGeneratorWrites)
{
    // The files under levels/ have to equal the tool's output exactly. After a change to the
    // generator or the drawings they must be written anew, or this test fails.
    for (const char* key : {"classic", "normal", "hard"}) {
        std::string out;
        ASSERT_EQ(runCommand(kLeveltool + " generate " + key, out), 0) << key;
        // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing two whole level
        // files; the message names the file and the command instead.
        EXPECT_TRUE(out == readFile(std::string(ONESTROKE_SOURCE_DIR) + "/levels/" + key + ".txt"))
            << "levels/" << key << ".txt differs from `leveltool generate " << key << "`";
        ASSERT_EQ(runCommand(kLeveltool + " generate --retired " + key, out), 0) << key;
        EXPECT_TRUE(out == readFile(std::string(ONESTROKE_SOURCE_DIR) + "/levels/retired/" + key + ".txt"))
            << "levels/retired/" << key << ".txt differs from `leveltool generate --retired " << key << "`";
    }
}

TEST(LeveltoolTest, OneWayLinesComeAfterNormalsFirstThirdAndInEveryHardLevel)
{
    // Per level of a source, in play order: whether it has a one-way line.
    auto oneWayLevels = [](const std::string& key) {
        std::vector<bool> out;
        std::istringstream in(readFile(std::string(ONESTROKE_SOURCE_DIR) + "/levels/" + key + ".txt"));
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("level ", 0) == 0)
                out.push_back(false);
            else if (line.rfind("oneway ", 0) == 0 && !out.empty())
                out.back() = true;
        }
        return out;
    };
    const std::vector<bool> classic = oneWayLevels("classic"), normal = oneWayLevels("normal"),
                            hard = oneWayLevels("hard");
    // Has to hold before the iterators below step 50 and 100 places into the list.
    ASSERT_EQ(normal.size(), 150u);
    EXPECT_EQ(std::count(classic.begin(), classic.end(), true), 0);
    EXPECT_EQ(std::count(normal.begin(), normal.begin() + 50, true), 0);
    EXPECT_GT(std::count(normal.begin() + 50, normal.begin() + 100, true), 0);
    // The share has to grow: the last fifty levels need strictly more with a one-way line than the
    // middle fifty.
    EXPECT_GT(std::count(normal.begin() + 100, normal.end(), true),
              std::count(normal.begin() + 50, normal.begin() + 100, true));
    // Counts the levels without a one-way line, so zero means that each hard level has one.
    EXPECT_EQ(std::count(hard.begin(), hard.end(), false), 0);
}

namespace {

// Level id -> the level's dot and path lines, as a source writes them.
std::map<int, std::string> levelBlocks(const std::string& text)
{
    std::map<int, std::string> out;
    std::istringstream in(text);
    std::string line;
    // Zero stands for "no level yet", which keeps lines ahead of the first level out of the map.
    int id = 0;
    while (std::getline(in, line)) {
        // The number starts after the six characters of "level ", and stoi stops at the first
        // character that is no digit: "level 7 first one" gives 7. Titles are dropped that way, so
        // two blocks compare by figure and not by name.
        if (line.rfind("level ", 0) == 0)
            id = std::stoi(line.substr(6));
        else if (id && (line.rfind("dot", 0) == 0 || line.rfind("path", 0) == 0 || line.rfind("oneway", 0) == 0))
            out[id] += line + "\n";
    }
    // The map is sorted by id, so callers can read the highest id from its last entry.
    return out;
}

}  // namespace

namespace {

// The shipped levels beside a copy of the drawings without the classic category's
// first hand-drawn figure, in the fixture's folder.
void changedDrawings(const fs::path& dir)
{
    // Copies the folder layout of levels/, with the drawings, the retired lists and the three
    // sources side by side, so the test can alter the drawings without touching the source tree.
    const fs::path levels = fs::path(ONESTROKE_SOURCE_DIR) / "levels";
    fs::create_directories(dir / "drawings");
    fs::copy(levels / "retired", dir / "retired");
    for (const char* key : {"classic", "normal", "hard"})
        fs::copy(levels / (std::string(key) + ".txt"), dir / (std::string(key) + ".txt"));
    fs::copy(levels / "drawings" / "cells.txt", dir / "drawings" / "cells.txt");
    const std::string figures = readFile((levels / "drawings" / "figures.txt").string());
    // Each hit sits on the line break before a level line. Cutting from the first up to the second
    // removes one whole level and leaves one line break between its neighbours. The drawings need
    // at least two levels, as substr throws when there is no second hit.
    const size_t first = figures.find("\nlevel "), second = figures.find("\nlevel ", first + 1);
    std::ofstream(dir / "drawings" / "figures.txt", std::ios::binary)
        << figures.substr(0, first) + figures.substr(second);
}

// Level seq -> "level_id|passed" of a category, read from a database file.
std::map<int, std::string> levelsBySeq(const std::string& dbPath, int catid)
{
    // Keyed by seq, so two levels with the same seq would fall into one entry. The upgrade test
    // uses this: it compares sizes to find such a clash.
    std::map<int, std::string> rows;
    SqlFile db(dbPath, SqlFile::Mode::ReadOnly);
    // In SQL, joining text with NULL gives NULL. The coalesce makes an unset passed count as 0, so
    // the second column is text the callback can copy.
    db.run(
        "select seq, level_id || '|' || coalesce(passed, 0) from drallevel where catid = " + std::to_string(catid) +
            ";",
        [](void* context, int, char** values, char**) {
            (*static_cast<std::map<int, std::string>*>(context))[std::stoi(values[0])] = values[1];
            return 0;
        },
        &rows);
    return rows;
}

int progressOf(const std::string& dbPath, int catid)
{
    // Stays -1 if the category has no row, which cannot be taken for a real progress.
    int progress = -1;
    SqlFile db(dbPath, SqlFile::Mode::ReadOnly);
    db.run(
        "select progress from dralcat where catid = " + std::to_string(catid) + ";",
        [](void* context, int, char** values, char**) {
            *static_cast<int*>(context) = std::stoi(values[0]);
            return 0;
        },
        &progress);
    return progress;
}

}  // namespace

TEST_F(LeveltoolFiles, ChangedDrawingsKeepEveryShippedIdAndRecordWhatTheyDrop)
{
    changedDrawings(m_dir);
    const fs::path levels = fs::path(ONESTROKE_SOURCE_DIR) / "levels";

    const std::string shipped = readFile((levels / "classic.txt").string());
    std::string out, retired;
    // Both lists come from the same changed drawings: the levels that make up the pack now, and
    // those recorded as dropped from it.
    ASSERT_EQ(runCommand(kLeveltool + " generate classic " + path("drawings"), out), 0);
    ASSERT_EQ(runCommand(kLeveltool + " generate --retired classic " + path("drawings"), retired), 0);
    const auto before = levelBlocks(shipped), after = levelBlocks(out), gone = levelBlocks(retired);
    const auto wasRetired = levelBlocks(readFile((levels / "retired" / "classic.txt").string()));
    // The highest id the category has given so far, counting retired levels as well, so that a
    // retired id is not handed out again. The test for an empty map is needed because rbegin may
    // not be read there.
    const int lastShipped = std::max(before.rbegin()->first, wasRetired.empty() ? 0 : wasRetired.rbegin()->first);
    int dropped = 0;
    // A shipped id has two ways to end: still in the pack with exactly the same figure, or on the
    // retired list. Players' records go by id, so an id that changed its figure would credit them
    // with a level they never drew.
    for (const auto& [id, block] : before) {
        if (after.count(id)) {
            EXPECT_EQ(after.at(id), block) << "level " << id << " changed its figure";
        } else {
            ++dropped;
            EXPECT_EQ(gone.count(id), 1u) << "level " << id << " left the pack unrecorded";
        }
    }
    // Only a lower bound, and it proves that the altered drawings really had an effect.
    EXPECT_GE(dropped, 1);  // the figure taken out of the drawings
    // A retired figure may come back, under its own id; else it stays on the record.
    for (const auto& [id, block] : wasRetired) {
        // The sum has to be exactly 1: 0 means the id was lost, 2 that it is both retired and in
        // play.
        EXPECT_EQ(gone.count(id) + after.count(id), 1u) << "retired level " << id << " fell off the record";
        if (after.count(id)) {
            EXPECT_EQ(after.at(id), block) << "retired level " << id << " came back with another figure";
        }
    }
    for (const auto& [id, block] : after) {
        // What is left are ids seen in neither the shipped nor the retired list, so they are new
        // figures and have to be numbered above all earlier ones.
        if (!before.count(id) && !wasRetired.count(id)) {
            EXPECT_GT(id, lastShipped) << "a new figure took an id the category already gave";
        }
    }
}

TEST_F(LeveltoolFiles, APlayerWhoUpgradesKeepsTheirLevelsInPlaceAndGetsTheNewOnesAfter)
{
    // A player of the shipped pack has passed the first 30 classic levels.
    changedDrawings(m_dir);
    std::string out;
    // The player's copy is built from the untouched sources that changedDrawings copied over; the
    // drawings it altered do not enter here.
    ASSERT_EQ(runCommand(kLeveltool + " build " + path("copy.db") + " " + path("classic.txt") + " " +
                             path("normal.txt") + " " + path("hard.txt"),
                         out),
              0)
        << out;
    {
        // The block closes this connection before the file is read again below.
        SqlFile copy(path("copy.db"), SqlFile::Mode::ReadWrite);
        // The first thirty are picked by seq, the order of play, not by id.
        ASSERT_TRUE(
            copy.ok("update drallevel set passed = 1 where catid = 1 and level_id in (select level_id from "
                    "drallevel where catid = 1 order by seq limit 30);"));
        // Thirty passed and the next one open, hence 31.
        ASSERT_TRUE(copy.ok("update dralcat set progress = 31 where catid = 1;"));
    }
    // Taken after the player's progress is set and before the update, as the state that has to
    // survive.
    const std::map<int, std::string> before = levelsBySeq(path("copy.db"), 1);

    // The pack made from the changed drawings reaches them.
    ASSERT_EQ(runCommand(kLeveltool + " generate classic " + path("drawings"), out), 0);
    // Saved straight away, because the next runCommand empties the string that holds the generated
    // source.
    writeFile("new-classic.txt", out);
    ASSERT_EQ(runCommand(kLeveltool + " build " + path("new.db") + " " + path("new-classic.txt") + " " +
                             path("normal.txt") + " " + path("hard.txt"),
                         out),
              0)
        << out;
    LevelPackUpdate::Added added;
    {
        SqlFile copy(path("copy.db"), SqlFile::Mode::ReadWrite);
        // Adds to the player's own file what it lacks from the new pack, and reports how much that
        // was.
        ASSERT_TRUE(LevelPackUpdate::addMissing(copy, path("new.db"), &added));
    }
    EXPECT_GE(added.levels, 1);
    const std::map<int, std::string> after = levelsBySeq(path("copy.db"), 1);
    // Rows are keyed by seq, so two levels sharing one would make the map smaller than the sum. It
    // also has to stop the test here, or the walk below could run past the end of the map.
    ASSERT_EQ(after.size(), before.size() + size_t(added.levels)) << "two levels share a seq";
    // Every level keeps its place (the first 30 passed, the 31st open), the new ones follow.
    auto rank = after.begin();
    // Walks both maps in step and compares id and passed at equal rank, not at equal seq. The old
    // levels have to come first and in the same order; whatever follows them is new.
    for (const auto& [seq, row] : before) {
        EXPECT_EQ(rank->second, row) << "seq " << seq;
        ++rank;
    }
    // The added levels must not move the player's mark: the 31st level is still the open one.
    EXPECT_EQ(progressOf(path("copy.db"), 1), 31);
}

namespace {

// Every level's category, seq and JSON, and every category row, by key.
std::map<int, std::string> levelRows(const std::string& dbPath, const char* sql)
{
    // The first column of the query is taken as a whole-number key and the second as text. A file
    // that will not open or a query that will not compile gives an empty map, so a caller
    // comparing two results has to make sure that one of them has rows.
    std::map<int, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK) {
            while (sqlite3_step(q) == SQLITE_ROW) {
                // A NULL column comes back as a null pointer, from which a string may not be made;
                // the marker keeps it distinct from empty text.
                const unsigned char* text = sqlite3_column_text(q, 1);
                rows[sqlite3_column_int(q, 0)] = text ? reinterpret_cast<const char*>(text) : "<null>";
            }
        }
        // Also reached when prepare failed: the statement is then null, and finalizing null does
        // nothing.
        sqlite3_finalize(q);
    }
    // Called even after a failed open, since SQLite may hand out a handle then that still has to
    // be released.
    sqlite3_close(db);
    return rows;
}

}  // namespace

TEST_F(LeveltoolFiles, OneWayLinesBuildVerifyAndExportTheirWay)
{
    // The square with its diagonal, sides 1 -> 0 and diagonal 2 -> 0 one-way: only a
    // stroke from c (dot 2) finishes; with the diagonal turned to 0 -> 2 as well, dot 0
    // would be entered twice and never left.
    const std::string head =
        "picture a/game_page/gp_edit_area.png 600 600\n"
        "picture a/game_page/gp_dot_gray.png 74 74\n"
        "category 2 1 普通\n"
        "level 77 square\n"
        "dot a 160 140  b 480 140  c 480 460  d 160 460\n";
    // Dot a ends two arrows and one two-way line. From c a stroke can take c a d c b a, tracing
    // all five lines.
    writeFile("oneway.txt", head + "oneway b a\npath b c d a\noneway c a\n");
    // Here all three lines at dot a are arrows into it. A stroke that enters a cannot leave again,
    // so it can trace one of the three at most.
    writeFile("blocked.txt", head + "oneway b a\npath b c d\noneway d a\noneway c a\n");
    std::string out;
    ASSERT_EQ(runCommand(kLeveltool + " build " + path("one.db") + " " + path("oneway.txt"), out), 0) << out;
    ASSERT_EQ(runCommand(kLeveltool + " verify " + path("one.db"), out), 0) << out;
    EXPECT_NE(out.find("oneway pass, spacing pass"), std::string::npos) << out;
    EXPECT_NE(out.find("; stroke 2 "), std::string::npos) << out;
    // The lookup copies the text out of a temporary map. Had the level not been stored, it would
    // give an empty string and the checks below would fail.
    const std::string json = levelRows(path("one.db"), "select level_id, data from drallevel;")[77];
    // The dir flag marks a one-way line and d1 -> d2 is its way: "oneway b a" is stored as 1 -> 0,
    // not sorted by dot.
    EXPECT_NE(json.find("{\"d1\":1,\"d2\":0,\"dash\":false,\"dir\":true,\"id\":0},"
                        "{\"d1\":1,\"d2\":2,\"dash\":false,\"dir\":false,\"id\":1}"),
              std::string::npos)
        << json;

    // The export writes the one-way runs as such, and building it gives the same level.
    ASSERT_EQ(runCommand(kLeveltool + " export " + path("one.db") + " " + path("src"), out), 0) << out;
    std::ifstream in(m_dir / "src/normal.txt");
    std::stringstream text;
    text << in.rdbuf();
    // Runs of one-way and of plain lines stay apart and in their order, which is what keeps the
    // line ids the same when the text is built again.
    EXPECT_NE(text.str().find("oneway b a\npath b c d a\noneway c a\n"), std::string::npos) << text.str();
    ASSERT_EQ(runCommand(kLeveltool + " build " + path("again.db") + " " + path("src/normal.txt"), out), 0) << out;
    EXPECT_EQ(levelRows(path("again.db"), "select level_id, data from drallevel;")[77], json);

    // The reasons for a refusal go to standard error, so the command is wrapped to bring them into
    // the output.
    EXPECT_NE(runCommand("(" + kLeveltool + " check " + path("blocked.txt") + " 2>&1)", out), 0);
    EXPECT_NE(out.find("oneway: no stroke traces every line"), std::string::npos) << out;
}

TEST_F(LeveltoolFiles, VerifyFailsAOneWayLineWithNoRoomForArrowheadsClearOfACrossing)
{
    // An 80-unit line crossed in its middle: 28 units show between its dots, and the
    // crossing wants 26 either side of it. As a two-way line the level is sound, and so
    // it is with the 200-unit line that crosses it one-way instead.
    const std::string head =
        "picture a/game_page/gp_edit_area.png 600 600\n"
        "picture a/game_page/gp_dot_gray.png 74 74\n"
        "category 2 1 普通\n"
        "level 78 crossed\n"
        "dot a 280 300  b 360 300  c 320 200  d 320 400\n";
    // All three cases have the same dots and the same lines; only which line is one-way changes.
    // That pins the failure on the short arrow and not on the crossing itself.
    const struct {
        const char* name;
        const char* lines;
        int status;
        const char* says;
    } cases[] = {
        {"crossed", "oneway a b\npath c d b\n", 1,
         ", arrows FAIL (one-way line 0 has no room for arrowheads clear of its crossings and dots)"},
        {"two-way", "path a b\npath c d b\n", 0, ", trace pass;"},
        {"the long line one-way", "path a b\noneway c d\npath d b\n", 0, ", arrows pass"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("level.txt", head + c.lines);
        std::string out;
        // Building accepts all three, including the one that verify then refuses, so the arrow
        // check is seen to belong to verify.
        ASSERT_EQ(runCommand(kLeveltool + " build " + path("level.db") + " " + path("level.txt"), out), 0) << out;
        EXPECT_EQ(runCommand(kLeveltool + " verify " + path("level.db"), out), c.status) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        // The arrows check appears in the report only for a level that has a one-way line.
        EXPECT_EQ(out.find(", arrows ") != std::string::npos, std::string(c.name) != "two-way") << out;
    }
}

TEST_F(LeveltoolFiles, TwiceLinesBuildVerifyAndExportTheirWay)
{
    // A square ring with the diagonal a -> c one-way and traced twice, and the other
    // diagonal b-d traced twice either way: the ring must bring the stroke back into a
    // between the two passes of a -> c.
    const std::string head =
        "picture a/game_page/gp_edit_area.png 600 600\n"
        "picture a/game_page/gp_dot_gray.png 74 74\n"
        "category 2 1 普通\n"
        "level 78 square\n"
        "dot a 160 140  b 480 140  c 480 460  d 160 460\n";
    // Four sides traced once and two diagonals traced twice. Counting passes, each dot has four,
    // so none is odd and the stroke ends where it began.
    writeFile("twice.txt", head + "path a b c d a\ntwice oneway a c\ntwice b d\n");
    // Twice arrows a -> b and c -> b: b is entered four times and never left.
    writeFile("blocked.txt", head + "twice oneway a b\ntwice oneway c b\npath a d c\n");
    std::string out;
    ASSERT_EQ(runCommand(kLeveltool + " build " + path("two.db") + " " + path("twice.txt"), out), 0) << out;
    ASSERT_EQ(runCommand(kLeveltool + " verify " + path("two.db"), out), 0) << out;
    // The header counts six lines, not eight: a twice line is one line, and the number of those is
    // given after it.
    EXPECT_NE(out.find("level 78 cat 2 seq 1 dots 4 lines 6 twice 2: json pass"), std::string::npos) << out;
    EXPECT_NE(out.find("odd pass, oneway pass"), std::string::npos) << out;
    EXPECT_NE(out.find("trace pass"), std::string::npos) << out;
    const std::string json = levelRows(path("two.db"), "select level_id, data from drallevel;")[78];
    // A twice line is stored once with dash true, and dir says separately whether it is one-way:
    // the diagonal a-c has both set, b-d only dash.
    EXPECT_NE(json.find("{\"d1\":3,\"d2\":0,\"dash\":false,\"dir\":false,\"id\":3},"
                        "{\"d1\":0,\"d2\":2,\"dash\":true,\"dir\":true,\"id\":4},"
                        "{\"d1\":1,\"d2\":3,\"dash\":true,\"dir\":false,\"id\":5}"),
              std::string::npos)
        << json;
    // The stroke walks eight passes over six lines: nine dots.
    const std::string answer = out.substr(out.find("; stroke ") + 9);
    // The dots are counted by the spaces between them, up to the semicolon that ends the list:
    // eight passes need nine dots and so eight spaces.
    EXPECT_EQ(std::count(answer.begin(), answer.begin() + std::ptrdiff_t(answer.find(';')), ' '), 8) << answer;

    ASSERT_EQ(runCommand(kLeveltool + " export " + path("two.db") + " " + path("src"), out), 0) << out;
    const std::string text = readFile((m_dir / "src/normal.txt").string());
    // The exporter has to write plain, twice one-way and twice lines as separate runs, or the
    // rebuilt level would lose a flag.
    EXPECT_NE(text.find("path a b c d a\ntwice oneway a c\ntwice b d\n"), std::string::npos) << text;
    ASSERT_EQ(runCommand(kLeveltool + " build " + path("again.db") + " " + path("src/normal.txt"), out), 0) << out;
    EXPECT_EQ(levelRows(path("again.db"), "select level_id, data from drallevel;")[78], json);

    EXPECT_NE(runCommand("(" + kLeveltool + " check " + path("blocked.txt") + " 2>&1)", out), 0);
    EXPECT_NE(out.find("oneway: no stroke traces every line"), std::string::npos) << out;
}

TEST_F(LeveltoolFiles, ExportThenBuildGivesThePackBackByteForByte)
{
    std::string out;
    ASSERT_EQ(runCommand(kLeveltool + " export " + kPack + " " + path("src"), out), 0) << out;
    for (const char* file : {"classic.txt", "normal.txt", "hard.txt"}) {
        EXPECT_TRUE(fs::exists(m_dir / "src" / file)) << file;
    }
    ASSERT_EQ(runCommand(kLeveltool + " build " + path("again.db") + " " + path("src/classic.txt") + " " +
                             path("src/normal.txt") + " " + path("src/hard.txt"),
                         out),
              0)
        << out;
    // The columns are joined into one text a row, so a single comparison covers category, place
    // and JSON. What has to match is this content, not the database files as such.
    const char* levels = "select level_id, catid || '|' || seq || '|' || data from drallevel;";
    const char* categories = "select catid, catname || '|' || progress from dralcat;";
    const std::map<int, std::string> shipped = levelRows(kPack, levels);
    // An unreadable pack would give an empty map, and two empty maps are equal; this keeps the
    // comparison from passing that way.
    ASSERT_FALSE(shipped.empty());
    EXPECT_TRUE(shipped == levelRows(path("again.db"), levels));
    EXPECT_TRUE(levelRows(kPack, categories) == levelRows(path("again.db"), categories));
    EXPECT_EQ(runCommand(kLeveltool + " verify --quiet " + path("again.db"), out), 0) << out;
}

TEST_F(LeveltoolFiles, ExportClosesUpAnEditedLevelsIdsAndReportsWhatItLeavesOut)
{
    // Level 7 as design mode leaves it after deleting dots 1, 3, 4 and lines 0, 2, 3, 5;
    // level 8 is no JSON; level 9 has no category.
    writeDatabase("edited.db",
                  {"insert into dralcat values(1, '经典', 3);",
                   "insert into drallevel(level_id,catid,data,seq) values(7,1,'{\"dotmap\":[{\"id\":0,\"x\":220,"
                   "\"y\":200},{\"id\":2,\"x\":420,\"y\":200},{\"id\":5,\"x\":320,\"y\":400}],\"linemap\":[{\"d1\":"
                   "0,\"d2\":2,\"id\":1},{\"d1\":2,\"d2\":5,\"id\":4},{\"d1\":0,\"d2\":5,\"id\":6}],\"max_dot_index\":"
                   "6,\"max_line_index\":7}',2);",
                   "insert into drallevel(level_id,catid,data,seq) values(8,1,'not json',1);",
                   "insert into drallevel(level_id,catid,data,seq) values(9,3,'{}',1);"});
    std::string out;
    // Two levels are left out, so the status is 1, yet the sound level is still exported.
    EXPECT_EQ(runCommand(kLeveltool + " export " + path("edited.db") + " " + path("src"), out), 1);
    EXPECT_NE(out.find("level 8: left out: level JSON does not parse"), std::string::npos) << out;
    EXPECT_NE(out.find("level 9: left out: no such category"), std::string::npos) << out;

    std::ifstream in(m_dir / "src/classic.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "# Exported from a level database by leveltool export.\n"
              "picture a/game_page/gp_edit_area.png 600 600\n"
              "picture a/game_page/gp_dot_gray.png 74 74\n"
              "category 1 3 经典\n"
              "\n"
              "level 7\n"
              "dot a 220 200  b 420 200  c 320 400\n"
              "path a b c\n"
              "path a c\n");
    ASSERT_EQ(runCommand(kLeveltool + " build " + path("again.db") + " " + path("src/classic.txt"), out), 0) << out;
    EXPECT_EQ(levelRows(path("again.db"), "select level_id, data from drallevel;")[7],
              "{\"dotmap\":[{\"id\":0,\"x\":220,\"y\":200},{\"id\":1,\"x\":420,\"y\":200},{\"id\":2,\"x\":320,\"y\":"
              "400}],\"linemap\":[{\"d1\":0,\"d2\":1,\"dash\":false,\"dir\":false,\"id\":0},{\"d1\":1,\"d2\":2,"
              "\"dash\":false,\"dir\":false,\"id\":1},{\"d1\":0,\"d2\":2,\"dash\":false,\"dir\":false,\"id\":2}],"
              "\"max_dot_index\":3,\"max_line_index\":3}\n");
    // No garbage.txt was written in this test, so this is an export from a file that does not
    // exist, which gives 2 and not the 1 for levels left out.
    EXPECT_EQ(runCommand(kLeveltool + " export " + path("garbage.txt") + " " + path("none"), out), 2);
}
