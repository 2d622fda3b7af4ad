// Real elapsed time turned into fixed steps: the live loop's clock.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/FixedStepClock.h"

namespace {

// One run of a fresh clock. Both lists need the same length, because the steps are compared as a
// whole list with one entry for each frame.
struct Case {
    const char* what;
    double interval;
    std::vector<double> frames;  // real seconds between frames
    std::vector<int> steps;      // steps taken at each frame
};

TEST(FixedStepClockTest, RealTimeBecomesWholeStepsOfTheInterval)
{
    const double i60 = 1.0 / 60;
    // The uneven row, traced: 10 ms gives no step, 20 ms gives one and leaves 3.3 ms, 13.3 ms
    // gives none, and 23.3 ms gives the second.
    const Case cases[] = {
        {"frames at the interval: one step each", i60, {i60, i60, i60}, {1, 1, 1}},
        {"frames twice as fast: a step every other frame", i60, {i60 / 2, i60 / 2, i60 / 2, i60 / 2}, {0, 1, 0, 1}},
        {"a 50 ms frame: three steps", i60, {0.05}, {3}},
        {"uneven frames keep their remainder", i60, {0.010, 0.010, 0.010, 0.010}, {0, 1, 0, 1}},
        {"a stall is capped at five steps, its backlog dropped", i60, {2.0, i60}, {5, 1}},
        {"no time or time going backwards: no step", i60, {0, -1.0, i60}, {0, 0, 1}},
        {"a 30 a second interval", 1.0 / 30, {i60, i60, 0.1}, {0, 1, 3}},
        {"a broken reading counts as none", i60, {std::numeric_limits<double>::quiet_NaN(), i60}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::FixedStepClock clock(c.interval);
        std::vector<int> steps;
        for (double frame : c.frames)
            steps.push_back(clock.advance(frame));
        EXPECT_EQ(steps, c.steps);
        // Holds after the stall as well: 2 s is 120 intervals, of which five are taken and the
        // rest must not stay pending. A NaN kept in the sum would fail this comparison too.
        EXPECT_LT(clock.pending(), c.interval);
    }
}

TEST(FixedStepClockTest, SixtyFramesOfASixtiethAreSixtySteps)
{
    engine::FixedStepClock clock(1.0 / 60);
    int steps = 0;
    // Ten seconds of frames exactly as long as the interval. If the sum fell a hair short of a
    // whole interval, a step would be lost.
    for (int i = 0; i < 600; ++i)
        steps += clock.advance(1.0 / 60);
    EXPECT_EQ(steps, 600) << "no step lost to rounding";
}

TEST(FixedStepClockTest, IntervalChangesKeepTheGatheredTimeAndPauseForgetsIt)
{
    engine::FixedStepClock clock(1.0 / 60);
    EXPECT_EQ(clock.advance(0.010), 0);
    EXPECT_DOUBLE_EQ(clock.untilNextStep(), 1.0 / 60 - 0.010);
    clock.setInterval(0.005);
    EXPECT_EQ(clock.advance(0), 2) << "10 ms gathered make two 5 ms steps";
    clock.setInterval(0);
    EXPECT_DOUBLE_EQ(clock.interval(), 0.005) << "a non-positive interval is ignored";

    // The interval is still 5 ms here. Had reset kept the first 4 ms, the next 4 ms would make 8
    // and step at once; instead it takes 4 + 1 ms to reach a step.
    EXPECT_EQ(clock.advance(0.004), 0);
    clock.reset();
    EXPECT_EQ(clock.advance(0.004), 0) << "the 4 ms before the pause are gone";
    EXPECT_EQ(clock.advance(0.001), 1);
}

}  // namespace
