// The level rows of a load read on helper threads while the query goes on: the levels
// and what their reading says come out in the order the rows went in, the same as on
// one thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LevelRowReader.h"

namespace {

const char* const kTwoDots =
    R"({"dotmap":[{"id":0,"x":10,"y":5},{"id":1,"x":20,"y":5}],)"
    R"("linemap":[{"d1":0,"d2":1,"dash":false,"dir":false,"id":0}],"max_dot_index":2,"max_line_index":1})";
const char* const kLineToItself = R"({"dotmap":[{"id":0,"x":10,"y":5}],"linemap":[{"d1":0,"d2":0,"id":3}]})";
const char* const kNotJson = "{\"dotmap\":[";

struct RowCase {
    const char* id;
    const char* data;  // null: NULL
    const char* catid;
    const char* seq;
};

// What a read level shows of itself, and the log lines its row gave, in one text.
std::string describe(const LevelRowReader::Read& read)
{
    std::string text;
    if (read.level) {
        const DralLevel& l = *read.level;
        text = "level " + std::to_string(l.level_id) + " cat " + std::to_string(l.catid) + " seq " +
               std::to_string(l.seq) + " passed " + std::to_string(l.passed) + " dots " +
               std::to_string(l.dotmap.size()) + " lines " + std::to_string(l.linemap.size()) +
               (l.figureRefused ? " refused" : "");
    } else {
        text = "(note)";
    }
    for (const std::string& note : read.notes)
        text += " | " + note;
    return text;
}

std::vector<std::string> readAll(int threads, const std::vector<RowCase>& rows, size_t noteAfter)
{
    LevelRowReader reader(threads);
    for (size_t i = 0; i < rows.size(); ++i) {
        char* values[] = {const_cast<char*>(rows[i].id), const_cast<char*>("1"), const_cast<char*>(rows[i].data),
                          const_cast<char*>(rows[i].catid), const_cast<char*>(rows[i].seq)};
        reader.take(5, values);
        if (i + 1 == noteAfter)
            reader.note("load levels of category 4 failed: disk I/O error");
    }
    std::vector<std::string> described;
    for (LevelRowReader::Read& read : reader.finish()) {
        described.push_back(describe(read));
        if (read.level) {
            read.level->deleteFigure();
            delete read.level;
        }
    }
    return described;
}

TEST(LevelRowReaderTest, LevelsAndTheirLogLinesComeInTheOrderOfTheRowsOnOneThreadOrSeveral)
{
    const std::vector<RowCase> rows = {
        {"11", kTwoDots, "1", "3"},      {"12", nullptr, "1", "4"},  {"13", kNotJson, "2", "1"},
        {"14", kLineToItself, "2", "2"}, {"15", kTwoDots, "4", "9"},
    };
    const std::vector<std::string> expected = {
        "level 11 cat 1 seq 3 passed 1 dots 2 lines 1",
        "level 12 cat 1 seq 4 passed 1 dots 0 lines 0 refused | level 12: no level JSON (NULL), no figure",
        "level 13 cat 2 seq 1 passed 1 dots 0 lines 0 refused | level 13: level JSON does not parse, no figure: "
        "* Line 1, Column 12\n  Syntax error: value, object or array expected.\n",
        "level 14 cat 2 seq 2 passed 1 dots 0 lines 0 refused | level 14: line 3 joins dot 0 to itself, no figure",
        "(note) | load levels of category 4 failed: disk I/O error",
        "level 15 cat 4 seq 9 passed 1 dots 2 lines 1",
    };
    for (int threads : {0, 1, 3}) {
        SCOPED_TRACE("helper threads: " + std::to_string(threads));
        EXPECT_EQ(readAll(threads, rows, 4), expected);
    }
}

// Many more rows than a helper takes at a time, every seventh without a text: each
// level and each log line stays at its row's place.
TEST(LevelRowReaderTest, AThousandRowsKeepTheirOrderAcrossHelpers)
{
    std::vector<std::string> ids, seqs;
    for (int i = 1; i <= 1000; ++i) {
        ids.push_back(std::to_string(i));
        seqs.push_back(std::to_string(1001 - i));
    }
    std::vector<RowCase> rows;
    for (size_t i = 0; i < ids.size(); ++i)
        rows.push_back({ids[i].c_str(), (i + 1) % 7 == 0 ? nullptr : kTwoDots, "2", seqs[i].c_str()});
    const std::vector<std::string> read = readAll(3, rows, 0);
    ASSERT_EQ(read.size(), 1000u);
    EXPECT_EQ(read[0], "level 1 cat 2 seq 1000 passed 1 dots 2 lines 1");
    EXPECT_EQ(read[6],
              "level 7 cat 2 seq 994 passed 1 dots 0 lines 0 refused | level 7: no level JSON (NULL), no figure");
    EXPECT_EQ(read[999], "level 1000 cat 2 seq 1 passed 1 dots 2 lines 1");
    for (size_t i = 0; i < read.size(); ++i) {
        const std::string prefix = "level " + std::to_string(i + 1) + " cat 2 seq " + std::to_string(1000 - i) + " ";
        EXPECT_EQ(read[i].rfind(prefix, 0), 0u) << read[i];
        EXPECT_EQ(read[i].find("refused") != std::string::npos, (i + 1) % 7 == 0) << read[i];
    }
}

// A load that stops before finish (the manager going away mid-query) frees what its
// helpers read; the sanitizer build reports anything left.
TEST(LevelRowReaderTest, RowsNeverFinishedAreFreedWithTheReader)
{
    LevelRowReader reader(2);
    for (int i = 0; i < 50; ++i) {
        const std::string id = std::to_string(i);
        char* values[] = {const_cast<char*>(id.c_str()), nullptr, const_cast<char*>(kTwoDots), const_cast<char*>("1"),
                          const_cast<char*>(id.c_str())};
        reader.take(5, values);
    }
}

}  // namespace
