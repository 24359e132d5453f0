#include "platform/ChangedAreaCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/RasterCanvas.h"
#include "tests/platform/RandomShapes.h"

namespace vg {
namespace {

std::vector<std::uint8_t> Snapshot(const RasterCanvas& canvas) {
    return std::vector<std::uint8_t>(canvas.Data(),
                                     canvas.Data() + canvas.Width() * canvas.Height() * 3);
}

// Every pixel that differs between the snapshots lies inside `box`.
::testing::AssertionResult ChangesInside(const std::vector<std::uint8_t>& before,
                                         const RasterCanvas& after, const TRect& box) {
    const std::vector<std::uint8_t> now = Snapshot(after);
    for (int y = 0; y < after.Height(); ++y) {
        for (int x = 0; x < after.Width(); ++x) {
            const std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(after.Width()) +
                 static_cast<std::size_t>(x)) *
                3;
            const bool changed =
                before[i] != now[i] || before[i + 1] != now[i + 1] || before[i + 2] != now[i + 2];
            if (changed && (x < box.Left || x >= box.Right || y < box.Top || y >= box.Bottom)) {
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " changed outside " << box.Left << ","
                       << box.Top << "-" << box.Right << "," << box.Bottom;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ChangedAreaCanvas, ReportsTheBoxOfEachCall) {
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        TRect box;
    };
    RasterCanvas source(10, 10);
    const Case cases[] = {
        {"pixel", [](Canvas& c) { c.SetPixel(5, 6, 0xFF); }, {5, 6, 6, 7}},
        {"closed cell",
         [](Canvas& c) { c.DrawClosedCell(TRect{10, 5, 30, 20}, 2, 0xFF, 0xFF00); },
         {10, 5, 30, 20}},
        {"closed cell, corners swapped: its rings grow outward",
         [](Canvas& c) { c.DrawClosedCell(TRect{30, 20, 10, 5}, 2, 0xFF, 0xFF00); },
         {8, 3, 32, 22}},
        {"closed cell too narrow for its rings, which turn inside out",
         [](Canvas& c) { c.DrawClosedCell(TRect{20, 10, 20, 28}, 4, 0xFF, 0xFF00); },
         {16, 6, 24, 32}},
        {"closed cell without walls",
         [](Canvas& c) { c.DrawClosedCell(TRect{10, 5, 30, 20}, 0, 0xFF, 0xFF00); },
         {}},
        {"fill",
         [](Canvas& c) {
             c.FillRect(TRect{1, 2, 3, 4});
         },
         {1, 2, 3, 4}},
        {"opened wall",
         [](Canvas& c) { c.DrawOpenedWall(TRect{17, 2, 19, 17}, TLineRun::Columns, 0xFF); },
         {17, 2, 19, 17}},
        {"opened wall, its rows drawn leftwards",
         [](Canvas& c) { c.DrawOpenedWall(TRect{20, 7, 4, 8}, TLineRun::Rows, 0xFF); },
         {4, 7, 21, 8}},
        {"interior", [](Canvas& c) { c.DrawInterior(TRect{3, 4, 9, 10}, 0xFF); }, {3, 4, 9, 10}},
        {"interior of one pixel",
         [](Canvas& c) { c.DrawInterior(TRect{5, 6, 6, 7}, 0xFF); },
         {5, 6, 6, 7}},
        {"copy",
         [&](Canvas& c) {
             c.CopyRect(TRect{40, 30, 50, 40}, source, TRect{0, 0, 10, 10});
         },
         {40, 30, 50, 40}},
        {"clipped to the surface",
         [](Canvas& c) {
             c.FillRect(TRect{-10, -10, 500, 20});
         },
         {0, 0, 64, 20}},
        {"wholly off the surface", [](Canvas& c) { c.SetPixel(-3, 100, 0xFF); }, {}},
        {"a brush draws nothing", [](Canvas& c) { c.SetBrushColor(0xFF); }, {}},
        {"empty fill",
         [](Canvas& c) {
             c.FillRect(TRect{5, 5, 5, 9});
         },
         {}},
    };
    for (const Case& c : cases) {
        RasterCanvas surface(64, 48);
        ChangedAreaCanvas canvas(surface, surface.Width(), surface.Height());
        c.draw(canvas);
        EXPECT_EQ(canvas.TakeChanged(), c.box) << c.name;
        EXPECT_EQ(canvas.TakeChanged(), TRect{}) << c.name << ": not started afresh";
    }
}

TEST(ChangedAreaCanvas, TheBoxGrowsUntilItIsTaken) {
    RasterCanvas surface(50, 50);
    ChangedAreaCanvas canvas(surface, 50, 50);
    canvas.SetBrushColor(0x00FF0000);
    canvas.FillRect(TRect{10, 10, 12, 12});
    canvas.FillRect(TRect{30, 5, 31, 40});
    EXPECT_EQ(canvas.TakeChanged(), (TRect{10, 5, 31, 40}));
    canvas.SetPixel(49, 49, 0x00FFFFFF);
    EXPECT_EQ(canvas.TakeChanged(), (TRect{49, 49, 50, 50}));
}

// Random calls of every kind over the raster canvas; tests/windows runs the same over
// the GDI canvas.
TEST(ChangedAreaCanvas, NoPixelOfACallLiesOutsideTheBox) {
    RasterCanvas surface(80, 60);
    RasterCanvas source(80, 60);
    source.SetBrushColor(0x00ABCDEF);
    source.FillRect(TRect{0, 0, 80, 60});
    ChangedAreaCanvas canvas(surface, 80, 60);
    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round) {
        const std::vector<std::uint8_t> before = Snapshot(surface);
        const std::string call = test::DrawRandomShape(canvas, source, random, 80, 60);
        ASSERT_TRUE(ChangesInside(before, surface, canvas.TakeChanged()))
            << "round " << round << ": " << call;
    }
}

TEST(ChangedAreaCanvas, CopiesFromAnotherChangedAreaCanvasReachItsSurface) {
    RasterCanvas backing(4, 4);
    ChangedAreaCanvas from(backing, 4, 4);
    from.SetBrushColor(0x000000FF);
    from.FillRect(TRect{0, 0, 4, 4});
    RasterCanvas surface(4, 4);
    ChangedAreaCanvas to(surface, 4, 4);
    to.CopyRect(TRect{0, 0, 4, 4}, from, TRect{0, 0, 4, 4});
    EXPECT_EQ(surface.GetPixel(2, 2), 0x000000FF);
}

}  // namespace
}  // namespace vg
