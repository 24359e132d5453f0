/*
 * Checks the pacing of a loop that hands in its own time in microseconds, so no test sleeps. Ticks
 * come one per millisecond and are caught up after a late wake-up, up to a limit, while missed
 * frames are dropped. The sleep time follows from the next frame due.
 */
#include <gtest/gtest.h>

#include "mazerun/FramePacing.h"

namespace vg {
namespace {

constexpr std::int64_t Ms = 1000;  // microseconds

TEST(FramePacer, OneTickPerMillisecondAndNoneLost) {
    FramePacer pacer(0);
    std::int64_t total = 0;
    // Irregular wake-ups over one second still add up to 1000 ticks.
    for (std::int64_t t = 0; t < 1000 * Ms; t += 7 * Ms + 300) {
        total += pacer.TakeTicks(t);
    }
    // The loop's last wake-up is at 992,800, which makes 993 ticks with the one at 0; the other 7
    // come here.
    total += pacer.TakeTicks(1000 * Ms - 1);
    EXPECT_EQ(total, 1000);
    EXPECT_EQ(pacer.TakeTicks(1000 * Ms - 1), 0);
    EXPECT_EQ(pacer.TakeTicks(1000 * Ms), 1);
}

TEST(FramePacer, AfterAStopTheAnimationGoesOnWithoutABurst) {
    FramePacer pacer(0);
    EXPECT_EQ(pacer.TakeTicks(16 * Ms), 17);
    // Stopped for ten seconds (SIGSTOP, then SIGCONT).
    EXPECT_EQ(pacer.TakeTicks(10'016 * Ms), MaxTicksPerWake);
    EXPECT_EQ(pacer.TakeTicks(10'017 * Ms), 1);
    EXPECT_EQ(pacer.TakeTicks(10'033 * Ms), 16);
}

TEST(FramePacer, AtMostSixtyFramesASecond) {
    FramePacer pacer(0);
    int frames = 0;
    for (std::int64_t t = 0; t < 1000 * Ms; t += Ms) {
        frames += pacer.TakeFrame(t) ? 1 : 0;
    }
    // Counting 17 ms from each frame taken would give only 59; the due times have to keep their
    // fraction.
    EXPECT_EQ(frames, 60);
}

TEST(FramePacer, LateFramesAreNotOwed) {
    FramePacer pacer(0);
    EXPECT_TRUE(pacer.TakeFrame(0));
    EXPECT_TRUE(pacer.TakeFrame(500 * Ms));  // half a second late
    EXPECT_FALSE(pacer.TakeFrame(501 * Ms));
    EXPECT_FALSE(pacer.TakeFrame(516 * Ms));
    EXPECT_TRUE(pacer.TakeFrame(517 * Ms));
}

TEST(FramePacer, SleepsUntilTheNextFrameOrTheLongestSlice) {
    FramePacer pacer(0);
    ASSERT_TRUE(pacer.TakeFrame(0));
    // 16.67 ms rounded up, as waking at 16 would be too early for the frame.
    EXPECT_EQ(pacer.SleepMilliseconds(0, true), 17);
    EXPECT_EQ(pacer.SleepMilliseconds(10 * Ms, true), 7);
    EXPECT_EQ(pacer.SleepMilliseconds(40 * Ms, true), 0);
    EXPECT_EQ(pacer.SleepMilliseconds(0, false), MaxSleepMilliseconds);
    EXPECT_LE(MaxSleepMilliseconds, 33);
}

}  // namespace
}  // namespace vg
