#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

TEST(FramePacer, FramesStartOnAFixedScheduleAtTheTargetRate) {
    engine::FramePacer pacer;
    const double period = 1.0 / 50;
    EXPECT_NEAR(pacer.WaitAfterFrame(10.0, 50), period, 1e-9);
    // The next frame took 5 ms of work: wait out the rest of its period, measured from the schedule.
    EXPECT_NEAR(pacer.WaitAfterFrame(10.0 + period + 0.005, 50), period - 0.005, 1e-9);
    // A little late: no wait, and the schedule keeps its place (the next frame waits longer).
    EXPECT_EQ(pacer.WaitAfterFrame(10.0 + 3 * period + 0.004, 50), 0);
    EXPECT_NEAR(pacer.WaitAfterFrame(10.0 + 3 * period + 0.006, 50), period - 0.006, 1e-9);
}

TEST(FramePacer, AFrameFarBehindRestartsTheScheduleAndZeroMeansNoLimit) {
    engine::FramePacer pacer;
    pacer.WaitAfterFrame(0, 60);
    EXPECT_EQ(pacer.WaitAfterFrame(1.0, 60), 0);  // a long stall
    EXPECT_NEAR(pacer.WaitAfterFrame(1.001, 60), 1.0 / 60 - 0.001, 1e-9) << "no rush of frames after it";
    EXPECT_EQ(pacer.WaitAfterFrame(1.002, 0), 0);
    EXPECT_EQ(pacer.WaitAfterFrame(1.003, -1), 0);
}
