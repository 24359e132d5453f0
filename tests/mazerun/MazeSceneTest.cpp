#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Random.h"
#include "mazerun/MazeScene.h"

namespace vg {
namespace {

constexpr TDateTime Millisecond = 1.0 / 86'400'000.0;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string PixelsOf(const RasterCanvas& canvas) {
    return std::string(reinterpret_cast<const char*>(canvas.Data()),
                       static_cast<std::size_t>(canvas.Width()) * canvas.Height() * 3);
}

// Ticks until every maze of the scene is finished (the default pause then holds).
void RunToTheEnd(MazeScene& scene) {
    TDateTime now = 46'000.0;
    for (int tick = 0; tick < 100'000 && scene.Animating(now); ++tick, now += Millisecond) {
        scene.Tick(now);
    }
}

TEST(MazeScene, DrawsWhatTheRenderToolDrawsForTheSameSeed) {
    const TSettings settings;
    MazeScene scene(settings, {TRect{0, 0, 160, 120}}, {1}, 32, std::nullopt);
    RunToTheEnd(scene);
    const std::string golden = ReadFile(VG_GOLDEN_DIR "/seed1-160x120.ppm");
    ASSERT_EQ(golden.substr(0, 15), "P6\n160 120\n255\n");
    EXPECT_TRUE(PixelsOf(scene.Mazes()[0]->Surface) == golden.substr(15));
}

TEST(MazeScene, EachMazeDrawsWithItsOwnSeed) {
    const TSettings settings;
    const std::vector<std::uint32_t> seeds = MazeSeeds(1, 2);
    MazeScene pair(settings, {TRect{0, 0, 160, 120}, TRect{160, 0, 280, 90}}, seeds, 32,
                   std::nullopt);
    RunToTheEnd(pair);
    MazeScene second(settings, {TRect{0, 0, 120, 90}}, {seeds[1]}, 32, std::nullopt);
    RunToTheEnd(second);
    ASSERT_EQ(pair.Mazes().size(), 2u);
    EXPECT_TRUE(PixelsOf(pair.Mazes()[0]->Surface) ==
                ReadFile(VG_GOLDEN_DIR "/seed1-160x120.ppm").substr(15));
    EXPECT_TRUE(PixelsOf(pair.Mazes()[1]->Surface) == PixelsOf(second.Mazes()[0]->Surface));
}

TEST(MazeScene, SeedsFollowTheProgramsGenerator) {
    EXPECT_EQ(MazeSeeds(1, 3),
              (std::vector<std::uint32_t>{1u, 1u * 134775813u + 1u,
                                          (1u * 134775813u + 1u) * 134775813u + 1u}));
    // Without a seed the clock's is used; the others follow from it the same way.
    const std::vector<std::uint32_t> clock = MazeSeeds(std::nullopt, 2);
    EXPECT_EQ(clock[1], clock[0] * 134775813u + 1u);
}

TEST(MazeScene, FullScreenLayoutOverTheWholeXScreen) {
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

TEST(MazeScene, MazesShowThroughTheirViews) {
    const TSettings settings;
    const std::vector<MazeView> views = {{0, TRect{0, 0, 100, 100}}, {0, TRect{200, 0, 300, 50}}};
    MazeScene spanned(settings, {TRect{0, 0, 300, 100}}, {1}, 32, std::nullopt, views);
    EXPECT_EQ(spanned.Mazes()[0]->Views,
              (std::vector<TRect>{TRect{0, 0, 100, 100}, TRect{200, 0, 300, 50}}));
    // An empty area gets no maze; the views of the others still find theirs.
    MazeScene gaps(settings, {TRect{0, 0, 0, 0}, TRect{10, 10, 50, 50}}, {1, 2}, 32, std::nullopt,
                   {{0, TRect{0, 0, 5, 5}}, {1, TRect{10, 10, 50, 50}}});
    ASSERT_EQ(gaps.Mazes().size(), 1u);
    EXPECT_EQ(gaps.Mazes()[0]->Views, (std::vector<TRect>{TRect{10, 10, 50, 50}}));
}

TEST(MazeScene, EdgeMonitorsForAFullScreenWindowOverAll) {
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

TEST(MazeScene, VisiblePartsOfAChangeAreItsPlacesInTheViews) {
    const TSettings settings;
    // One maze over 0..300 x 0..200 of the window, shown in two views (two monitors with a
    // gap between them); a change at 90..130 x 40..60 of its surface shows in both.
    MazeScene scene(settings, {TRect{0, 0, 300, 200}}, {1}, 32, std::nullopt);
    SceneMaze& maze = *scene.Mazes()[0];
    maze.Views = {TRect{0, 0, 100, 200}, TRect{120, 0, 300, 150}};
    const std::vector<TRect> parts = maze.VisibleParts(TRect{90, 40, 130, 60});
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], (TRect{90, 40, 100, 60}));
    EXPECT_EQ(parts[1], (TRect{120, 40, 130, 60}));
    // A maze placed at 400, 0: surface coordinates move with it; outside every view, nothing.
    MazeScene placed(settings, {TRect{400, 0, 500, 100}}, {1}, 32, std::nullopt);
    EXPECT_EQ(placed.Mazes()[0]->VisibleParts(TRect{10, 10, 20, 20}),
              (std::vector<TRect>{TRect{410, 10, 420, 20}}));
    placed.Mazes()[0]->Views = {TRect{0, 0, 400, 100}};
    EXPECT_TRUE(placed.Mazes()[0]->VisibleParts(TRect{10, 10, 20, 20}).empty());
}

}  // namespace
}  // namespace vg
