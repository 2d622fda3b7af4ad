// The real binary asked to quit by a signal while it plays: it ends cleanly (exit code
// 0, the application told, settings written) instead of dying where it stood.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ChildProcess.h"

namespace fs = std::filesystem;

namespace {

class QuitSignalTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/onestroke-signal-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        fs::create_directories(m_dir / "data");
        std::ofstream(m_dir / "script.txt") << "wait 600\n";
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, ::testing::Values(SIGTERM, SIGINT));

TEST_P(QuitSignalTest, EndsCleanlyWithTheSettingsWritten)
{
    ChildProcess game;
    ASSERT_TRUE(game.start({"--headless", "--size", "360x640", "--data-dir", (m_dir / "data").string(), "--script",
                            (m_dir / "script.txt").string(), "--screenshot-dir", m_dir.string()},
                           (m_dir / "out.txt").string()));
    ASSERT_TRUE(game.waitForOutput("END PRINT DATA")) << game.output();
    fs::remove(m_dir / "data" / "SettingsStore.json");  // written at start; must be written again
    game.signal(GetParam());
    game.wait();
    EXPECT_EQ(game.termSignal(), 0) << "not ended by the signal itself";
    EXPECT_EQ(game.exitCode(), 0) << game.output();
    EXPECT_NE(game.output().find("onestroke: signal " + std::to_string(GetParam()) + ": quitting"), std::string::npos)
        << game.output();
    EXPECT_TRUE(fs::exists(m_dir / "data" / "SettingsStore.json"));
}

}  // namespace
