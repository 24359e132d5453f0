#include "hack/HackMazes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mazerun/TMazeEngine.h"
#ifdef VG_RENDER_TOOL
#include "tests/tools/RenderToolPixels.h"
#endif

namespace vg {
namespace {

#ifdef VG_RENDER_TOOL
std::string PixelsOf(const RasterCanvas& canvas) {
    return std::string(
        reinterpret_cast<const char*>(canvas.Data()),
        static_cast<std::size_t>(canvas.Width()) * static_cast<std::size_t>(canvas.Height()) * 3);
}

class StillClock final : public MonotonicClock {
  public:
    std::int64_t Microseconds() override { return 0; }
};

// The hack's driver for `layout`, its mazes ticked once a millisecond until none is busy:
// each has stopped, or pauses.
struct HackMazes {
    HackMazes(const ScreenLayout& layout, const TSettings& settings, std::uint32_t firstSeed,
              std::optional<std::int64_t> steps)
        : driver(clock, settings, HackMazeOptions(firstSeed, 32, steps)) {
        driver.Start(layout);
    }
    StillClock clock;
    PacedDriver driver;
};

void RunToTheEnd(MazeRunSet& set) {
    MazeTime now = 1;
    for (int tick = 0; tick < 200'000 && set.Next(now).What == NextChange::Kind::Busy;
         ++tick, ++now) {
        TickAt at(now);
        set.Tick(at);
    }
}

// A row of `count` areas of 40 x 30 pixels.
ScreenLayout Row(std::size_t count) {
    ScreenLayout layout;
    for (std::size_t i = 0; i < count; ++i) {
        const TRect area{static_cast<std::int32_t>(40 * i), 0,
                         static_cast<std::int32_t>(40 * i + 40), 30};
        layout.MazeAreas.push_back(area);
        layout.Views.push_back(MazeView{i, area});
    }
    layout.Window = TRect{0, 0, static_cast<std::int32_t>(40 * count), 30};
    return layout;
}

TEST(HackMazes, AsManyMazesAsAreasEachWithTheSeedThatFollows) {
    TSettings settings;
    settings.FeltSizeVandret = settings.FeltSizeLodret = 3;
    settings.VaegTykkelse = 1;
    const std::string ini = std::filesystem::temp_directory_path() / "vg-hackmazes-small.ini";
    std::ofstream(ini)
        << "[Vindelgang]\r\nFeltSizeVandret=3\r\nFeltSizeLodret=3\r\nVaegTykkelse=1\r\n";
    for (const std::size_t count : {1u, 16u, 17u, 20u}) {
        SCOPED_TRACE(std::to_string(count) + " areas");
        HackMazes hack(Row(count), settings, 5, 60);
        MazeRunSet* mazes = &hack.driver.Mazes();
        ASSERT_EQ(mazes->Size(), count);
        RunToTheEnd(*mazes);
        const std::uint32_t lastSeed = MazeSeeds(5, count).back();
        EXPECT_TRUE(PixelsOf(*mazes->RasterSurface(count - 1)) ==
                    test::RenderToolPixels("--settings " + ini + " --seed " +
                                              std::to_string(lastSeed) +
                                              " --size 40x30 --steps 60"));
    }
    std::filesystem::remove(ini);
}

TEST(HackMazes, StepsStopTheFirstImageOfEachMazeAsTheRenderToolDoes) {
    struct Case {
        const char* name;
        std::int32_t cell;
        std::int64_t steps;
    };
    const Case cases[] = {
        {"within the first image", 15, 300},
        {"no step", 15, 0},
        // Finished long before: the finished first image stays, though the pause is 0.
        {"a small maze finished sooner", 60, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSettings settings;
        settings.FeltSizeVandret = settings.FeltSizeLodret = c.cell;
        settings.PauseSek = 0;
        HackMazes hack(SingleAreaLayout(320, 240), settings, 11, c.steps);
        MazeRunSet* mazes = &hack.driver.Mazes();
        RunToTheEnd(*mazes);
        EXPECT_TRUE(mazes->Run(0).Stopped());
        // The tool reads the same settings from a file written for it.
        const std::string ini = std::filesystem::temp_directory_path() / "vg-hackmazes.ini";
        std::ofstream(ini) << "[Vindelgang]\r\nFeltSizeVandret=" << c.cell
                           << "\r\nFeltSizeLodret=" << c.cell << "\r\nPauseSek=0\r\n";
        EXPECT_TRUE(PixelsOf(*mazes->RasterSurface(0)) ==
                    test::RenderToolPixels("--settings " + ini +
                                              " --seed 11 --size 320x240 --steps " +
                                              std::to_string(c.steps)));
        std::filesystem::remove(ini);
    }
}

#endif

TEST(HackMazes, FullScreenLayoutOverTheWholeXScreen) {
    // Two monitors that leave the left strip and the bottom right of the 1000 x 500 X screen
    // uncovered; the X window covers the whole screen, so areas keep screen coordinates.
    const std::vector<MonitorInfo> monitors = {{TRect{100, 0, 600, 500}, true},
                                               {TRect{600, 0, 1000, 300}, false}};
    const TRect screen{0, 0, 1000, 500};
    struct Case {
        std::int32_t skaerme;
        std::vector<TRect> areas;
        std::vector<std::size_t> viewMazes;
    };
    const Case cases[] = {
        {0, {TRect{100, 0, 600, 500}, TRect{600, 0, 1000, 300}}, {0, 1}},
        {1, {TRect{100, 0, 1000, 500}}, {0, 0}},
        {2, {TRect{100, 0, 600, 500}}, {0}},
        {7, {TRect{100, 0, 600, 500}, TRect{600, 0, 1000, 300}}, {0, 1}},  // out of range: 0
    };
    for (const Case& c : cases) {
        const ScreenLayout layout = LayOutFullScreenWindow(monitors, c.skaerme, screen);
        EXPECT_EQ(layout.Window, screen) << "Skaerme " << c.skaerme;
        EXPECT_EQ(layout.MazeAreas, c.areas) << "Skaerme " << c.skaerme;
        ASSERT_EQ(layout.Views.size(), c.viewMazes.size()) << "Skaerme " << c.skaerme;
        for (std::size_t i = 0; i < layout.Views.size(); ++i) {
            EXPECT_EQ(layout.Views[i].Maze, c.viewMazes[i]);
            EXPECT_EQ(layout.Views[i].Dest, monitors[i].Rect);
        }
        // Whatever no view shows is background, the strip left of the monitors included.
        long covered = 0;
        for (const TRect& r : layout.BackgroundAreas) {
            covered += static_cast<long>(r.Right - r.Left) * (r.Bottom - r.Top);
        }
        for (const MazeView& v : layout.Views) {
            covered += static_cast<long>(v.Dest.Right - v.Dest.Left) * (v.Dest.Bottom - v.Dest.Top);
        }
        EXPECT_EQ(covered, 1000L * 500) << "Skaerme " << c.skaerme;
    }
}

TEST(HackMazes, EdgeMonitorsForAFullScreenWindowOverAll) {
    EXPECT_FALSE(FindEdgeMonitors({}));
    // Left 0: 1920 x 1080 at 0,0; 1: 1280 x 1024 to its right, lower; 2: 800 x 600 above the first.
    const auto edges = FindEdgeMonitors(
        {TRect{0, 600, 1920, 1680}, TRect{1920, 700, 3200, 1724}, TRect{100, 0, 900, 600}});
    ASSERT_TRUE(edges);
    EXPECT_EQ(edges->Top, 2u);
    EXPECT_EQ(edges->Bottom, 1u);
    EXPECT_EQ(edges->Left, 0u);
    EXPECT_EQ(edges->Right, 1u);
}

}  // namespace
}  // namespace vg
