// Work beside the main loop: in the desktop build it runs on another thread, wait()
// returns only after it ended, and nothing is left running when its owner goes.
#include "engine/platform/SideWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using engine::SideWork;

TEST(SideWorkTest, RunsBesideTheCallerAndWaitReturnsOnlyAfterTheWorkEnded)
{
    ASSERT_TRUE(SideWork::besideTheCaller());  // the desktop build has threads
    SideWork work;
    EXPECT_FALSE(work.running());
    work.wait();  // nothing started: returns at once

    std::atomic<bool> release{false};
    std::atomic<bool> done{false};
    std::thread::id ranOn;
    work.run([&] {
        ranOn = std::this_thread::get_id();
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        done = true;
    });
    // The caller is not held up by the work: it is still waiting for the release.
    EXPECT_TRUE(work.running());
    EXPECT_FALSE(done);
    release = true;
    work.wait();
    EXPECT_TRUE(done);
    EXPECT_FALSE(work.running());
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(SideWorkTest, ASecondRunWaitsForTheFirstAndTheOwnerWaitsForTheLast)
{
    std::atomic<int> step{0};
    int firstSaw = -1, secondSaw = -1;
    {
        SideWork work;
        work.run([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            firstSaw = step++;
        });
        work.run([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            secondSaw = step++;
        });
    }  // the destructor waits: the second work has ended here
    EXPECT_EQ(firstSaw, 0);
    EXPECT_EQ(secondSaw, 1);
    EXPECT_EQ(step, 2);
}
