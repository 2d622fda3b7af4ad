// The size bound applied to a level's parsed JSON: the entries are counted as written,
// and a member that holds no list counts as none, as the reading of the figure does.
#include "data/LevelJsonLimits.h"

#include <gtest/gtest.h>

#include <string>

#include "data/DralJson.h"

TEST(LevelJsonLimitsTest, CountsTheListsAsWrittenAgainstTheRulesBound)
{
    const auto entries = [](int n) {
        std::string list = "[";
        for (int i = 0; i < n; ++i)
            list += std::string(i ? "," : "") + "{}";
        return list + "]";
    };
    const struct {
        std::string text;
        bool accepted;
        const char* why;
    } cases[] = {
        {"{\"dotmap\":" + entries(65) + ",\"linemap\":" + entries(260) + "}", true, ""},
        {"{\"dotmap\":" + entries(66) + ",\"linemap\":[]}", false,
         "66 dots and 0 lines, more than a figure can hold (65 dots, 260 lines)"},
        {"{\"dotmap\":[{}],\"linemap\":" + entries(261) + "}", false,
         "1 dots and 261 lines, more than a figure can hold (65 dots, 260 lines)"},
        // Members of another kind, or none, hold no entries.
        {"{\"dotmap\":{\"a\":1},\"linemap\":\"" + std::string(300, 'x') + "\"}", true, ""},
        {"[" + entries(300) + "]", true, ""},
        {"{}", true, ""},
    };
    for (const auto& c : cases) {
        Json::Value root;
        ASSERT_TRUE(DralJson::parse(c.text, root)) << c.text.substr(0, 40);
        std::string why;
        EXPECT_EQ(LevelJsonLimits::accepts(root, &why), c.accepted) << c.text.substr(0, 40);
        EXPECT_EQ(why, c.why) << c.text.substr(0, 40);
    }
}
