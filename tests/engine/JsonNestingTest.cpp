// The nesting count that readers check before the JSON library sees a text.
#include <gtest/gtest.h>
#include <json/json.h>

#include <exception>
#include <memory>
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
        {"\"[[\\", 0},             // a string cut short after a backslash
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(depthOf(c.text), c.depth);
    }
    EXPECT_EQ(depthOf(std::string(5000, '[') + std::string(5000, ']')), 5000);
}

// Both readers take comments, so a quote or a bracket in a comment is no quote or bracket
// to them, and a comment mark in a string is text.
TEST(JsonNesting, CountsAsTheReadersReadComments)
{
    const struct {
        const char* what;
        const char* text;
        int depth;
    } cases[] = {
        {"a quote in a line comment", "// \"\n[[[1]]]", 3},
        {"a quote in a block comment", "/* \" */ [[1]]", 2},
        {"an escaped quote in a comment", "[/* \\\" */ [1]]", 2},
        {"brackets in a line comment", "// [[[[{{\n[1]", 1},
        {"brackets in a block comment", "[/* ]]] [[[ */ [1]]", 2},
        {"a line comment ends at a carriage return", "// [[\r[[1]]", 2},
        {"a line comment to the end of the text", "[1] // [[[[", 1},
        {"a block comment never closed", "[1] /* [[[[", 1},
        {"the opening star does not close the comment", "/*/ [[[ */ [1]", 1},
        {"an empty block comment", "/**/[[1]]", 2},
        {"a star before the closing one", "/* [[ **/ [1]", 1},
        {"comment marks in a string", "[\"//\", [1], \"/*\", [2], \"*/\"]", 2},
        {"a slash that starts no comment", "[1 / [2]]", 2},
        {"a slash at the very end", "[[1]]/", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(depthOf(c.text), c.depth);
    }
}

// A run of 5000 brackets placed after or inside comments: the count says what the JSON
// library (built as the readers build it, comments on) does with it. Where the count is
// 5000 the library goes that deep and throws, which the browser build cannot catch;
// where it is small the library reads the text without going deep.
TEST(JsonNesting, AgreesWithTheLibraryOnHiddenDepth)
{
    const std::string deep(5000, '[');
    const struct {
        const char* what;
        std::string text;
        int depth;
    } cases[] = {
        {"after a line comment holding a quote", "// \"\n" + deep, 5000},
        {"after a block comment holding a quote", "/* \" */" + deep, 5000},
        {"after a line comment holding brackets", "// ]]]]\n" + deep, 5000},
        {"inside a line comment", "//" + deep + "\n[1]", 1},
        {"inside a block comment", "/*" + deep + "*/ [1]", 1},
        {"inside a string", "[\"" + deep + "\"]", 1},
    };
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(depthOf(c.text), c.depth);
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value root;
        std::string errors;
        bool threw = false;
        bool parsed = false;
        try {
            parsed = reader->parse(c.text.data(), c.text.data() + c.text.size(), &root, &errors);
        } catch (const std::exception&) {
            threw = true;
        }
        EXPECT_EQ(threw, c.depth == 5000) << errors;
        EXPECT_EQ(parsed, c.depth == 1) << errors;
    }
}
