#include "mazerun/MonitorLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace vg {

void PrintTo(const TRect& r, std::ostream* out) {
    *out << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

const TRect kScreen{0, 0, 1024, 768};
const MonitorInfo kPrimary{{0, 0, 1024, 768}, true};
const MonitorInfo kLeft{{-800, 0, 0, 600}, false};
const MonitorInfo kAbove{{0, -600, 800, 0}, false};
const MonitorInfo kRightLow{{1024, 100, 1664, 580}, false};

std::vector<TRect> ViewRects(const ScreenLayout& layout) {
    std::vector<TRect> rects;
    for (const MazeView& v : layout.Views) {
        rects.push_back(v.Dest);
    }
    return rects;
}

std::int64_t Area(const TRect& r) {
    return static_cast<std::int64_t>(r.Right - r.Left) * (r.Bottom - r.Top);
}

struct LayoutCase {
    std::string name;
    std::vector<MonitorInfo> monitors;
    std::int32_t skaerme;
    TRect window;
    std::vector<TRect> mazeAreas;
    std::vector<TRect> views;
    std::vector<TRect> background;
};

const std::vector<LayoutCase>& LayoutCases() {
    static const std::vector<LayoutCase> cases = {
        // One monitor: every mode, and every value out of range, is the single screen.
        {"one monitor, mode 0", {kPrimary}, 0, kScreen, {kScreen}, {kScreen}, {}},
        {"one monitor, mode 1", {kPrimary}, 1, kScreen, {kScreen}, {kScreen}, {}},
        {"one monitor, mode 2", {kPrimary}, 2, kScreen, {kScreen}, {kScreen}, {}},
        {"no monitor found", {}, 1, kScreen, {kScreen}, {kScreen}, {}},
        // Left of the primary: negative coordinates, a gap below the smaller monitor.
        {"left, mode 0",
         {kPrimary, kLeft},
         0,
         {-800, 0, 1024, 768},
         {{800, 0, 1824, 768}, {0, 0, 800, 600}},
         {{800, 0, 1824, 768}, {0, 0, 800, 600}},
         {{0, 600, 800, 768}}},
        {"left, Skaerme 3 counts as 0",
         {kPrimary, kLeft},
         3,
         {-800, 0, 1024, 768},
         {{800, 0, 1824, 768}, {0, 0, 800, 600}},
         {{800, 0, 1824, 768}, {0, 0, 800, 600}},
         {{0, 600, 800, 768}}},
        {"left, Skaerme -1 counts as 0",
         {kPrimary, kLeft},
         -1,
         {-800, 0, 1024, 768},
         {{800, 0, 1824, 768}, {0, 0, 800, 600}},
         {{800, 0, 1824, 768}, {0, 0, 800, 600}},
         {{0, 600, 800, 768}}},
        {"left, mode 1",
         {kPrimary, kLeft},
         1,
         {-800, 0, 1024, 768},
         {{0, 0, 1824, 768}},
         {{800, 0, 1824, 768}, {0, 0, 800, 600}},
         {{0, 600, 800, 768}}},
        {"left, mode 2",
         {kPrimary, kLeft},
         2,
         {-800, 0, 1024, 768},
         {{800, 0, 1824, 768}},
         {{800, 0, 1824, 768}},
         {{0, 0, 800, 768}}},
        // The primary need not come first; mode 2 finds it by its flag.
        {"primary listed second, mode 2",
         {kLeft, kPrimary},
         2,
         {-800, 0, 1024, 768},
         {{800, 0, 1824, 768}},
         {{800, 0, 1824, 768}},
         {{0, 0, 800, 768}}},
        {"above, mode 0",
         {kPrimary, kAbove},
         0,
         {0, -600, 1024, 768},
         {{0, 600, 1024, 1368}, {0, 0, 800, 600}},
         {{0, 600, 1024, 1368}, {0, 0, 800, 600}},
         {{800, 0, 1024, 600}}},
        // Three monitors: gaps above and below the right one and below the left one.
        {"three, mode 0",
         {kPrimary, kLeft, kRightLow},
         0,
         {-800, 0, 1664, 768},
         {{800, 0, 1824, 768}, {0, 0, 800, 600}, {1824, 100, 2464, 580}},
         {{800, 0, 1824, 768}, {0, 0, 800, 600}, {1824, 100, 2464, 580}},
         {{1824, 0, 2464, 100},
          {1824, 580, 2464, 600},
          {0, 600, 800, 768},
          {1824, 600, 2464, 768}}},
        {"three, mode 1",
         {kPrimary, kLeft, kRightLow},
         1,
         {-800, 0, 1664, 768},
         {{0, 0, 2464, 768}},
         {{800, 0, 1824, 768}, {0, 0, 800, 600}, {1824, 100, 2464, 580}},
         {{1824, 0, 2464, 100},
          {1824, 580, 2464, 600},
          {0, 600, 800, 768},
          {1824, 600, 2464, 768}}},
        {"three, mode 2",
         {kPrimary, kLeft, kRightLow},
         2,
         {-800, 0, 1664, 768},
         {{800, 0, 1824, 768}},
         {{800, 0, 1824, 768}},
         {{0, 0, 800, 768}, {1824, 0, 2464, 768}}},
        // Mirrored displays show one picture: one maze, not two drawing over each other.
        {"mirrored", {kPrimary, {kPrimary.Rect, false}}, 0, kScreen, {kScreen}, {kScreen}, {}},
        // No monitor flagged primary: the first one stands in for it.
        {"no primary flag, mode 2",
         {{kLeft.Rect, false}, {kPrimary.Rect, false}},
         2,
         {-800, 0, 1024, 768},
         {{0, 0, 800, 600}},
         {{0, 0, 800, 600}},
         {{800, 0, 1824, 600}, {0, 600, 1824, 768}}},
    };
    return cases;
}

TEST(MonitorLayout, MonitorsAndModeGiveWindowMazeAreasAndBackground) {
    for (const LayoutCase& c : LayoutCases()) {
        const ScreenLayout layout = LayOutScreen(c.monitors, c.skaerme, kScreen);
        EXPECT_EQ(layout.Window, c.window) << c.name;
        EXPECT_EQ(layout.MazeAreas, c.mazeAreas) << c.name;
        EXPECT_EQ(ViewRects(layout), c.views) << c.name;
        EXPECT_EQ(layout.BackgroundAreas, c.background) << c.name;
    }
}

TEST(MonitorLayout, EveryViewLiesInsideItsMazeArea) {
    for (const LayoutCase& c : LayoutCases()) {
        const ScreenLayout layout = LayOutScreen(c.monitors, c.skaerme, kScreen);
        for (const MazeView& v : layout.Views) {
            ASSERT_LT(v.Maze, layout.MazeAreas.size()) << c.name;
            EXPECT_EQ(Intersection(v.Dest, layout.MazeAreas[v.Maze]), v.Dest) << c.name;
        }
    }
}

// Views and background together tile the window: no pixel twice, none left out.
TEST(MonitorLayout, ViewsAndBackgroundTileTheWindow) {
    for (const LayoutCase& c : LayoutCases()) {
        const ScreenLayout layout = LayOutScreen(c.monitors, c.skaerme, kScreen);
        std::vector<TRect> tiles = ViewRects(layout);
        tiles.insert(tiles.end(), layout.BackgroundAreas.begin(), layout.BackgroundAreas.end());
        const TRect window{0, 0, layout.Window.Right - layout.Window.Left,
                           layout.Window.Bottom - layout.Window.Top};
        std::int64_t total = 0;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_FALSE(IsEmpty(tiles[i])) << c.name << " tile " << i;
            EXPECT_EQ(Intersection(tiles[i], window), tiles[i]) << c.name << " tile " << i;
            total += Area(tiles[i]);
            for (std::size_t k = i + 1; k < tiles.size(); ++k) {
                EXPECT_TRUE(IsEmpty(Intersection(tiles[i], tiles[k])))
                    << c.name << " tiles " << i << " and " << k;
            }
        }
        EXPECT_EQ(total, Area(window)) << c.name;
    }
}

// Random monitors, as a system may report them: side by side in rows and columns with
// gaps and offsets (so none overlaps), in any order, at negative coordinates, some
// mirrored (reported twice), some empty, any one of them or none primary.
std::vector<MonitorInfo> RandomSideBySide(std::mt19937& random) {
    const auto draw = [&](int n) { return static_cast<std::int32_t>(random() % static_cast<unsigned>(n)); };
    const std::int32_t columns = 1 + draw(3);
    const std::int32_t rows = 1 + draw(3);
    const std::int32_t originX = draw(61) - 30;
    const std::int32_t originY = draw(61) - 30;
    std::vector<MonitorInfo> monitors;
    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t column = 0; column < columns; ++column) {
            if (draw(4) == 0) {
                continue;  // no monitor in this place
            }
            // Each monitor inside its own 20 x 20 place.
            const std::int32_t left = originX + column * 20 + draw(5);
            const std::int32_t top = originY + row * 20 + draw(5);
            monitors.push_back(
                MonitorInfo{{left, top, left + 1 + draw(15), top + 1 + draw(15)}, false});
        }
    }
    if (!monitors.empty() && draw(4) == 0) {
        monitors.push_back(monitors[static_cast<std::size_t>(draw(static_cast<int>(monitors.size())))]);
    }
    if (draw(5) == 0) {
        monitors.push_back(MonitorInfo{{5, 5, 5, 9}, false});  // an empty rectangle
    }
    std::shuffle(monitors.begin(), monitors.end(), random);
    if (!monitors.empty() && draw(6) != 0) {
        monitors[static_cast<std::size_t>(draw(static_cast<int>(monitors.size())))].Primary = true;
    }
    return monitors;
}

TRect BoundsOf(const std::vector<MonitorInfo>& monitors, const TRect& none) {
    TRect bounds{};
    for (const MonitorInfo& m : monitors) {
        bounds = Union(bounds, m.Rect);
    }
    return IsEmpty(bounds) ? none : bounds;
}

std::string Describe(const std::vector<MonitorInfo>& monitors, std::int32_t skaerme) {
    std::string text = "Skaerme " + std::to_string(skaerme) + ":";
    for (const MonitorInfo& m : monitors) {
        text += " (" + std::to_string(m.Rect.Left) + "," + std::to_string(m.Rect.Top) + "-" +
                std::to_string(m.Rect.Right) + "," + std::to_string(m.Rect.Bottom) +
                (m.Primary ? " primary)" : ")");
    }
    return text;
}

TEST(MonitorLayout, RandomMonitorsSideBySideKeepEveryRuleOfTheLayout) {
    std::mt19937 random(2027);
    const TRect screen{0, 0, 17, 11};
    for (int round = 0; round < 3000; ++round) {
        const std::vector<MonitorInfo> monitors = RandomSideBySide(random);
        const std::int32_t skaerme = static_cast<std::int32_t>(random() % 6) - 1;
        const std::string name = Describe(monitors, skaerme);
        const ScreenLayout layout = LayOutScreen(monitors, skaerme, screen);

        // The window is the bounding rectangle of the monitors.
        ASSERT_EQ(layout.Window, BoundsOf(monitors, screen)) << name;
        const TRect window{0, 0, WidthOf(layout.Window), HeightOf(layout.Window)};

        // As many mazes as the mode asks, each within the window.
        std::vector<TRect> distinct;
        for (const MonitorInfo& m : monitors) {
            if (!IsEmpty(m.Rect) && std::find(distinct.begin(), distinct.end(), m.Rect) == distinct.end()) {
                distinct.push_back(m.Rect);
            }
        }
        const MonitorMode mode = MonitorModeOf(skaerme);
        const std::size_t mazes = mode == MonitorMode::OnePerMonitor ? std::max<std::size_t>(distinct.size(), 1) : 1;
        ASSERT_EQ(layout.MazeAreas.size(), mazes) << name;
        for (const TRect& area : layout.MazeAreas) {
            EXPECT_FALSE(IsEmpty(area)) << name;
            EXPECT_EQ(Intersection(area, window), area) << name;
        }
        if (mode == MonitorMode::Spanned) {
            EXPECT_EQ(layout.MazeAreas.front(), window) << name;
        }
        if (mode == MonitorMode::PrimaryOnly && !distinct.empty()) {
            const auto primary = std::find_if(monitors.begin(), monitors.end(),
                                              [](const MonitorInfo& m) { return m.Primary && !IsEmpty(m.Rect); });
            const TRect expected = primary != monitors.end() ? primary->Rect : distinct.front();
            EXPECT_EQ(layout.MazeAreas.front(),
                      Moved(expected, -layout.Window.Left, -layout.Window.Top))
                << name;
        }

        // Every view inside its maze's area; views and background tile the window.
        std::vector<TRect> tiles;
        for (const MazeView& v : layout.Views) {
            ASSERT_LT(v.Maze, layout.MazeAreas.size()) << name;
            EXPECT_EQ(Intersection(v.Dest, layout.MazeAreas[v.Maze]), v.Dest) << name;
            tiles.push_back(v.Dest);
        }
        tiles.insert(tiles.end(), layout.BackgroundAreas.begin(), layout.BackgroundAreas.end());
        std::int64_t covered = 0;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            ASSERT_FALSE(IsEmpty(tiles[i])) << name << " tile " << i;
            ASSERT_EQ(Intersection(tiles[i], window), tiles[i]) << name << " tile " << i;
            covered += Area(tiles[i]);
            for (std::size_t k = i + 1; k < tiles.size(); ++k) {
                ASSERT_TRUE(IsEmpty(Intersection(tiles[i], tiles[k])))
                    << name << " tiles " << i << " and " << k;
            }
        }
        ASSERT_EQ(covered, Area(window)) << name;
    }
}

// Overlapping monitors (not a layout a system reports, but nothing may break): the
// background still never covers a view, and every pixel of the window is shown or
// painted.
TEST(MonitorLayout, RandomOverlappingMonitorsLeaveNoPixelUnpainted) {
    std::mt19937 random(1999);
    for (int round = 0; round < 1500; ++round) {
        std::vector<MonitorInfo> monitors;
        const int count = static_cast<int>(random() % 4);
        for (int i = 0; i < count; ++i) {
            const auto x = static_cast<std::int32_t>(random() % 30) - 10;
            const auto y = static_cast<std::int32_t>(random() % 30) - 10;
            monitors.push_back(MonitorInfo{{x, y, x + static_cast<std::int32_t>(random() % 20),
                                            y + static_cast<std::int32_t>(random() % 20)},
                                           random() % 3 == 0});
        }
        const std::int32_t skaerme = static_cast<std::int32_t>(random() % 3);
        const std::string name = Describe(monitors, skaerme);
        const ScreenLayout layout = LayOutScreen(monitors, skaerme, TRect{0, 0, 9, 7});
        const TRect window{0, 0, WidthOf(layout.Window), HeightOf(layout.Window)};
        for (const TRect& b : layout.BackgroundAreas) {
            for (const MazeView& v : layout.Views) {
                ASSERT_TRUE(IsEmpty(Intersection(b, v.Dest))) << name;
            }
        }
        for (std::int32_t y = 0; y < window.Bottom; ++y) {
            for (std::int32_t x = 0; x < window.Right; ++x) {
                const TRect pixel{x, y, x + 1, y + 1};
                const auto in = [&](const TRect& r) { return Intersection(r, pixel) == pixel; };
                const bool shown = std::any_of(layout.Views.begin(), layout.Views.end(),
                                               [&](const MazeView& v) { return in(v.Dest); });
                const bool painted = std::any_of(layout.BackgroundAreas.begin(),
                                                 layout.BackgroundAreas.end(), in);
                ASSERT_TRUE(shown != painted) << name << " at " << x << "," << y;
            }
        }
    }
}

TEST(MonitorLayout, UncoveredAreasClipsAndMergesBands) {
    struct Case {
        std::string name;
        std::vector<TRect> covered;
        std::vector<TRect> expected;
    };
    const TRect area{0, 0, 10, 10};
    const std::vector<Case> cases = {
        {"nothing covered", {}, {area}},
        {"all covered by a larger rectangle", {{-5, -5, 20, 20}}, {}},
        {"a hole in the middle",
         {{3, 3, 6, 6}},
         {{0, 0, 10, 3}, {0, 3, 3, 6}, {6, 3, 10, 6}, {0, 6, 10, 10}}},
        {"overlapping covers", {{0, 0, 6, 10}, {4, 0, 8, 5}}, {{8, 0, 10, 5}, {6, 5, 10, 10}}},
        {"covers outside the area ignored", {{20, 20, 30, 30}, {0, 0, 0, 10}}, {area}},
        {"two strips give one column", {{0, 0, 5, 4}, {0, 4, 5, 10}}, {{5, 0, 10, 10}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UncoveredAreas(area, c.covered), c.expected) << c.name;
    }
}

TEST(MonitorLayout, SkaermeValuesNameTheirModes) {
    const struct {
        std::int32_t skaerme;
        MonitorMode mode;
    } cases[] = {{0, MonitorMode::OnePerMonitor},  {1, MonitorMode::Spanned},
                 {2, MonitorMode::PrimaryOnly},    {3, MonitorMode::OnePerMonitor},
                 {-1, MonitorMode::OnePerMonitor}, {INT32_MIN, MonitorMode::OnePerMonitor}};
    for (const auto& c : cases) {
        EXPECT_EQ(MonitorModeOf(c.skaerme), c.mode) << c.skaerme;
    }
}

}  // namespace
}  // namespace vg
