// The nesting count that readers check before the JSON library sees a text.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/JsonNesting.h"

namespace {

int depthOf(const std::string& text)
{
    return engine::jsonNestingDepth(text.data(), text.data() + text.size());
}

}  // namespace

TEST(JsonNesting, CountsBracketsOutsideStringsOnly)
{
    const struct {
        const char* text;
        int depth;
    } cases[] = {
        {"", 0},
        {"42", 0},
        {"[]", 1},
        {"{\"dotmap\":[{\"x\":1},{\"y\":[2]}]}", 4},
        {"[[1],[2],[3]]", 2},      // siblings do not add up
        {"\"[[[{{{\"", 0},         // brackets inside a string
        {"[\"a\\\"[[[\", 1]", 1},  // an escaped quote does not end the string
        {"[\"a\\\\\", [2]]", 2},   // an escaped backslash does
        {"]]]}}[", 1},             // closings without openings count as nothing
        {"[[[", 3},                // truncated: as deep as it got
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(depthOf(c.text), c.depth);
    }
    EXPECT_EQ(depthOf(std::string(5000, '[') + std::string(5000, ']')), 5000);
}
