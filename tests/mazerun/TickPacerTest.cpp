#include "mazerun/TickPacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "mazerun/MazeRunSet.h"
#include "mazerun/TMazeEngine.h"
#include "tests/saver/Fakes.h"

namespace vg {
namespace {

constexpr std::int64_t Ms = 1000;  // microseconds

class FakeClock : public MonotonicClock {
  public:
    std::int64_t Microseconds() override { return now; }
    std::int64_t now = 5'000'000;  // any start
};

struct TickPacerTest : ::testing::Test {
    FakeClock clock;
    TickPacer pacer{clock};
    std::vector<MazeTime> ticks;

    std::int64_t Frame() {
        return pacer.RunFrame([this](MazeTime t) { ticks.push_back(t); }, [] {});
    }
};

TEST_F(TickPacerTest, OneTickPerMillisecondAndNoneLost) {
    const std::int64_t start = clock.now;
    EXPECT_EQ(Frame(), 1) << "the first frame runs the tick due at once";
    std::int64_t total = 1;
    // Irregular frames over one second still add up to a tick a millisecond.
    for (clock.now = start + 17 * Ms + 300; clock.now < start + 1000 * Ms; clock.now += 23 * Ms) {
        total += Frame();
    }
    clock.now = start + 1000 * Ms - 1;
    total += Frame();
    EXPECT_EQ(total, 1000);
    clock.now = start + 1000 * Ms;
    EXPECT_EQ(Frame(), 1);
    // Tick times are whole milliseconds from 1, one apart.
    ASSERT_EQ(ticks.size(), 1001u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i], static_cast<MazeTime>(i + 1));
    }
    EXPECT_EQ(pacer.LastTickTime(), 1001);
}

TEST_F(TickPacerTest, AfterAStopTheAnimationGoesOnWithoutABurst) {
    const std::int64_t start = clock.now;
    Frame();
    clock.now = start + 16 * Ms;
    EXPECT_EQ(Frame(), 16);
    // Stopped for ten seconds (SIGSTOP, then SIGCONT).
    clock.now = start + 10'016 * Ms;
    EXPECT_EQ(Frame(), MaxTicksOwed);
    EXPECT_EQ(ticks.back(), 10'017) << "the newest ticks are kept";
    clock.now = start + 10'033 * Ms;
    EXPECT_EQ(Frame(), 17);
}

TEST_F(TickPacerTest, AtMostSixtyFramesASecond) {
    const std::int64_t start = clock.now;
    int frames = 0;
    for (; clock.now < start + 1000 * Ms; clock.now += Ms) {
        if (pacer.FrameDue()) {
            Frame();
            ++frames;
        }
    }
    EXPECT_EQ(frames, 60);
}

TEST_F(TickPacerTest, LateFramesAreNotOwed) {
    const std::int64_t start = clock.now;
    Frame();
    clock.now = start + 500 * Ms;  // half a second late
    EXPECT_TRUE(pacer.FrameDue());
    Frame();
    clock.now = start + 501 * Ms;
    EXPECT_FALSE(pacer.FrameDue());
    clock.now = start + 516 * Ms;
    EXPECT_FALSE(pacer.FrameDue());
    clock.now = start + 517 * Ms;
    EXPECT_TRUE(pacer.FrameDue());
}

TEST_F(TickPacerTest, WakesForTheNextFrameTheEndOfThePauseOrNotAtAll) {
    const std::int64_t start = clock.now;
    Frame();  // tick 1 at start
    EXPECT_EQ(pacer.WakeTime(NextChange::Busy()), start + FrameMicroseconds);
    EXPECT_EQ(pacer.SleepMilliseconds(NextChange::Busy()), 17);
    // Every maze pauses until tick 10'001: the clock time of that tick, ten seconds on.
    EXPECT_EQ(pacer.WakeTime(NextChange::PausedUntil(10'001)), start + 10'000 * Ms);
    EXPECT_EQ(pacer.SleepMilliseconds(NextChange::PausedUntil(10'001)), 10'000);
    // A pause that ends before the next frame waits for the frame.
    EXPECT_EQ(pacer.WakeTime(NextChange::PausedUntil(3)), start + FrameMicroseconds);
    EXPECT_FALSE(pacer.WakeTime(NextChange::Stopped()));
    EXPECT_FALSE(pacer.SleepMilliseconds(NextChange::Stopped()));
    // Waking then finds the tick that ends the pause due.
    clock.now = start + 10'000 * Ms;
    Frame();
    EXPECT_EQ(ticks.back(), 10'001);
}

TEST_F(TickPacerTest, TicksStopWhenTheFramesShareOfTimeIsSpent) {
    const std::int64_t start = clock.now;
    Frame();
    clock.now = start + 40 * Ms;  // 40 ticks due
    // Each tick takes a millisecond: the frame runs those that start within its share.
    const std::int64_t ran =
        pacer.RunFrame([&](MazeTime) { clock.now += Ms; }, [&] { clock.now += 2 * Ms; });
    EXPECT_EQ(ran, (FrameWorkMicroseconds + Ms - 1) / Ms);
    // The frame overran its share by showing: the next frame has that much less.
    const std::int64_t overrun = clock.now - (start + 40 * Ms + FrameWorkMicroseconds);
    ASSERT_GT(overrun, 0);
    clock.now = start + 60 * Ms;
    const std::int64_t next = pacer.RunFrame([&](MazeTime) { clock.now += Ms; }, [] {});
    EXPECT_EQ(next, (FrameWorkMicroseconds - overrun + Ms - 1) / Ms);
    // The ticks left over stay owed: the maze slows, none is skipped while within the bound.
    clock.now = start + 80 * Ms;
    EXPECT_EQ(Frame(), 80 - ran - next);
}

// The hack's loop through a pause: once every maze has finished its image it sleeps until
// the pause ends, instead of looking again every few milliseconds.
TEST(TickPacer, WhileEveryMazePausesTheHostSleepsUntilThePauseEnds) {
    FakeClock clock;
    TSettings settings;
    settings.PauseSek = 10;
    std::vector<std::unique_ptr<test::FakeEngine>> engines;
    ScreenLayout two{TRect{0, 0, 20, 10},
                     {TRect{0, 0, 10, 10}, TRect{10, 0, 20, 10}},
                     {MazeView{0, TRect{0, 0, 10, 10}}, MazeView{1, TRect{10, 0, 20, 10}}},
                     {}};
    MazeRunSet set(two, settings, PacedOptions(), [&](std::size_t maze) {
        engines.push_back(std::make_unique<test::FakeEngine>());
        engines.back()->stepsPerImage = maze == 0 ? 100 : 300;  // done at 0.1 s and 0.3 s
        return std::make_unique<test::EngineRef>(*engines.back());
    });
    set.BeginSequences();
    TickPacer pacer(clock);
    const std::int64_t start = clock.now;
    std::vector<std::int64_t> wakes;
    while (clock.now < start + 12'000 * Ms) {
        if (pacer.FrameDue()) {
            pacer.RunFrame(
                [&](MazeTime t) {
                    TickAt at(t);
                    set.Tick(at);
                },
                [] {});
        }
        const std::optional<std::int64_t> sleep =
            pacer.SleepMilliseconds(set.Next(pacer.LastTickTime()));
        ASSERT_TRUE(sleep);
        clock.now += std::max<std::int64_t>(*sleep, 1) * Ms;
        wakes.push_back(clock.now - start);
    }
    // Busy until 0.3 s at the frame rate, then asleep until maze 0's pause ends at 10.1 s.
    const auto during = std::count_if(
        wakes.begin(), wakes.end(), [](std::int64_t t) { return t > 400 * Ms && t < 10'100 * Ms; });
    EXPECT_EQ(during, 0);
    EXPECT_EQ(engines[0]->images, 2) << "maze 0 began its next image after its pause";
    EXPECT_EQ(engines[1]->images, 2) << "and maze 1 after its own";
}

// A canvas whose drawing costs time on the fake clock, in proportion to the pixels painted.
class CostlyCanvas : public RasterCanvas {
  public:
    CostlyCanvas(int width, int height, FakeClock& clock)
        : RasterCanvas(width, height), clock_(clock) {}
    // As its rectangles cost, ring by ring.
    void DrawClosedCell(const TRect& box, int wall, TColor wallColour,
                        TColor fieldColour) override {
        for (std::int64_t i = 0; i < wall; ++i) {
            Cost(std::max<std::int64_t>(WidthOf(box) - 2 * i, 0) *
                 std::max<std::int64_t>(HeightOf(box) - 2 * i, 0));
        }
        RasterCanvas::DrawClosedCell(box, wall, wallColour, fieldColour);
    }
    void DrawInterior(const TRect& box, TColor colour) override {
        Cost(static_cast<std::int64_t>(std::abs(WidthOf(box))) * std::abs(HeightOf(box)));
        RasterCanvas::DrawInterior(box, colour);
    }
    void FillRect(const TRect& r) override {
        Cost(static_cast<std::int64_t>(std::max(r.Right - r.Left, 0)) *
             std::max(r.Bottom - r.Top, 0));
        RasterCanvas::FillRect(r);
    }
    // As its lines cost, one by one.
    void DrawOpenedWall(const TRect& box, TLineRun run, TColor colour) override {
        const std::int64_t lines = run == TLineRun::Columns ? WidthOf(box) : HeightOf(box);
        for (std::int64_t i = 0; i < lines; ++i) {
            Cost(1000);
        }
        RasterCanvas::DrawOpenedWall(box, run, colour);
    }

  private:
    // A fifth of a nanosecond a pixel (memory speed), a microsecond at least.
    void Cost(std::int64_t pixels) { clock_.now += 1 + pixels / 5000; }
    FakeClock& clock_;
};

// The hack's loop, with showing costing half a nanosecond a pixel shown: heavy settings
// (cells and walls of 100 pixels at the fastest speed, no pause) on a 1920 x 1080 screen.
TEST(TickPacer, HeavySettingsSlowTheMazeNotTheFrameRate) {
    FakeClock clock;
    TSettings settings;
    settings.FeltSizeVandret = settings.FeltSizeLodret = settings.VaegTykkelse = 100;
    settings.Hastighed = 6;
    settings.PauseSek = settings.PauseMin = 0;
    std::vector<std::unique_ptr<CostlyCanvas>> surfaces;
    MazeRunSet set(
        SingleAreaLayout(1920, 1080), settings, PacedOptions(),
        [&](std::size_t) { return std::make_unique<TMazeEngine>(settings, MazeSeed::Of(7), 32); },
        [&](std::int32_t w, std::int32_t h) -> Canvas& {
            surfaces.push_back(std::make_unique<CostlyCanvas>(w, h, clock));
            return *surfaces.back();
        });
    set.BeginSequences();
    TickPacer pacer(clock);
    const std::int64_t start = clock.now;
    std::int64_t work = 0;
    std::int64_t ticks = 0;
    std::vector<std::int64_t> frameStarts;
    while (clock.now < start + 3000 * Ms) {
        if (!pacer.FrameDue()) {
            clock.now = *pacer.WakeTime(set.Next(pacer.LastTickTime()));
            continue;
        }
        const std::int64_t frameStart = clock.now;
        frameStarts.push_back(frameStart);
        ticks += pacer.RunFrame(
            [&](MazeTime t) {
                PacedTick at(t, pacer);
                set.Tick(at);
            },
            [&] {
                for (const TRect& part : set.TakeChangedParts(0)) {
                    clock.now += static_cast<std::int64_t>(part.Right - part.Left) *
                                 (part.Bottom - part.Top) / 2000;
                }
            });
        work += clock.now - frameStart;
    }
    const double seconds = static_cast<double>(clock.now - start) / 1e6;
    const double framesPerSecond = static_cast<double>(frameStarts.size()) / seconds;
    EXPECT_GE(framesPerSecond, 55) << "the screen keeps its pace";
    EXPECT_LE(static_cast<double>(work) / static_cast<double>(clock.now - start), 0.6)
        << "about half of the time goes to the mazes";
    EXPECT_GT(ticks, 0);
    EXPECT_LT(static_cast<double>(ticks) / seconds, 500) << "the maze is what slows down";
    std::int64_t longestGap = 0;
    for (std::size_t i = 1; i < frameStarts.size(); ++i) {
        longestGap = std::max(longestGap, frameStarts[i] - frameStarts[i - 1]);
    }
    EXPECT_LT(longestGap, 2 * FrameMicroseconds);
}

}  // namespace
}  // namespace vg
