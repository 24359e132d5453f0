#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Random.h"
#include "saver/MazeScene.h"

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

TEST(MazeScene, OneMazePerMonitor) {
    struct Case {
        std::vector<TRect> monitors;
        TRect screen;
        std::vector<TRect> areas;
    };
    const Case cases[] = {
        // Two monitors side by side, different heights.
        {{{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}},
         {0, 0, 3200, 1080},
         {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}}},
        // A mirrored display counts once.
        {{{0, 0, 800, 600}, {0, 0, 800, 600}}, {0, 0, 800, 600}, {{0, 0, 800, 600}}},
        // No monitors known: the whole screen.
        {{}, {0, 0, 1024, 768}, {{0, 0, 1024, 768}}},
        // A monitor reaching past the screen is clipped; one wholly outside is left out.
        {{{0, 0, 1024, 768}, {900, 0, 1300, 768}, {2000, 0, 2100, 100}},
         {0, 0, 1200, 768},
         {{0, 0, 1024, 768}, {900, 0, 1200, 768}}},
    };
    for (const Case& c : cases) {
        const std::vector<TRect> areas = OneMazePerMonitor(c.monitors, c.screen);
        ASSERT_EQ(areas.size(), c.areas.size());
        for (std::size_t i = 0; i < areas.size(); ++i) {
            EXPECT_EQ(areas[i].Left, c.areas[i].Left);
            EXPECT_EQ(areas[i].Top, c.areas[i].Top);
            EXPECT_EQ(areas[i].Right, c.areas[i].Right);
            EXPECT_EQ(areas[i].Bottom, c.areas[i].Bottom);
        }
    }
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
