// How a window's loop keeps its pace: by the present where it waits for a display that
// names its refresh rate, otherwise by waiting for the next step with the present's wait
// off; never both. And the runner in a real (offscreen) window left with one wait only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/platform/Log.h"
#include "host/FramePacer.h"
#include "host/Runner.h"

namespace {

// One pass of the loop as the pacer sees it.
struct Pass {
    bool presented;
    double elapsed;  // seconds since the pass before began
};

struct PaceCase {
    const char* what;
    bool presentWaits;
    int refreshHz;
    std::vector<Pass> passes;
    std::vector<bool> waits;  // the pacer's answer after each pass
    bool byPresentAtEnd;
    int stops;  // times it reported the present no longer the pace
};

const double kRefresh = 1.0 / 60;
const Pass kFrame{true, kRefresh};   // a frame a refresh after the one before
const Pass kFastFrame{true, 0.002};  // a frame 2 ms after the one before
const Pass kNothingDrawn{false, kRefresh};

std::vector<Pass> times(int n, Pass pass)
{
    return std::vector<Pass>(size_t(n), pass);
}

std::vector<Pass> operator+(std::vector<Pass> a, const std::vector<Pass>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(FramePacerTest, OneWayOfKeepingThePace)
{
    const PaceCase cases[] = {
        {"a display that names its refresh: frames straight on, a wait only after a pass that drew nothing",
         true,
         60,
         {kFrame, kFrame, kNothingDrawn, kFrame},
         {false, false, true, false},
         true,
         0},
        {"vsync said but no refresh rate named (a virtual framebuffer): the step is the pace from the start",
         true,
         0,
         {kFrame, kFrame, kNothingDrawn},
         {true, true, true},
         false,
         0},
        {"no vsync: the step is the pace", false, 60, {kFrame, kNothingDrawn}, {true, true}, false, 0},
        // The first pass has no frame before it; the next ten each came 2 ms after one.
        {"presents that return at once: the eleventh fast frame ends the belief, once",
         true,
         60,
         times(14, kFastFrame),
         {false, false, false, false, false, false, false, false, false, false, true, true, true, true},
         false,
         1},
        {"a frame held a whole refresh in between starts the count again", true, 60,
         times(10, kFastFrame) + std::vector<Pass>{kFrame} + times(9, kFastFrame), std::vector<bool>(20, false), true,
         0},
        // Input that cuts a wait short brings a frame soon after the pass before, but that
        // pass drew nothing, so the display had all the time it wanted: not counted.
        {"fast frames after passes that drew nothing do not count", true, 60,
         times(1, kFrame) +
             [] {
                 std::vector<Pass> woken;
                 for (int i = 0; i < 20; ++i) {
                     woken.push_back(Pass{false, kRefresh});
                     woken.push_back(Pass{true, 0.002});
                 }
                 return woken;
             }(),
         [] {
             std::vector<bool> waits = {false};
             for (int i = 0; i < 20; ++i) {
                 waits.push_back(true);
                 waits.push_back(false);
             }
             return waits;
         }(),
         true, 0},
        {"a 144 Hz display: frames 7 ms apart are its own pace, not too fast", true, 144, times(20, Pass{true, 0.0069}),
         std::vector<bool>(20, false), true, 0},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer(c.presentWaits, c.refreshHz);
        std::vector<bool> waits;
        int stops = 0;
        for (const Pass& pass : c.passes) {
            const FramePacer::Decision decision = pacer.afterPass(pass.presented, pass.elapsed);
            waits.push_back(decision.wait);
            stops += decision.stopPresentWaiting ? 1 : 0;
        }
        EXPECT_EQ(waits, c.waits);
        EXPECT_EQ(pacer.pacedByPresent(), c.byPresentAtEnd);
        EXPECT_EQ(stops, c.stops);
    }
}

TEST(FramePacerTest, APresentWaitThatCannotBeTurnedOffStaysThePace)
{
    FramePacer pacer(true, 0);
    ASSERT_FALSE(pacer.pacedByPresent());
    pacer.keepPresentPace();
    for (int i = 0; i < 30; ++i) {
        const FramePacer::Decision decision = pacer.afterPass(true, 0.002);
        EXPECT_FALSE(decision.wait) << i;
        EXPECT_FALSE(decision.stopPresentWaiting) << i;
    }
    EXPECT_TRUE(pacer.pacedByPresent());
}

// The runner in a window of SDL's offscreen driver, which names no refresh rate: after the
// first pace the loop waits for the step and the renderer's present no longer waits too.
TEST(FramePacerTest, ARunnerInAWindowWaitsOneWayOnly)
{
    std::vector<std::string> lines;
    const int sink = engine::addLogSink([&lines](const std::string& line) { lines.push_back(line); });
    {
        Runner runner(engine::Backend::createWindow(64, 64, "pace"));
        ASSERT_TRUE(runner.ready());
        EXPECT_EQ(runner.backend().displayRefreshRate(), 0);
        runner.pace(runner.frame(0));
        EXPECT_FALSE(runner.pacedByPresent());
        EXPECT_FALSE(runner.backend().presentWaitsForVsync());
    }
    engine::removeLogSink(sink);
    int paceLines = 0;
    for (const std::string& line : lines)
        paceLines += line.find("frames paced by") != std::string::npos ? 1 : 0;
    EXPECT_EQ(paceLines, 1);
}

}  // namespace
