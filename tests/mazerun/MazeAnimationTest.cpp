#include <gtest/gtest.h>

#include "tests/saver/Fakes.h"
#include "mazerun/MazeAnimation.h"

namespace vg {
namespace {

using testing::FakeEngine;
using testing::RecordingCanvas;

constexpr TDateTime Millisecond = 1.0 / 86'400'000.0;
constexpr TDateTime Start = 46'000.0;  // any day; a tick time of 0 would mean "no tick yet"

struct MazeAnimationTest : ::testing::Test {
    std::vector<std::string> log;
    FakeEngine engine{&log};
    RecordingCanvas canvas{&log};
    TSettings settings;

    // Ticks once a millisecond from `from`, `count` times; returns the time after.
    TDateTime TickFor(MazeAnimation& animation, TDateTime from, int count) {
        for (int i = 0; i < count; ++i) {
            animation.Tick(from + i * Millisecond);
        }
        return from + count * Millisecond;
    }
};

TEST_F(MazeAnimationTest, StartsLikeTheFullScreenWindow) {
    settings.Baggrundsfarve = 0x123456;
    MazeAnimation animation(engine, settings, canvas);
    animation.Start(640, 480);
    EXPECT_EQ(log,
              (std::vector<std::string>{"canvas: fill 640x480 1193046", "BeginImageSequence"}));
    log.clear();
    animation.Tick(Start);  // the first tick begins a maze at once and takes no step
    EXPECT_EQ(log,
              (std::vector<std::string>{"canvas: fill 640x480 1193046", "BeginImage 640x480"}));
    EXPECT_EQ(engine.steps, 0);
}

TEST_F(MazeAnimationTest, StepsPerTickFollowTheSpeedTable) {
    struct Case {
        std::int32_t hastighed;
        int ticks;  // after the tick that begins the maze
        int steps;
    };
    const Case cases[] = {
        {0, 10, 10},                               // one step per tick
        {1, 2, 50},                                // 25 per tick
        {6, 1, 150},                               // the fastest
        {-1, 49, 0},                               // one step every 50 ticks: none before the 50th
        {-1, 50, 1},  {-1, 150, 3}, {-6, 300, 1},  // one step every 300 ticks
        {99, 1, 150},                              // a hand-edited file: the nearest valid speed
    };
    for (const Case& c : cases) {
        FakeEngine fake;
        settings.Hastighed = c.hastighed;
        MazeAnimation animation(fake, settings, canvas);
        animation.Start(100, 100);
        const TDateTime after = TickFor(animation, Start, 1);
        TickFor(animation, after, c.ticks);
        EXPECT_EQ(fake.steps, c.steps)
            << "Hastighed " << c.hastighed << ", " << c.ticks << " ticks";
    }
}

TEST_F(MazeAnimationTest, AFinishedMazeStopsTheRestOfItsTick) {
    settings.Hastighed = 6;
    engine.stepsPerImage = 10;
    MazeAnimation animation(engine, settings, canvas);
    animation.Start(100, 100);
    TickFor(animation, Start, 2);
    EXPECT_EQ(engine.steps, 10);
    EXPECT_TRUE(engine.IsImageDone());
}

TEST_F(MazeAnimationTest, PauseAfterAMazeThenANewOneOnACleanSurface) {
    settings.PauseSek = 2;
    engine.stepsPerImage = 5;
    MazeAnimation animation(engine, settings, canvas);
    animation.Start(100, 100);
    TDateTime now = TickFor(animation, Start, 6);  // begin and five steps: done
    ASSERT_TRUE(engine.IsImageDone());
    const TDateTime finished = now - Millisecond;
    EXPECT_FALSE(animation.Animating(now));
    log.clear();
    TickFor(animation, now, 1998);  // until just before two seconds after the last step
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(engine.images, 1);
    // Just past two seconds (exactly two is at the mercy of rounding in days).
    now = finished + 2000.1 * Millisecond;
    EXPECT_TRUE(animation.Animating(now));
    animation.Tick(now);
    EXPECT_EQ(engine.images, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"canvas: fill 100x100 0", "BeginImage 100x100"}));
}

TEST_F(MazeAnimationTest, BeholdForrigeDrawsTheNextMazeOverTheLast) {
    settings.PauseSek = 0;
    settings.BeholdForrige = true;
    engine.stepsPerImage = 3;
    MazeAnimation animation(engine, settings, canvas);
    animation.Start(100, 100);
    log.clear();
    TickFor(animation, Start, 10);
    EXPECT_GE(engine.images, 2);
    for (const std::string& entry : log) {
        EXPECT_EQ(entry.find("fill"), std::string::npos) << entry;
    }
}

TEST_F(MazeAnimationTest, StepLimitFreezesTheFirstMaze) {
    settings.Hastighed = 1;
    MazeAnimation animation(engine, settings, canvas, 30);
    animation.Start(100, 100);
    const TDateTime now = TickFor(animation, Start, 100);
    EXPECT_EQ(engine.steps, 30);
    EXPECT_EQ(animation.StepsTaken(), 30);
    EXPECT_EQ(engine.images, 1);
    EXPECT_FALSE(animation.Animating(now));
}

}  // namespace
}  // namespace vg
