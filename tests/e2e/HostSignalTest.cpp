// The real binary asked to quit by a signal while it plays: it ends cleanly (exit code
// 0, the application told, settings written) instead of dying where it stood.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>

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
    fs::remove(m_dir / "data" / "settings.json");  // written at start; must be written again
    game.signal(GetParam());
    game.wait();
    EXPECT_EQ(game.termSignal(), 0) << "not ended by the signal itself";
    EXPECT_EQ(game.exitCode(), 0) << game.output();
    EXPECT_NE(game.output().find("onestroke: signal " + std::to_string(GetParam()) + ": quitting"), std::string::npos)
        << game.output();
    EXPECT_TRUE(fs::exists(m_dir / "data" / "settings.json"));
}

}  // namespace

namespace {

// A signal in the first moments of the process: as soon as main has put its handler in
// (the very start, before the options are read), and a little later, while the start
// copies the pack and makes the surface.
class EarlySignalTest : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/onestroke-early-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        std::ofstream(m_dir / "script.txt") << "wait 600\n";
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

INSTANTIATE_TEST_SUITE_P(Signals, EarlySignalTest,
                         ::testing::Combine(::testing::Values(SIGTERM, SIGINT), ::testing::Values(0, 5, 30)));

TEST_P(EarlySignalTest, StillEndsCleanlyAndSaves)
{
    const int signal = std::get<0>(GetParam());
    const int afterMs = std::get<1>(GetParam());
    ChildProcess game;
    ASSERT_TRUE(game.start({"--headless", "--size", "360x640", "--data-dir", (m_dir / "data").string(), "--script",
                            (m_dir / "script.txt").string(), "--screenshot-dir", m_dir.string()},
                           (m_dir / "out.txt").string()));
    ASSERT_TRUE(game.waitUntilCatching(signal)) << game.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
    game.signal(signal);
    game.wait();
    EXPECT_EQ(game.termSignal(), 0) << "ended by the signal itself";
    EXPECT_EQ(game.exitCode(), 0) << game.output();
    EXPECT_NE(game.output().find("onestroke: signal " + std::to_string(signal) + ": quitting"), std::string::npos)
        << game.output();
    EXPECT_TRUE(fs::exists(m_dir / "data" / "settings.json")) << "the settings were not written";
    EXPECT_TRUE(fs::exists(m_dir / "data" / "dral_0_2.db")) << "the player's copy was not made";
}

}  // namespace
