/*
 * Checks that the live preview shows the same pixels as the saver's maze engine would after the
 * same number of steps. FixedSeedPreview runs the preview on a clock set by hand and a constant
 * seed, and SaverPicture steps a maze directly to give the expected canvas. The first Tick only
 * begins the image; later ones turn the time passed into steps, so a test states its expectation
 * as a step count. Further tests cover the pause between images, changed settings and the sleep
 * between frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Labyrint.h"
#include "mazerun/SolidFill.h"
#include "setup/LivePreview.h"
#ifdef VG_RENDER_TOOL
#include "tests/tools/RenderToolPixels.h"
#endif

namespace vg {
namespace {

constexpr int Width = 120;
constexpr int Height = 90;
constexpr std::uint32_t Seed = 12345;

// Fields not set here keep the defaults of TSettings. The comparison with the render tool relies
// on that, as its settings file names only the two cell sizes.
TSettings Values(std::int32_t hastighed) {
    TSettings s;
    s.Hastighed = hastighed;
    s.FeltSizeVandret = 8;
    s.FeltSizeLodret = 6;
    return s;
}

// The maze as the saver draws it: a canvas in the background colour, one maze seeded
// with `seed`, its first image begun and `steps` steps taken.
RasterCanvas SaverPicture(const TSettings& s, std::uint32_t seed, int steps) {
    RasterCanvas canvas(Width, Height);
    FillSolid(canvas, TRect{0, 0, Width, Height}, s.Baggrundsfarve);
    TMaze maze(s);
    maze.BeginImageSequence(seed);
    maze.BeginImage(canvas, Width, Height);
    // Stops early at a finished image, so a step count far too large, such as 1000000, simply asks
    // for the finished maze.
    for (int i = 0; i < steps && !maze.IsImageDone(); ++i) {
        maze.StepImage(canvas);
    }
    return canvas;
}

bool SamePixels(const RasterCanvas& a, const RasterCanvas& b) {
    // The sizes are compared first, so that memcmp runs over two buffers of equal length, 3 bytes
    // a pixel.
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(
               a.Data(), b.Data(),
               static_cast<std::size_t>(a.Width()) * static_cast<std::size_t>(a.Height()) * 3) == 0;
}

// A clock the test sets, in milliseconds.
class TestClock : public MonotonicClock {
  public:
    std::int64_t Microseconds() override { return ms * 1000; }
    std::int64_t ms = 0;
};

// A preview of the test's size drawing with the fixed seed; Tick runs a frame at `ms`.
class FixedSeedPreview {
  public:
    explicit FixedSeedPreview(const TSettings& s, std::int32_t bitsPerPixel = 32)
        : preview_(
              Width, Height, clock_, s, [] { return Seed; }, bitsPerPixel) {}
    // Sets the time and runs one frame; true when the frame reports something drawn, which is how
    // the tests tell a pause from the start of the next image.
    bool Tick(std::int64_t ms) {
        clock_.ms = ms;
        return !preview_.Frame().empty();
    }
    bool Follow(const TSettings& s) { return preview_.Follow(s); }
    std::int64_t SleepMilliseconds() { return preview_.SleepMilliseconds(); }
    const RasterCanvas& Canvas() const { return preview_.Canvas(); }

  private:
    // Must be declared before preview_: members are constructed in this order, and the preview's
    // constructor is handed the clock.
    TestClock clock_;
    TLivePreview preview_;
};

// One tick gives 1 step at Hastighed 0 and 50 steps at 2, so 30 ms make 1500. At -1 a step takes
// 50 ticks: none at 49 ms, one at 50. Since frames come every 10 ms, ticks short of a whole step
// must carry over from frame to frame.
TEST(LivePreview, DrawsTheSaversPictureAtTheSaversPace) {
    // Hastighed from 0 up: steps per tick; below 0: ticks per step. A tick is 1 ms.
    struct Case {
        std::int32_t hastighed;
        std::int64_t lastTick;
        int steps;
    } cases[] = {
        {0, 40, 40}, {0, 1, 1}, {2, 30, 30 * 50}, {-1, 49, 0}, {-1, 50, 1}, {-1, 100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Hastighed " << c.hastighed << " at " << c.lastTick);
        FixedSeedPreview preview(Values(c.hastighed));
        preview.Tick(1000);  // begins the image
        for (std::int64_t t = 1000 + 10; t < 1000 + c.lastTick; t += 10) {
            preview.Tick(t);
        }
        preview.Tick(1000 + c.lastTick);
        EXPECT_TRUE(SamePixels(preview.Canvas(), SaverPicture(Values(c.hastighed), Seed, c.steps)));
    }
}

TEST(LivePreview, AStalledClockCatchesUpAtMostATenthOfASecond) {
    FixedSeedPreview preview(Values(0));
    preview.Tick(0);
    preview.Tick(60000);
    // Hastighed 0 takes one step a tick, so the cap on ticks is also the number of steps expected
    // after the minute's jump.
    EXPECT_TRUE(SamePixels(preview.Canvas(), SaverPicture(Values(0), Seed, MaxTicksOwed)));
}

TEST(LivePreview, HoldsTheFinishedImageForThePauseThenBeginsTheNext) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "BeholdForrige" : "cleared");
        TSettings s = Values(6);
        s.FeltSizeVandret = s.FeltSizeLodret = 20;
        s.PauseSek = 2;
        s.BeholdForrige = keep;
        FixedSeedPreview preview(s);
        preview.Tick(0);
        preview.Tick(1);  // 150 steps finish a maze of 5 x 4 cells
        const RasterCanvas finished = preview.Canvas();
        ASSERT_TRUE(SamePixels(finished, SaverPicture(s, Seed, 1000000)));
        // The image was finished at 1 ms and the pause is 2 s, so 2000 is still inside it and 2001
        // is the first moment for the next image.
        for (std::int64_t t = 50; t <= 2000; t += 50) {
            EXPECT_FALSE(preview.Tick(t)) << t;
        }
        EXPECT_TRUE(preview.Tick(2001));
        // The next image has begun: one start cell on a cleared canvas, or over the old maze.
        RasterCanvas background(Width, Height);
        FillSolid(background, TRect{0, 0, Width, Height}, s.Baggrundsfarve);
        EXPECT_FALSE(SamePixels(preview.Canvas(), finished));
        EXPECT_FALSE(SamePixels(preview.Canvas(), background));
        int backgroundPixels = 0;
        for (int i = 0; i < Width * Height; ++i) {
            backgroundPixels +=
                std::memcmp(preview.Canvas().Data() + 3 * i, background.Data() + 3 * i, 3) == 0;
        }
        // A start cell of about 20 x 20 pixels covers some 400 of the 10800. A cleared canvas
        // therefore keeps more than 9720 background pixels, while the old maze left in place
        // leaves fewer than 5400.
        if (keep) {
            EXPECT_LT(backgroundPixels, Width * Height / 2);
        } else {
            EXPECT_GT(backgroundPixels, Width * Height * 9 / 10);
        }
    }
}

TEST(LivePreview, FollowRestartsOnlyForValuesThatChangeThePicture) {
    FixedSeedPreview preview(Values(0));
    preview.Tick(0);
    preview.Tick(30);
    const RasterCanvas before = preview.Canvas();

    TSettings pace = Values(0);
    pace.PauseSek = 50;
    pace.Sprog = "Dansk";
    pace.BeholdForrige = true;
    EXPECT_FALSE(preview.Follow(pace));
    EXPECT_TRUE(SamePixels(preview.Canvas(), before));

    // Built on the values already followed, so the cell size is the only difference. BeholdForrige
    // is still set, yet the picture expected below starts from a plain background: a restart does
    // not keep the old maze.
    TSettings bigger = pace;
    bigger.FeltSizeVandret = 20;
    EXPECT_TRUE(preview.Follow(bigger));
    // The new maze counts its time from this frame, not from Follow, so the frame at 61 brings it
    // to 30 steps.
    preview.Tick(31);  // begins the new maze
    preview.Tick(61);
    EXPECT_TRUE(SamePixels(preview.Canvas(), SaverPicture(bigger, Seed, 30)));
}

TEST(LivePreview, AChangedSpeedAppliesAtTheNextTick) {
    FixedSeedPreview preview(Values(0));
    preview.Tick(0);
    preview.Tick(10);  // 10 steps
    EXPECT_FALSE(preview.Follow(Values(1)));
    preview.Tick(12);  // 2 ticks of 25 steps
    // The 10 steps at the old speed stay and 2 x 25 are added, 60 in all. The picture can be made
    // with the new values alone, as speed does not alter what is drawn.
    EXPECT_TRUE(SamePixels(preview.Canvas(), SaverPicture(Values(1), Seed, 60)));
}

#ifdef VG_RENDER_TOOL
TEST(LivePreview, DrawsWhatTheRenderToolDrawsForTheSameSeedSizeAndSteps) {
    struct Case {
        std::int32_t bitsPerPixel;
        std::int32_t hastighed;
        std::int64_t lastTick;  // ms after the tick that begins the image
        int steps;
    };
    const Case cases[] = {
        {32, 0, 150, 150},
        {32, 3, 2, 150},
        // The palette for the display's depth, as the render tool's --depth chooses it.
        {16, 2, 3, 150},
        {8, 0, 900, 900},  // the image finished before: it stays so in the pause
    };
    const std::string ini = std::filesystem::temp_directory_path() / "vg-livepreview.ini";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // tool reads it.
    std::ofstream(ini) << "[Vindelgang]\r\nFeltSizeVandret=8\r\nFeltSizeLodret=6\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bitsPerPixel << " bits, Hastighed " << c.hastighed);
        FixedSeedPreview preview(Values(c.hastighed), c.bitsPerPixel);
        preview.Tick(1000);  // begins the image
        for (std::int64_t t = 1000 + 16; t < 1000 + c.lastTick; t += 16) {
            preview.Tick(t);
        }
        preview.Tick(1000 + c.lastTick);
        const std::string shown(reinterpret_cast<const char*>(preview.Canvas().Data()),
                                static_cast<std::size_t>(Width) * Height * 3);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two strings of 32400 raw
        // bytes.
        EXPECT_TRUE(shown ==
                    vg::test::RenderToolPixels(
                        "--settings " + ini + " --seed " + std::to_string(Seed) + " --size " +
                        std::to_string(Width) + "x" + std::to_string(Height) + " --depth " +
                        std::to_string(c.bitsPerPixel) + " --steps " + std::to_string(c.steps)));
    }
    std::filesystem::remove(ini);
}
#endif

TEST(LivePreview, PauseIsHeldToZeroToSixtyOfEachPart) {
    struct Case {
        std::int32_t pauseSek;
        std::int32_t pauseMin;
        std::int64_t pauseMs;
    };
    // Each part is limited by itself: 120 s becomes 60 s, 75 min becomes 60 min, and -4 s becomes
    // no pause.
    const Case cases[] = {{120, 0, 60'000}, {0, 75, 3'600'000}, {-4, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pauseSek) + " s, " + std::to_string(c.pauseMin) + " min");
        TSettings s = Values(6);
        s.FeltSizeVandret = s.FeltSizeLodret = 20;
        s.PauseSek = c.pauseSek;
        s.PauseMin = c.pauseMin;
        FixedSeedPreview preview(s);
        preview.Tick(0);
        preview.Tick(1);  // 150 steps finish a maze of 5 x 4 cells at tick 2 (1 ms)
        if (c.pauseMs > 0) {
            EXPECT_FALSE(preview.Tick(c.pauseMs)) << "still pausing";
        }
        // The pause runs from 1 ms, where the maze was finished, so 60 s end at 60001. Without a
        // pause that sum gives 1, a time already used, hence the lower bound of 2.
        EXPECT_TRUE(preview.Tick(std::max<std::int64_t>(c.pauseMs + 1, 2))) << "the next image";
    }
}

TEST(LivePreview, SleepsUntilThePauseEndsWhileItPauses) {
    TSettings s = Values(6);
    s.FeltSizeVandret = s.FeltSizeLodret = 20;
    s.PauseSek = 10;
    FixedSeedPreview preview(s);
    preview.Tick(0);
    EXPECT_EQ(preview.SleepMilliseconds(), 17) << "while drawing: the next frame";
    // The frame comes at 17 ms but the pause counts from the tick that finished the maze, so it
    // ends at 10001 and 9984 ms of sleep remain.
    preview.Tick(17);  // finishes the maze at 1 ms
    EXPECT_EQ(preview.SleepMilliseconds(), 10'001 - 17) << "pausing: until the pause ends";
    EXPECT_FALSE(preview.Tick(10'000));
    // Only 1 ms of the pause is left, yet the sleep is not cut below one frame, so the next image
    // begins at 10017.
    EXPECT_EQ(preview.SleepMilliseconds(), 17)
        << "the pause ends at 10 001, the frame is due later";
    EXPECT_TRUE(preview.Tick(10'017));
}

// Each row changes one field of the default settings. The new value has to differ from the
// default: otherwise a row expecting true fails, and one expecting false passes without testing
// anything.
TEST(ChangesPicture, EveryValueThatTheMazeDrawsWith) {
    struct Case {
        const char* field;
        void (*change)(TSettings&);
        bool changes;
    } cases[] = {
        {"Baggrundsfarve", [](TSettings& s) { s.Baggrundsfarve = 1; }, true},
        {"FeltSizeVandret", [](TSettings& s) { s.FeltSizeVandret = 1; }, true},
        {"FeltSizeLodret", [](TSettings& s) { s.FeltSizeLodret = 1; }, true},
        {"VaegTykkelse", [](TSettings& s) { s.VaegTykkelse = 1; }, true},
        {"BaggrundFelt", [](TSettings& s) { s.BaggrundFelt = 1; }, true},
        {"BaggrundVaeg", [](TSettings& s) { s.BaggrundVaeg = 1; }, true},
        {"ForgrundFelt", [](TSettings& s) { s.ForgrundFelt = 1; }, true},
        {"ForgrundVaeg", [](TSettings& s) { s.ForgrundVaeg = 1; }, true},
        {"LoesFarve", [](TSettings& s) { s.LoesFarve = 1; }, true},
        {"TegnLabyrintBaggrund", [](TSettings& s) { s.TegnLabyrintBaggrund = true; }, true},
        {"MultiFarver", [](TSettings& s) { s.MultiFarver = false; }, true},
        {"VisFarverNotGraa", [](TSettings& s) { s.VisFarverNotGraa = false; }, true},
        {"SammenhaengendeFarver", [](TSettings& s) { s.SammenhaengendeFarver = false; }, true},
        {"LoesLabyrint", [](TSettings& s) { s.LoesLabyrint = false; }, true},
        {"FarveStep", [](TSettings& s) { s.FarveStep = 1; }, true},
        {"Krumning", [](TSettings& s) { s.Krumning = 9; }, true},
        {"Sprog", [](TSettings& s) { s.Sprog = "Dansk"; }, false},
        {"PauseSek", [](TSettings& s) { s.PauseSek = 1; }, false},
        {"PauseMin", [](TSettings& s) { s.PauseMin = 1; }, false},
        {"Hastighed", [](TSettings& s) { s.Hastighed = 3; }, false},
        {"BeholdForrige", [](TSettings& s) { s.BeholdForrige = true; }, false},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so that an earlier row's change cannot decide a later result.
        TSettings changed;
        c.change(changed);
        EXPECT_EQ(ChangesPicture(TSettings{}, changed), c.changes) << c.field;
    }
}

}  // namespace
}  // namespace vg
