// The real binary's start, read from its log: the plug-ins are loaded, then the level
// data is read and printed, and only then does the analytics session say its SDK
// version and the main menu come into being. The level data is read on the main thread
// before any page, so its printout stands whole between the plug-ins' lines and the
// session's, on the first start (the pack copied into the data folder) as on a later one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "support/PluginFolder.h"

namespace fs = std::filesystem;

namespace {

const char* const kPrintStart = "************** PRINT ALL DATA **************";
const char* const kPrintEnd = "************** END PRINT DATA **************";

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Index of the first line at or after `from` that holds text; -1 when none does.
int lineIndex(const std::vector<std::string>& lines, const std::string& text, int from = 0)
{
    for (size_t i = size_t(from); i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos)
            return int(i);
    return -1;
}

bool isLevelLine(const std::string& line)
{
    return line.rfind("[level:", 0) == 0;
}

// Each text is on a line after the line of the one before it.
void expectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& texts,
                   const std::string& output)
{
    int at = -1;
    for (const std::string& text : texts) {
        const int next = lineIndex(lines, text, at + 1);
        EXPECT_GT(next, at) << "\"" << text << "\" missing or out of order:\n" << output;
        if (next > at)
            at = next;
    }
}

class StartOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/onestroke-start-order-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        fs::create_directories(m_dir / "data");
        std::ofstream(m_dir / "script.txt") << "wait 0.2\n";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // One headless start on the data folder with the plug-ins' folder; its log lines.
    std::vector<std::string> start(const std::string& pluginDir)
    {
        ChildProcess game;
        const std::string out = (m_dir / "out.txt").string();
        EXPECT_TRUE(game.start(
            {"--headless", "--size", "360x640", "--lang", "en", "--data-dir", (m_dir / "data").string(), "--plugin-dir",
             pluginDir, "--script", (m_dir / "script.txt").string(), "--screenshot-dir", (m_dir / "shots").string()},
            out));
        game.wait();
        EXPECT_EQ(game.exitCode(), 0) << game.output();
        m_output = game.output();
        return linesOf(m_output);
    }

    fs::path m_dir;
    std::string m_output;
};

}  // namespace

TEST_F(StartOrderTest, TheLevelDataIsPrintedAfterThePluginsAndBeforeTheSessionAndTheMenu)
{
    PluginFolder plugins;
    ASSERT_TRUE(plugins.install("AnalyticsUmeng", "recording_analytics"));
    ASSERT_TRUE(plugins.install("SocialWeibo", "recording_social"));
    // The first start copies the pack into the empty data folder, which the database's
    // step says; the later one opens that copy and says nothing of it.
    const struct {
        const char* name;
        std::vector<std::string> databaseLines;
    } runs[] = {
        {"first start", {"db file not exist in documents directory", "DB EXIST AT:"}},
        {"later start", {}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        const std::vector<std::string> lines = start(plugins.path());
        std::vector<std::string> expected = {
            "== start load analytics plugin ==",
            "PluginManager: loaded AnalyticsUmeng from ",
            "== end load analytics plugin ==",
            "PluginManager: loaded SocialWeibo from ",
        };
        expected.insert(expected.end(), run.databaseLines.begin(), run.databaseLines.end());
        expected.insert(expected.end(), {
                                            kPrintStart,
                                            kPrintEnd,
                                            "[AnalyticsUmeng] setDebugMode 1",
                                            "SDK version : rec-1.0 AnalyticsUmeng",
                                            "[AnalyticsUmeng] callFunction updateOnlineConfig",
                                            "is music on: ",
                                        });
        expectInOrder(lines, expected, m_output);
        if (run.databaseLines.empty()) {
            EXPECT_EQ(lineIndex(lines, "db file not exist"), -1);
        }

        // The printout is one block: every level between its two lines, nothing else
        // inside it, and no level line anywhere else.
        const int begin = lineIndex(lines, kPrintStart);
        const int end = lineIndex(lines, kPrintEnd);
        ASSERT_GE(begin, 0);
        ASSERT_GT(end, begin);
        EXPECT_EQ(lineIndex(lines, kPrintStart, begin + 1), -1) << "printed twice";
        EXPECT_EQ(lines[size_t(begin) + 1], "cat num:3");
        EXPECT_GT(end - begin, 100) << "the shipped pack's levels are printed";
        int foreignInside = 0, levelsOutside = 0;
        for (int i = 0; i < int(lines.size()); ++i) {
            const bool inside = i > begin + 1 && i < end;
            foreignInside += inside && !isLevelLine(lines[size_t(i)]);
            levelsOutside += !inside && isLevelLine(lines[size_t(i)]);
        }
        EXPECT_EQ(foreignInside, 0) << m_output;
        EXPECT_EQ(levelsOutside, 0) << m_output;
    }
}

// Without plug-ins there is no session to configure: the printout still comes after the
// plug-ins' lines and before the menu.
TEST_F(StartOrderTest, WithoutPluginsTheLevelDataStillComesBeforeTheMenu)
{
    fs::create_directories(m_dir / "no-plugins");
    const std::vector<std::string> lines = start((m_dir / "no-plugins").string());
    expectInOrder(lines,
                  {"PluginManager: no plug-in AnalyticsUmeng", "PluginManager: no plug-in SocialWeibo", kPrintStart,
                   kPrintEnd, "is music on: "},
                  m_output);
    EXPECT_EQ(lineIndex(lines, "SDK version"), -1);
}
