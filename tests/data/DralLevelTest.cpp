// Level records and their JSON: the exact text the game writes, what it reads back,
// how it treats members of the wrong kind, and the saves into a real database file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataTestFolder.h"
#include "data/DralCategory.h"
#include "data/DralJson.h"
#include "data/DralLevel.h"

namespace {

// Records read from JSON are the level's to keep for the process; a test frees them.
struct ReadLevel {
    DralLevel level;
    // Deletes every dot and line still in the maps, so only a level filled by updateLevelData()
    // belongs in here. Dots and lines on the test's stack must never be added to it, and a
    // ReadLevel must not be copied, or the records would be deleted twice.
    ~ReadLevel()
    {
        for (auto& e : level.dotmap)
            delete e.second;
        for (auto& e : level.linemap)
            delete e.second;
    }
};

// Returns void because ASSERT_TRUE needs it. A text that does not parse ends only this helper: the
// level stays as it was and the calling test goes on.
void readInto(ReadLevel& out, const std::string& text)
{
    Json::Value root;
    ASSERT_TRUE(DralJson::parse(text, root)) << text;
    out.level.updateLevelData(root);
}

class QuietLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink holds `this`, so TearDown() has to remove it before the fixture is destroyed; a
        // later log line would otherwise write into a dead object.
        m_sink = engine::addLogSink([this](const std::string& l) { m_log.push_back(l); });
        engine::setLogToStderr(false);
    }
    void TearDown() override
    {
        engine::removeLogSink(m_sink);
        engine::setLogToStderr(true);
    }
    // Compares whole lines, so a logged JSON text has to be given with its closing line feed.
    bool logged(const std::string& line) const
    {
        for (const auto& l : m_log) {
            if (l == line)
                return true;
        }
        return false;
    }
    std::vector<std::string> m_log;
    int m_sink = -1;
};

using LevelJsonTest = QuietLog;

TEST_F(LevelJsonTest, WritesTheCompactSortedText)
{
    DralLevel empty;
    EXPECT_EQ(empty.jsonString(), "{\"dotmap\":null,\"linemap\":null,\"max_dot_index\":0,\"max_line_index\":0}\n");

    DralLevel level;
    DralDot a, b;
    // Coordinates are cut towards zero when written: 12.9 becomes 12 and -3.7 becomes -3, where
    // rounding down would give -4.
    a.position = {12.9f, -3.7f};
    b.position = {600.2f, 0.0f};
    // Lines name their dots by id, not by pointer. 0 and 1 are right here because a new level
    // numbers its dots from 0 in the order they are added.
    DralLine line(0, 1);
    line.dash = true;
    level.addDot(&a);
    level.addDot(&b);
    level.addLine(&line);
    const std::string expected =
        "{\"dotmap\":[{\"id\":0,\"x\":12,\"y\":-3},{\"id\":1,\"x\":600,\"y\":0}],"
        "\"linemap\":[{\"d1\":0,\"d2\":1,\"dash\":true,\"dir\":false,\"id\":0}],"
        "\"max_dot_index\":2,\"max_line_index\":1}\n";
    EXPECT_EQ(level.jsonString(), expected);
    EXPECT_TRUE(logged("result string:" + expected));
}

TEST_F(LevelJsonTest, ReadsBackWhatItWrote)
{
    DralLevel level;
    // Sized once and never grown: the level keeps pointers to the elements, which a reallocation
    // would leave dangling.
    std::vector<DralDot> dots(4);
    dots[0].position = {10, 20};
    dots[1].position = {-5.5f, 300};
    dots[2].position = {100, 100};
    dots[3].position = {1, 2};
    for (DralDot& d : dots)
        level.addDot(&d);
    level.delDot(&dots[2]);  // leaves a gap in the ids
    DralLine l1(0, 1), l2(1, 3), l3(3, 0);
    l2.dir = true;
    l3.dash = true;
    level.addLine(&l1);
    level.addLine(&l2);
    level.addLine(&l3);

    ReadLevel back;
    readInto(back, level.jsonString());
    const DralLevel& r = back.level;
    // The next free id is stored too, so it comes back as 4 although only three dots are left, and
    // the deleted id 2 is not given out again.
    EXPECT_EQ(r.max_dot_index, 4);
    EXPECT_EQ(r.max_line_index, 3);
    ASSERT_EQ(r.dotmap.size(), 3u);
    EXPECT_EQ(r.dotmap.count(2), 0u);
    EXPECT_EQ(r.dotmap.at(1)->position.x, -5.0f);
    EXPECT_EQ(r.dotmap.at(1)->position.y, 300.0f);
    EXPECT_EQ(r.dotmap.at(3)->id, 3);
    ASSERT_EQ(r.linemap.size(), 3u);
    EXPECT_EQ(r.linemap.at(1)->d1, 1);
    EXPECT_EQ(r.linemap.at(1)->d2, 3);
    EXPECT_TRUE(r.linemap.at(1)->dir);
    EXPECT_FALSE(r.linemap.at(1)->dash);
    EXPECT_TRUE(r.linemap.at(2)->dash);
    // Writing the level read back gives the same text: the fractions were already lost in the
    // first write, where -5.5 became -5.
    EXPECT_EQ(back.level.jsonString(), level.jsonString());
}

struct ReadCase {
    const char* name;
    const char* json;
    // Expected figure: dots as "id:x,y" and lines as "id:d1-d2[dash][dir]" in id order.
    std::vector<std::string> dots, lines;
    int maxDot, maxLine;
};

// Follows the map's key order, so the expected lists are sorted by id whatever the order in the
// JSON. Coordinates are cut to whole numbers.
std::vector<std::string> describeDots(const DralLevel& l)
{
    std::vector<std::string> out;
    for (const auto& e : l.dotmap) {
        out.push_back(std::to_string(e.first) + ":" + std::to_string(int(e.second->position.x)) + "," +
                      std::to_string(int(e.second->position.y)));
    }
    return out;
}

std::vector<std::string> describeLines(const DralLevel& l)
{
    std::vector<std::string> out;
    for (const auto& e : l.linemap) {
        const DralLine* line = e.second;
        out.push_back(std::to_string(e.first) + ":" + std::to_string(line->d1) + "-" + std::to_string(line->d2) +
                      (line->dash ? "dash" : "") + (line->dir ? "dir" : ""));
    }
    return out;
}

TEST_F(LevelJsonTest, ReadsOnlyMembersOfTheRightKind)
{
    // A member of the wrong kind leaves the field at its default. Flags also take integers,
    // nonzero meaning true. An index given as text is read up to the first character that does not
    // fit, so " -12abc" gives -12, and is held at the int limit, while the plain number 4294967296
    // is ignored. In a dot, reals and texts do not count, not even 1e2. Entries that are no
    // objects become records with id 0, and a later record replaces an earlier one with the same
    // id, so [3,null,[1]] leaves a single dot.
    const std::vector<ReadCase> cases = {
        {"flags as integers",
         R"({"linemap":[{"id":0,"d1":1,"d2":2,"dash":1,"dir":0},{"id":1,"dash":0,"dir":7}]})",
         {},
         {"0:1-2dash", "1:0-0dir"},
         0,
         0},
        {"missing d1", R"({"linemap":[{"id":4,"d2":3}]})", {}, {"4:0-3"}, 0, 0},
        {"indices as text", R"({"max_dot_index":"7","max_line_index":" -12abc"})", {}, {}, 7, -12},
        {"text without digits", R"({"max_dot_index":"abc"})", {}, {}, 0, 0},
        {"indices of other kinds", R"({"max_dot_index":7.5,"max_line_index":true})", {}, {}, 0, 0},
        {"index beyond int", R"({"max_dot_index":4294967296,"max_line_index":"99999999999"})", {}, {}, 0, 2147483647},
        {"same dot id twice", R"({"dotmap":[{"id":1,"x":1,"y":1},{"id":1,"x":2,"y":2}]})", {"1:2,2"}, {}, 0, 0},
        {"reals and texts in a dot",
         R"({"dotmap":[{"id":2,"x":1.5,"y":"9"},{"x":1e2,"y":-4}]})",
         {"0:0,-4", "2:0,0"},
         {},
         0,
         0},
        {"entries that are no objects", R"({"dotmap":[3,null,[1]],"linemap":["a"]})", {"0:0,0"}, {"0:0-0"}, 0, 0},
        {"maps of other kinds", R"({"dotmap":{"id":1},"linemap":5,"max_dot_index":null})", {}, {}, 0, 0},
        {"comments allowed", "{\"max_dot_index\":3 /* later */, // note\n\"max_line_index\":2}", {}, {}, 3, 2},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new level for each case, so that a 0 in the result is the untouched default and not a
        // leftover.
        ReadLevel r;
        readInto(r, c.json);
        EXPECT_EQ(describeDots(r.level), c.dots);
        EXPECT_EQ(describeLines(r.level), c.lines);
        EXPECT_EQ(r.level.max_dot_index, c.maxDot);
        EXPECT_EQ(r.level.max_line_index, c.maxLine);
    }
}

TEST_F(LevelJsonTest, DocumentThatIsNoObjectLeavesTheLevelAlone)
{
    for (const char* text : {"[1,2]", "null", "7", "\"level\""}) {
        SCOPED_TRACE(text);
        // Without this, the message logged for one text would satisfy the check for the next.
        m_log.clear();
        ReadLevel r;
        // Differs from the default 0, so a reset of the level would show.
        r.level.max_dot_index = 3;
        readInto(r, text);
        EXPECT_TRUE(logged("-- parse level failed --"));
        EXPECT_EQ(r.level.max_dot_index, 3);
        EXPECT_TRUE(r.level.dotmap.empty());
    }
}

TEST_F(LevelJsonTest, ParserFailuresAndLibraryThrowsAreFailedParses)
{
    const std::vector<std::string> bad = {
        std::string(2000, '['),                           // deeper than the library allows: it throws
        std::string(2000, '[') + std::string(2000, ']'),  // well formed but just as deep
        "{\"dotmap\":[",                                  // truncated
        "",                                               // empty
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text.substr(0, 20));
        // Starts as 7 so that isNull() below proves the failed parse cleared it; `ok` starts as
        // true for the same reason.
        Json::Value root(7);
        std::string why;
        bool ok = true;
        EXPECT_NO_THROW(ok = DralJson::parse(text, root, &why));
        EXPECT_FALSE(ok);
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(root.isNull());
    }
    // Too deep is refused before the library, which would throw where nothing catches
    // (the browser build); just within the bound still parses.
    Json::Value root;
    std::string why;
    EXPECT_FALSE(DralJson::parse(std::string(101, '[') + std::string(101, ']'), root, &why));
    EXPECT_NE(why.find("nested deeper than 100"), std::string::npos) << why;
    // The quote stands inside a comment. A depth count that took it for the start of a string
    // would skip the 10000 brackets after it.
    EXPECT_FALSE(DralJson::parse("/* \" */" + std::string(10000, '['), root, &why)) << "a comment hides no depth";
    EXPECT_NE(why.find("nested deeper than 100"), std::string::npos) << why;
    EXPECT_TRUE(DralJson::parse(std::string(100, '[') + std::string(100, ']'), root, &why)) << why;
}

TEST_F(LevelJsonTest, TextAfterTheDocumentIsIgnored)
{
    // The stored form ends in a line feed; whatever follows the closing brace is not
    // read, so the document before it is the level.
    Json::Value root;
    std::string why;
    // Fatal on failure, because the lookups below need a parsed object.
    ASSERT_TRUE(DralJson::parse("{\"a\":1,\"b\":[2]} trailing", root, &why));
    EXPECT_TRUE(why.empty()) << why;
    ASSERT_TRUE(root.isObject());
    EXPECT_EQ(root.size(), 2u);
    EXPECT_EQ(root["a"].asInt(), 1);
    EXPECT_EQ(root["b"][0].asInt(), 2);
}

TEST_F(LevelJsonTest, IdsAreNeverHandedOutTwice)
{
    DralLevel level;
    // max_dot_index is the next id to give out, not the highest in use: the first dot gets 5 and
    // the counter moves to 6.
    level.max_dot_index = 5;
    DralDot a, b;
    level.addDot(&a);
    EXPECT_EQ(a.id, 5);
    EXPECT_EQ(level.max_dot_index, 6);
    // Removing a dot does not lower the counter. Since lines refer to dots by id, a reused id
    // could tie an old line to a new dot.
    level.delDot(&a);
    EXPECT_TRUE(level.dotmap.empty());
    level.addDot(&b);
    EXPECT_EQ(b.id, 6);
    EXPECT_EQ(a.id, 5) << "a detached dot keeps its id";

    DralLine l1(0, 1), l2(1, 2);
    level.addLine(&l1);
    level.delLine(&l1);
    level.addLine(&l2);
    EXPECT_EQ(l2.id, 1);
    EXPECT_EQ(level.linemap.size(), 1u);
    // Null pointers are ignored and use up no id: the counters stay at 7 after two dots and at 2
    // after two lines.
    level.addDot(nullptr);
    level.addLine(nullptr);
    level.delDot(nullptr);
    EXPECT_EQ(level.max_dot_index, 7);
    EXPECT_EQ(level.max_line_index, 2);
}

TEST_F(LevelJsonTest, AnswerTextAndReading)
{
    EXPECT_EQ(DralLevel::answerJson({3, 0, 12}), "[{\"id\":3},{\"id\":0},{\"id\":12}]\n");

    DralLevel level;
    // Already holds an id, to show that reading appends to the answer instead of replacing it.
    level.answer = {9};
    Json::Value root;
    ASSERT_TRUE(DralJson::parse(R"([{"id":1},{"id":"2"},{"x":3},5,{"id":2.5},{"id":4}])", root));
    // Only objects with an integer id count. From the six entries 1 and 4 are taken; the text "2",
    // the object without an id, the bare 5 and the real 2.5 are passed over.
    level.updateLevelAnswer(root);
    EXPECT_EQ(level.answer, (std::vector<int>{9, 1, 4}));

    ASSERT_TRUE(DralJson::parse(R"({"id":1})", root));
    // An object in place of the array is only logged, and the three ids read before stay.
    level.updateLevelAnswer(root);
    EXPECT_TRUE(logged("parse later"));
    EXPECT_EQ(level.answer.size(), 3u);
}

TEST_F(LevelJsonTest, PrintAllListsDotsThenLines)
{
    DralLevel level;
    DralDot d;
    d.position = {1.5f, 2};
    DralLine l(0, 0);
    level.addDot(&d);
    level.addLine(&l);
    // The comparison below is with the whole log, so anything logged while building the level has
    // to go first.
    m_log.clear();
    level.printAll();
    // The printout gives coordinates with two decimals, 1.50 here, where the JSON would cut them
    // to whole numbers.
    EXPECT_EQ(m_log, (std::vector<std::string>{"====== cclevel print all ======", "dot 0: 1.50,2.00", "line 0: 0,0"}));
}

TEST(DralCategoryTest, NameIsCutAtACharacterBoundary)
{
    const std::string zhong = "\xe4\xb8\xad";  // one three-byte character
    std::string twelve;
    for (int i = 0; i < 12; ++i)
        twelve += zhong;
    // A stored name has at most 35 bytes and never ends in part of a UTF-8 character. Twelve
    // three-byte characters are 36 bytes, so the cut goes back to eleven, 33 bytes. After 34
    // single bytes a two-byte character would end at 36 and is dropped whole, while a four-byte
    // one ending exactly at 35 stays.
    const struct {
        const char* what;
        std::string name;
        std::string stored;
    } cases[] = {
        {"fits", std::string(35, 'a'), std::string(35, 'a')},
        {"one byte over", std::string(36, 'b'), std::string(35, 'b')},
        {"three-byte characters", twelve, twelve.substr(0, 33)},
        {"two-byte character across the end", std::string(34, 'c') + "\xc3\xa9", std::string(34, 'c')},
        {"four-byte character ending at 35", std::string(31, 'd') + "\xf0\x9f\x98\x80" + "e",
         std::string(31, 'd') + "\xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DralCategory category(4, c.name.c_str(), 2);
        EXPECT_EQ(std::string(category.catname), c.stored);
        EXPECT_EQ(category.catid, 4);
        EXPECT_EQ(category.progress, 2);
    }
    // A null name is accepted and stored as an empty one.
    EXPECT_STREQ(DralCategory(1, nullptr, 0).catname, "");
}

// --- saves into the level's row ---------------------------------------------------

class LevelSaveTest : public DataTestFolder {
protected:
    // The base goes first, since it sets up the folder the file is written to. The row has to
    // exist because the saves are updates by level_id; its answer is left NULL.
    void SetUp() override
    {
        DataTestFolder::SetUp();
        makePlayerDb("insert into drallevel(level_id,catid,data,seq) values(7,1,'{}',7);");
    }
};

TEST_F(LevelSaveTest, GeometryAndCategoryGoIntoTheRow)
{
    DralLevel level;
    level.level_id = 7;
    level.catid = 2;
    level.seq = 99;  // not written by this save
    DralDot a, b;
    b.position = {50, 60};
    DralLine line(0, 1);
    level.addDot(&a);
    level.addDot(&b);
    level.addLine(&line);
    const std::string json = level.jsonString();
    level.saveToDB();
    // queryValue() opens the file through a connection of its own, so this sees what reached the
    // file and not what the game's connection holds.
    EXPECT_EQ(queryValue("select data from drallevel where level_id = 7"), json);
    EXPECT_EQ(queryValue("select catid from drallevel where level_id = 7"), "2");
    EXPECT_EQ(queryValue("select seq from drallevel where level_id = 7"), "7");
    const std::string sql = "update drallevel set data = '" + json + "', catid = 2 where level_id = 7;";
    EXPECT_TRUE(logged("sql str len:" + std::to_string(sql.size()) + " " + sql));
}

TEST_F(LevelSaveTest, LargeLevelIsSavedWhole)
{
    // Far beyond any fixed statement buffer.
    DralLevel level;
    level.level_id = 7;
    // Sized up front, as the level keeps pointers to these dots.
    std::vector<DralDot> dots(2000);
    for (size_t i = 0; i < dots.size(); ++i) {
        // Lays the dots out in rows of 640: dot 639 lies at (639, 0) and dot 640 at (0, 1).
        dots[i].position = {float(i % 640), float(i / 640)};
        level.addDot(&dots[i]);
    }
    const std::string json = level.jsonString();
    // Makes sure the text really is large; with a short one the test would prove nothing.
    ASSERT_GT(json.size(), 30000u);
    level.saveToDB();
    EXPECT_EQ(queryValue("select data from drallevel where level_id = 7"), json);
}

TEST_F(LevelSaveTest, AnswerIsStoredAndAnEmptyStrokeIsNot)
{
    DralLevel level;
    level.level_id = 7;
    // An empty stroke runs no statement at all: nothing is logged and the column stays NULL.
    level.saveAnswerToDB({});
    EXPECT_FALSE(loggedContaining("sql str len"));
    EXPECT_EQ(queryValue("select answer from drallevel where level_id = 7"), "<null>");

    level.saveAnswerToDB({2, 0, 1, 2});
    EXPECT_EQ(queryValue("select answer from drallevel where level_id = 7"),
              "[{\"id\":2},{\"id\":0},{\"id\":1},{\"id\":2}]\n");
    EXPECT_TRUE(logged("save anser json :[{\"id\":2},{\"id\":0},{\"id\":1},{\"id\":2}]\n"));
    // Saving writes only the row. The level's own list is left as it was and is filled by
    // updateLevelAnswer().
    EXPECT_TRUE(level.answer.empty());
}

TEST_F(LevelSaveTest, QuotedTextsCannotChangeAStatement)
{
    const std::string hostile = "x'; drop table drallevel; --";
    // %q doubles each single quote, so the text stays inside its literal and the rest of it is
    // data, not a second statement.
    const std::string sql =
        SqliteDB::format("update drallevel set data = '%q' where level_id = %d;", hostile.c_str(), 7);
    EXPECT_EQ(sql, "update drallevel set data = 'x''; drop table drallevel; --' where level_id = 7;");
    SqliteDB::sharedDB()->execute(sql);
    EXPECT_EQ(queryValue("select data from drallevel where level_id = 7"), hostile);
}

}  // namespace
