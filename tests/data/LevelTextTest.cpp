// The quick reader of level texts: it takes every level of the shipped pack and gives
// the records the JsonCpp reading gives; texts outside the plain form it leaves to
// JsonCpp, and reading them either way ends in the same records.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/DralJson.h"
#include "data/DralLevel.h"
#include "data/DralLevelText.h"

namespace {

// Everything a reading leaves in a level, as one comparable text.
std::string records(DralLevel& level)
{
    std::ostringstream out;
    // The map key and the record's own id are both written, so a dot filed under the wrong key
    // shows up as a difference.
    for (const auto& d : level.dotmap)
        out << "dot " << d.first << ":" << d.second->id << "@" << d.second->position.x << "," << d.second->position.y
            << " ";
    for (const auto& l : level.linemap)
        out << "line " << l.first << ":" << l.second->id << "=" << l.second->d1 << "-" << l.second->d2
            << (l.second->dir ? " dir" : "") << (l.second->dash ? " dash" : "") << " ";
    out << "max " << level.max_dot_index << "/" << level.max_line_index;
    // Records set aside outside the maps are counted too. Two readings with equal maps but
    // different leftovers still compare as different.
    out << " detached " << level.detachedDots.size() << "/" << level.detachedLines.size();
    return out.str();
}

// The reference reading. A text that does not parse leaves the level as constructed, so its
// records are those of an empty level rather than an error.
std::string throughJsonCpp(const std::string& text)
{
    DralLevel level;
    Json::Value root;
    if (DralJson::parse(text.data(), text.data() + text.size(), root, nullptr))
        level.updateLevelData(root);
    // Must be taken before deleteFigure, which removes the very records being described.
    std::string r = records(level);
    level.deleteFigure();
    return r;
}

// The quick reading, or "" when the reader leaves the text alone.
std::string throughQuickReader(const std::string& text)
{
    DralLevelText::Figure figure;
    // The empty string is free to mean a refusal, because records() always writes at least the
    // "max" part.
    if (!DralLevelText::read(text.data(), text.data() + text.size(), figure))
        return "";
    DralLevel level;
    // Takes the overload for an already read figure, where throughJsonCpp passes a JSON tree. The
    // comparison thus covers the reader and the filling of the level together.
    level.updateLevelData(figure);
    std::string r = records(level);
    level.deleteFigure();
    return r;
}

}  // namespace

TEST(LevelTextTest, EveryShippedLevelIsReadQuicklyToTheSameRecords)
{
    const std::string pack = std::string(ONESTROKE_GENERATED_RESOURCE_DIR) + "/dral_0_2.db";
    sqlite3* db = nullptr;
    // Opened for reading only, so a missing pack is an error here; SQLite would otherwise create
    // an empty database in its place.
    ASSERT_EQ(sqlite3_open_v2(pack.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << pack;
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "select level_id, data from drallevel", -1, &q, nullptr), SQLITE_OK);
    int levels = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
        const int id = sqlite3_column_int(q, 0);
        const char* data = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
        // SQLite's text pointer lasts only until the next step, so the text is copied. A NULL
        // column becomes an empty text, which the reader refuses, so such a level fails the check
        // below.
        const std::string text = data ? data : "";
        const std::string quick = throughQuickReader(text);
        ASSERT_NE(quick, "") << "level " << id << " is not in the plain form";
        EXPECT_EQ(quick, throughJsonCpp(text)) << "level " << id;
        ++levels;
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    // Without this, a pack with no rows would pass, since the loop would check nothing.
    EXPECT_GT(levels, 100);
}

TEST(LevelTextTest, TextsOutsideThePlainFormEndTheSameThroughJsonCpp)
{
    const std::string dot = "{\"id\":1,\"x\":10,\"y\":20}";
    // Being refused does not mean being invalid: a comment, 10.5 or an unknown member may be fine
    // for JsonCpp, but the quick reader must not guess at them. 4294967296 is 2 to the 32nd, which
    // would turn into 0 if cut to 32 bits, so it is left alone too.
    const struct {
        const char* name;
        std::string text;
        bool quick;  // the quick reader takes it
    } cases[] = {
        {"the written form", "{\"dotmap\":[" + dot + "],\"linemap\":[],\"max_dot_index\":2,\"max_line_index\":0}\n",
         true},
        {"white space, other order, members missing",
         " {\n\t\"max_line_index\" : 4 , \"linemap\" : [ { \"d2\" : 3, \"dir\" : true, \"id\" : 7, \"d1\" : -2 } ] "
         "}\r\n",
         true},
        {"a dot id twice: the later dot wins", "{\"dotmap\":[" + dot + ",{\"id\":1,\"x\":5,\"y\":6}]}", true},
        {"flags as integers", "{\"linemap\":[{\"id\":0,\"d1\":0,\"d2\":1,\"dash\":2,\"dir\":0}]}", true},
        {"an empty object", "{}", true},
        {"a comment", "{\"dotmap\":[" + dot + "] /* one dot */}", false},
        {"a real coordinate", "{\"dotmap\":[{\"id\":1,\"x\":10.5,\"y\":20}]}", false},
        {"an exponent", "{\"dotmap\":[{\"id\":1,\"x\":1e2,\"y\":20}]}", false},
        {"beyond int", "{\"dotmap\":[{\"id\":1,\"x\":4294967296,\"y\":20}]}", false},
        {"a leading zero", "{\"dotmap\":[{\"id\":01,\"x\":1,\"y\":20}]}", false},
        {"an unknown member", "{\"dotmap\":[" + dot + "],\"title\":\"house\"}", false},
        {"an unknown dot member", "{\"dotmap\":[{\"id\":1,\"x\":1,\"y\":2,\"z\":3}]}", false},
        {"a key twice", "{\"dotmap\":[{\"id\":1,\"id\":2,\"x\":1,\"y\":2}]}", false},
        {"a member twice", "{\"max_dot_index\":1,\"max_dot_index\":5}", false},
        {"a counter as text", "{\"max_dot_index\":\"12abc\"}", false},
        {"an escaped key", "{\"dot\\u006dap\":[" + dot + "]}", false},
        {"a dot that is no object", "{\"dotmap\":[3]}", false},
        {"a map that is no array", "{\"dotmap\":{}}", false},
        {"a flag as text", "{\"linemap\":[{\"id\":0,\"dash\":\"yes\"}]}", false},
        {"text after the object", "{\"dotmap\":[]} trailing", false},
        {"no object", "[1,2]", false},
        {"cut short", "{\"dotmap\":[" + dot, false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        const std::string quick = throughQuickReader(c.text);
        // Both directions matter: taking too much risks different records, and refusing a plain
        // text loses the quick path.
        EXPECT_EQ(quick != "", c.quick) << c.name;
        // A refused text has no quick result to compare, so JsonCpp is asked only about the texts
        // that were taken.
        if (quick != "") {
            EXPECT_EQ(quick, throughJsonCpp(c.text)) << c.name;
        }
    }
}

// {"key":[{"id":0,REST},{"id":1,REST},...]} with `count` entries.
std::string manyEntries(const char* key, int count, const char* rest)
{
    // The ids run from 0 without repeats, so no entry replaces another and the count asked for is
    // the count a level would hold.
    std::string text = std::string("{\"") + key + "\":[";
    for (int i = 0; i < count; ++i)
        text += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(i) + "," + rest + "}";
    return text + "]}";
}

TEST(LevelTextTest, TooManyDotsOrLinesAreLeftToTheLimitCheck)
{
    // These texts have the same plain form as the accepted ones below, so the count is the only
    // possible reason for refusing them. One entry more than 65 dots or 260 lines is enough.
    EXPECT_EQ(throughQuickReader(manyEntries("dotmap", 66, "\"x\":1,\"y\":1")), "") << "66 dots";
    EXPECT_EQ(throughQuickReader(manyEntries("linemap", 261, "\"d1\":0,\"d2\":1")), "") << "261 lines";
    // At the limits it still reads.
    EXPECT_NE(throughQuickReader(manyEntries("dotmap", 65, "\"x\":1,\"y\":1")), "");
    EXPECT_NE(throughQuickReader(manyEntries("linemap", 260, "\"d1\":0,\"d2\":1")), "");
}
