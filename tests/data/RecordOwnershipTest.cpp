// Who frees the level records: a level remembers every dot and line it let go of, so
// that the owner of its records (the level manager) frees each exactly once, however
// often the editor took it out and put it back. The sanitizer run catches a record
// freed twice or read after it was freed.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/DralDot.h"
#include "data/DralLevel.h"
#include "data/DralLine.h"

namespace {

template <typename T>
bool holds(const std::vector<T*>& records, const T* record)
{
    return std::count(records.begin(), records.end(), record) > 0;
}

TEST(RecordOwnershipTest, DetachedRecordsAreRememberedAndFreedOnceWithTheRest)
{
    DralLevel level;
    auto* a = new DralDot();
    auto* b = new DralDot();
    auto* line = new DralLine(0, 1);
    level.addDot(a);
    level.addDot(b);
    level.addLine(line);

    level.delDot(a);
    EXPECT_EQ(level.dotmap.count(0), 0u);
    EXPECT_TRUE(holds(level.detachedDots, a)) << "a view may still show it";
    level.delLine(line);
    EXPECT_TRUE(holds(level.detachedLines, line));

    level.addDot(a);  // put back (as id 2), so it is both listed and detached
    EXPECT_EQ(level.dotmap.at(2), a);
    level.delDot(b);
    level.delDot(b);  // a second removal of the same id finds nothing
    EXPECT_EQ(std::count(level.detachedDots.begin(), level.detachedDots.end(), b), 1);

    level.deleteFigure();  // a, b and the line, each once
    EXPECT_TRUE(level.dotmap.empty());
    EXPECT_TRUE(level.linemap.empty());
    EXPECT_TRUE(level.detachedDots.empty());
    EXPECT_TRUE(level.detachedLines.empty());
}

TEST(RecordOwnershipTest, ARecordReplacedUnderItsIdIsDetachedNotLost)
{
    DralLevel level;
    auto* first = new DralDot();
    level.addDot(first);      // id 0
    level.max_dot_index = 0;  // as a level JSON with a counter below its ids leaves it
    auto* second = new DralDot();
    level.addDot(second);  // id 0 again: replaces first
    EXPECT_EQ(level.dotmap.at(0), second);
    EXPECT_TRUE(holds(level.detachedDots, first));

    // A read that names one id twice keeps the later dot and frees the earlier one it
    // made itself; the dot that was there before the read is detached.
    Json::Value root(Json::objectValue);
    Json::Value dots(Json::arrayValue);
    for (int x : {10, 20}) {
        Json::Value dot(Json::objectValue);
        dot["id"] = 0;
        dot["x"] = x;
        dot["y"] = 5;
        dots.append(dot);
    }
    root["dotmap"] = dots;
    level.updateLevelData(root);
    EXPECT_EQ(level.dotmap.at(0)->position.x, 20.0f);
    EXPECT_TRUE(holds(level.detachedDots, second));
    EXPECT_EQ(level.detachedDots.size(), 2u) << "the read's own first dot is freed, not kept";
    level.deleteFigure();
}

}  // namespace
