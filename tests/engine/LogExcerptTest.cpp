// How a text from outside (a configured value, a key) shows in a log line.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Log.h"

namespace {

// std::string(n, c) can only repeat a single char, so characters of several bytes such as 中 need
// this loop.
std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

}  // namespace

// The limit counts characters while the reported length counts bytes. With 199 a's, 中 and b, the
// 200th character is 中, so its three bytes are kept, b is dropped, and the total is 199 + 3 + 1 =
// 203. In the lead-byte case, c3 a9 is one character and the stray a9 a second, which leaves room
// for 198 of the 199 a's.
TEST(LogExcerpt, KeepsTheFirst200CharactersAndSaysHowLongTheWholeIs)
{
    const struct {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"empty", "", ""},
        {"200 characters: whole", std::string(200, 'a'), std::string(200, 'a')},
        {"201 characters", std::string(201, 'a'), std::string(200, 'a') + "... (201 bytes in all)"},
        {"a character of three bytes at the cut stays whole", std::string(199, 'a') + "中b",
         std::string(199, 'a') + "中... (203 bytes in all)"},
        {"200 characters of three bytes each: whole", repeated("中", 200), repeated("中", 200)},
        {"201 of them", repeated("中", 201), repeated("中", 200) + "... (603 bytes in all)"},
        {"bytes that are no UTF-8 count one each", std::string(201, '\xff'),
         std::string(200, '\xff') + "... (201 bytes in all)"},
        {"stray continuation bytes too", std::string(5000, '\x80'),
         std::string(200, '\x80') + "... (5000 bytes in all)"},
        {"a lead byte asks for no more than it says", "\xc3\xa9\xa9" + std::string(199, 'a'),
         "\xc3\xa9\xa9" + std::string(198, 'a') + "... (202 bytes in all)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::logExcerpt(c.text), c.shown);
    }
    // The optional second argument replaces the limit of 200.
    EXPECT_EQ(engine::logExcerpt("abcdef", 3), "abc... (6 bytes in all)");
}
