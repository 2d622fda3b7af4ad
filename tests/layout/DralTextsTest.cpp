// The table of the game's texts: a pair for every text, the two languages taking the same
// numbers (a format is filled with ints only), and the numbers filled in order.
#include <gtest/gtest.h>

#include <string>

#include "layout/DralTexts.h"

namespace {

// The conversions of a format, in order: "%d" as 'd', anything else after a '%' as itself.
std::string conversions(const char* format)
{
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (*p == '%' && p[1]) {
            out += *++p;
        }
    }
    return out;
}

TEST(DralTextsTest, EveryTextHasBothLanguagesTakingTheSameNumbers)
{
    for (int i = 0; i < static_cast<int>(DralTextId::Count); ++i) {
        const auto id = static_cast<DralTextId>(i);
        const std::string zh = dralText(id, true), en = dralText(id, false);
        EXPECT_FALSE(zh.empty()) << "text " << i;
        EXPECT_FALSE(en.empty()) << "text " << i;
        EXPECT_EQ(conversions(zh.c_str()), conversions(en.c_str())) << "text " << i << ": " << zh << " / " << en;
        EXPECT_EQ(conversions(en.c_str()).find_first_not_of('d'), std::string::npos)
            << "text " << i << " takes something other than ints: " << en;
    }
}

TEST(DralTextsTest, NumbersAreFilledInInTheirOrder)
{
    EXPECT_EQ(dralTextFormat(DralTextId::DotsOverlap, false, 3, 7), "dots 3 and 7 overlap");
    EXPECT_EQ(dralTextFormat(DralTextId::DotsOverlap, true, 3, 7), "点 3 和点 7 重叠");
    EXPECT_EQ(dralTextFormat(DralTextId::TooManyDots, false, 66, 65), "66 dots: at most 65");
    EXPECT_EQ(dralTextFormat(DralTextId::LevelNumber, true, 12), "第12关");
    EXPECT_EQ(dralTextFormat(DralTextId::LevelNumber, false, 12), "LEVEL 12");
    EXPECT_EQ(dralTextFormat(DralTextId::UndoOneStep, false, 1), "undo 1 step");
    EXPECT_EQ(dralTextFormat(DralTextId::UndoSteps, false, 3), "undo 3 steps");
}

TEST(DralTextsTest, AnIdOutsideTheTableIsAnEmptyText)
{
    EXPECT_STREQ(dralText(DralTextId::Count, false), "");
    EXPECT_STREQ(dralText(static_cast<DralTextId>(-1), true), "");
    EXPECT_EQ(dralTextFormat(DralTextId::Count, false, 1), "");
}

}  // namespace
