/*
 * Drives PacedDriver on a hand-set clock, so the tests decide when a frame is due and what the
 * driver must answer. A test builds a driver from the clock, small-cell settings and a seed
 * source, calls Start with a layout, then alternates Frame with moves of the clock. The returned
 * PacedFrame says whether it ran, which parts of the window changed and how long to sleep. Follow
 * comes after Start and hands over changed settings, which may or may not start new mazes.
 */
#include "mazerun/PacedDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mazerun/SolidFill.h"
#include "mazerun/TMazeEngine.h"

namespace vg {
namespace {

constexpr std::int64_t Ms = 1000;  // microseconds

class FakeClock : public MonotonicClock {
  public:
    std::int64_t Microseconds() override { return now; }
    std::int64_t now = 3'000'000;
};

// The seed is captured by value because the function outlives this call inside the returned
// options.
PacedDriver::Options Seeded(std::uint32_t seed) {
    PacedDriver::Options options;
    options.Seeds = [seed](std::size_t count) { return MazeSeeds(seed, count); };
    return options;
}

TSettings SmallCells(std::int32_t hastighed) {
    TSettings s;
    s.FeltSizeVandret = s.FeltSizeLodret = 4;
    s.VaegTykkelse = 1;
    s.Hastighed = hastighed;
    s.PauseSek = 0;
    return s;
}

std::int64_t AreaOf(const TRect& r) {
    return static_cast<std::int64_t>(r.Right - r.Left) * (r.Bottom - r.Top);
}

// Two mazes side by side with background between them, the first shown twice.
ScreenLayout TwoMazes() {
    // The two mazes and the two background strips tile the window with no overlap: 8000 + 6000 +
    // 2400 + 2000 pixels make up the 230 * 80 = 18400 of the whole.
    return ScreenLayout{TRect{0, 0, 230, 80},
                        {TRect{0, 0, 100, 80}, TRect{130, 0, 230, 60}},
                        {MazeView{0, TRect{0, 0, 100, 80}}, MazeView{1, TRect{130, 0, 230, 60}}},
                        {TRect{100, 0, 130, 80}, TRect{130, 60, 230, 80}}};
}

// A window that is only ever given the parts a frame names: after any number of frames it
// shows exactly what the whole window painted from the surfaces shows.
TEST(PacedDriver, ShowingOnlyTheChangedPartsKeepsTheWindowExact) {
    for (const std::int32_t hastighed : {0, 3, 6, -2}) {
        SCOPED_TRACE("Hastighed " + std::to_string(hastighed));
        FakeClock clock;
        PacedDriver driver(clock, SmallCells(hastighed), Seeded(9));
        driver.Start(TwoMazes());
        RasterCanvas window(230, 80);
        // Parts are copied from maze surfaces, so the strips between the mazes have to be painted
        // here or the final comparison would fail on them.
        FillSolid(window, TRect{0, 0, 230, 80}, driver.Settings().Baggrundsfarve);
        for (const ChangedPart& part : driver.WholeWindow()) {
            window.CopyRect(part.Window, const_cast<RasterCanvas&>(driver.Surface(part.Maze)),
                            part.Surface);
        }
        std::int64_t shown = 0;
        std::int64_t boxes = 0;
        for (int frame = 0; frame < 300; ++frame) {
            const PacedFrame result = driver.Frame();
            ASSERT_TRUE(result.Ran);
            TRect box{};
            for (const ChangedPart& part : result.Parts) {
                window.CopyRect(part.Window, const_cast<RasterCanvas&>(driver.Surface(part.Maze)),
                                part.Surface);
                shown += AreaOf(part.Window);
                // An empty box is replaced, not joined: joining TRect{} with a part from 130,0 to
                // 140,10 would stretch the box back to 0,0 and make the bound on shown too loose.
                box = IsEmpty(box) ? part.Window
                                   : TRect{std::min(box.Left, part.Window.Left),
                                           std::min(box.Top, part.Window.Top),
                                           std::max(box.Right, part.Window.Right),
                                           std::max(box.Bottom, part.Window.Bottom)};
            }
            boxes += AreaOf(box);
            ASSERT_TRUE(result.SleepMilliseconds);
            // Sleeping exactly as long as told must make the next frame due, which the check of
            // Ran at the top of the loop relies on.
            clock.now += *result.SleepMilliseconds * Ms;
        }
        RasterCanvas painted(230, 80);
        driver.Mazes().PaintWindow(painted);
        EXPECT_EQ(std::memcmp(window.Data(), painted.Data(), 230 * 80 * 3), 0);
        EXPECT_LE(shown, boxes) << "never more than the box around a frame's changes";
    }
}

TEST(PacedDriver, AFrameRunsOnlyWhenDueAndSaysWhenToComeBack) {
    FakeClock clock;
    TSettings s = SmallCells(0);
    PacedDriver driver(clock, s, Seeded(1));
    driver.Start(SingleAreaLayout(40, 30));
    EXPECT_TRUE(driver.Frame().Ran) << "the first frame at once";
    clock.now += 5 * Ms;
    const PacedFrame early = driver.Frame();
    EXPECT_FALSE(early.Ran);
    EXPECT_TRUE(early.Parts.empty());
    // A frame lasts about 16.7 ms, so 11.7 ms remain after 5; rounding down to 11 would wake the
    // host at 16 ms, still too early.
    EXPECT_EQ(early.SleepMilliseconds, 12) << "the rest of the frame, rounded up";
    clock.now += 12 * Ms;
    EXPECT_TRUE(driver.Frame().Ran);
}

// The browser's animation frames wander around the frame grid: one a little early is
// taken, so a 60 Hz display shows every frame.
TEST(PacedDriver, AHostWokenByTheDisplayMayComeALittleEarly) {
    for (const std::int64_t early : {std::int64_t{0}, 2 * Ms}) {
        FakeClock clock;
        PacedDriver::Options options = Seeded(1);
        options.EarlyFrameMicroseconds = early;
        PacedDriver driver(clock, SmallCells(0), options);
        driver.Start(SingleAreaLayout(40, 30));
        int frames = 0;
        // Display frames every 16.667 ms, each coming up to 1 ms early.
        for (int i = 0; i < 60; ++i) {
            // Odd frames come 1 ms before their place on the grid: frame 1 at 15'667 instead of
            // 16'667 microseconds, which only the 2 ms allowance accepts.
            clock.now = 3'000'000 + i * 16'667 - (i % 2) * 1000;
            frames += driver.Frame().Ran;
        }
        if (early > 0) {
            EXPECT_EQ(frames, 60);
        } else {
            EXPECT_LT(frames, 60);
        }
    }
}

// The runs step with the speed clamped into the table, so a change between two values
// that clamp alike is no change: a slow countdown is not started again.
TEST(PacedDriver, FollowsTheClampedSpeed) {
    struct Case {
        std::int32_t from;
        std::int32_t to;
        bool reloaded;
    };
    // Only -2 to -3 changes the clamped speed; 7 and 9 meet at the upper end, and -6, -7 and -9 at
    // the lower.
    const Case cases[] = {{-7, -9, false}, {-2, -3, true}, {-6, -7, false}, {7, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        FakeClock clock;
        PacedDriver driver(clock, SmallCells(c.from), Seeded(1));
        driver.Start(SingleAreaLayout(40, 30));
        driver.Frame();
        clock.now += 30 * Ms;
        driver.Frame();
        // The clock does not move from here on, so a different countdown afterwards can only come
        // from Follow.
        const std::int32_t before = driver.Mazes().Run(0).SpeedCountdown();
        EXPECT_FALSE(driver.Follow(SmallCells(c.to)));
        EXPECT_EQ(driver.Mazes().Run(0).SpeedCountdown() != before, c.reloaded);
        EXPECT_EQ(driver.Settings().Hastighed, c.to) << "the values are followed all the same";
    }
}

TEST(PacedDriver, AChangedPictureStartsNewMazesWithTheNextSeeds) {
    FakeClock clock;
    std::vector<std::size_t> asked;
    PacedDriver::Options options;
    std::uint32_t next = 100;
    options.Seeds = [&](std::size_t count) {
        asked.push_back(count);
        // Both mazes get the same seed, 100 on the first request and 101 on the second; asked and
        // next are captured by reference and so are declared before the driver that calls this.
        return std::vector<std::uint32_t>(count, next++);
    };
    PacedDriver driver(clock, SmallCells(0), options);
    driver.Start(TwoMazes());
    driver.Frame();
    TSettings pause = SmallCells(0);
    pause.PauseSek = 30;
    EXPECT_FALSE(driver.Follow(pause));
    TSettings bigger = pause;
    bigger.FeltSizeVandret = 9;
    EXPECT_TRUE(driver.Follow(bigger));
    // One request comes from Start and one from the larger cells; the longer pause alone asked for
    // no seeds.
    EXPECT_EQ(asked, (std::vector<std::size_t>{2, 2}));
    EXPECT_EQ(driver.Mazes().Size(), 2u) << "over the same layout";
    EXPECT_EQ(driver.Mazes().Run(0).Images(), 0) << "a new run of images";
}

TEST(PacedDriver, StoppedMazesNeedNoWakeUp) {
    FakeClock clock;
    PacedDriver::Options options = Seeded(4);
    options.FirstImageSteps = 10;
    PacedDriver driver(clock, SmallCells(6), options);
    driver.Start(SingleAreaLayout(40, 30));
    driver.Frame();  // begins the image
    clock.now += 17 * Ms;
    const PacedFrame frame = driver.Frame();  // ten steps, then the maze stops
    EXPECT_FALSE(frame.SleepMilliseconds);
}

}  // namespace
}  // namespace vg
