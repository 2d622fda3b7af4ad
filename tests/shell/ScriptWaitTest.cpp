// A script's wait counts game time however the host's loop passes come: in a window a
// pass may take no step (vsync hands back an empty pass after every frame) or several
// (a slow machine), and "wait 1" is still 60 steps of 1/60 s, not 60 passes.
#include <gtest/gtest.h>

#include <string>

#include "engine/Backend.h"
#include "engine/Theatre.h"
#include "host/GameRunner.h"
#include "host/ScriptPlayer.h"

namespace {

struct WaitCase {
    const char* loop;
    double passSeconds;  // real time from one pass to the next
    int minPasses, maxPasses;
};

class ScriptWaitTest : public ::testing::TestWithParam<WaitCase> {};

INSTANTIATE_TEST_SUITE_P(Loops, ScriptWaitTest,
                         ::testing::Values(WaitCase{"vsync, an empty pass after each frame", 1.0 / 120, 118, 121},
                                           WaitCase{"one step a pass", 1.0 / 60, 59, 61},
                                           WaitCase{"two steps a pass", 1.0 / 30, 30, 32}),
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return std::to_string(info.index); });

TEST_P(ScriptWaitTest, WaitOfOneSecondIsSixtySteps)
{
    const WaitCase c = GetParam();
    GameRunner game(engine::Backend::createHeadless(64, 64));
    ASSERT_TRUE(game.runner().ready());
    engine::Theatre* theatre = engine::Theatre::shared();
    theatre->setFrameInterval(1.0 / 60);
    theatre->startDrawing();
    game.runner().setFixedSteps(false);  // real time, as in a window

    double clock = 100;
    int passes = 0;
    ScriptPlayer player(
        game, "/tmp",
        [&] {
            clock += c.passSeconds;
            game.runner().frame(clock);
            ++passes;
        },
        [] { return false; });
    HostScript script;
    std::string error;
    ASSERT_TRUE(script.parse("wait 1\n", error)) << error;
    const long long before = game.runner().ticks();
    EXPECT_EQ(player.playAll(script, "wait"), 0);
    EXPECT_GE(game.runner().ticks() - before, 60) << c.loop;
    EXPECT_LE(game.runner().ticks() - before, 61) << c.loop;
    EXPECT_GE(passes, c.minPasses) << c.loop;
    EXPECT_LE(passes, c.maxPasses) << c.loop;
}

}  // namespace
