// The size bound on a figure: how many dots and lines a level may have, and the reason
// the log gives for one over it.
#include "rules/LevelLimits.h"

#include <gtest/gtest.h>

#include <string>

TEST(LevelLimitsTest, AFigureUpToTheBoundIsAcceptedAndOneOverItSaysWhy)
{
    EXPECT_EQ(kDralMaxLevelDots, 65);
    EXPECT_EQ(kDralMaxLevelLines, 260);
    const struct {
        size_t dots, lines;
        bool accepted;
        const char* why;
    } cases[] = {
        {0, 0, true, ""},
        {65, 260, true, ""},
        {66, 0, false, "66 dots and 0 lines, more than a figure can hold (65 dots, 260 lines)"},
        {3, 261, false, "3 dots and 261 lines, more than a figure can hold (65 dots, 260 lines)"},
        {100000, 100000, false, "100000 dots and 100000 lines, more than a figure can hold (65 dots, 260 lines)"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(LevelLimits::accepts(c.dots, c.lines, &why), c.accepted) << c.dots << " dots, " << c.lines;
        EXPECT_EQ(why, c.why) << c.dots << " dots, " << c.lines;
        EXPECT_EQ(LevelLimits::accepts(c.dots, c.lines), c.accepted) << "without a reason asked for";
    }
}
