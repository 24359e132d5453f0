#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/ChangeTrackingCanvas.h"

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
            const std::size_t i = (static_cast<std::size_t>(y) * after.Width() + x) * 3;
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

TEST(ChangeTrackingCanvas, ReportsTheBoxOfEachOperation) {
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        TRect box;
    };
    RasterCanvas source(10, 10);
    const Case cases[] = {
        {"pixel", [](Canvas& c) { c.SetPixel(5, 6, 0xFF); }, {5, 6, 6, 7}},
        {"rectangle, corners swapped",
         [](Canvas& c) { c.Rectangle(30, 20, 10, 5); },
         {10, 5, 30, 20}},
        {"fill",
         [](Canvas& c) {
             c.FillRect(TRect{1, 2, 3, 4});
         },
         {1, 2, 3, 4}},
        {"line leftwards",
         [](Canvas& c) {
             c.MoveTo(20, 7);
             c.LineTo(4, 7);
         },
         {4, 7, 21, 8}},
        {"diagonal line",
         [](Canvas& c) {
             c.MoveTo(2, 30);
             c.LineTo(12, 3);
         },
         {2, 3, 13, 31}},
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
        {"nothing drawn", [](Canvas& c) { c.MoveTo(3, 3); }, {0, 0, 0, 0}},
        {"empty fill",
         [](Canvas& c) {
             c.FillRect(TRect{5, 5, 5, 9});
         },
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RasterCanvas surface(64, 48);
        ChangeTrackingCanvas canvas(surface);
        c.draw(canvas);
        const TRect box = canvas.TakeChanged();
        EXPECT_EQ(box.Left, c.box.Left) << c.name;
        EXPECT_EQ(box.Top, c.box.Top) << c.name;
        EXPECT_EQ(box.Right, c.box.Right) << c.name;
        EXPECT_EQ(box.Bottom, c.box.Bottom) << c.name;
        const TRect again = canvas.TakeChanged();
        EXPECT_LE(again.Right, again.Left) << c.name << ": not reset";
    }
}

TEST(ChangeTrackingCanvas, NoDrawnPixelIsMissedInARandomRun) {
    RasterCanvas surface(80, 60);
    RasterCanvas source(80, 60);
    source.SetBrushColor(0x00ABCDEF);
    source.FillRect(TRect{0, 0, 80, 60});
    ChangeTrackingCanvas canvas(surface);
    std::mt19937 random(12345);
    auto coordinate = [&] { return static_cast<int>(random() % 120) - 20; };
    for (int round = 0; round < 400; ++round) {
        const std::vector<std::uint8_t> before = Snapshot(surface);
        canvas.SetPenColor(static_cast<TColor>(random() & 0xFFFFFF));
        canvas.SetBrushColor(static_cast<TColor>(random() & 0xFFFFFF));
        const int x = coordinate(), y = coordinate(), x2 = coordinate(), y2 = coordinate();
        switch (random() % 6) {
            case 0:
                canvas.Rectangle(x, y, x2, y2);
                break;
            case 1:
                canvas.MoveTo(x, y);
                canvas.LineTo(x2, y2);
                break;
            case 2:
                canvas.LineTo(x2, y2);
                break;  // from wherever the pen is
            case 3:
                canvas.SetPixel(x, y, 0x00FF00);
                break;
            case 4:
                canvas.FillRect(TRect{x, y, x2, y2});
                break;
            default:
                canvas.TextOutAt(x, y, "Vindelgang");
                break;
        }
        ASSERT_TRUE(ChangesInside(before, surface, canvas.TakeChanged())) << "round " << round;
    }
    const std::vector<std::uint8_t> before = Snapshot(surface);
    canvas.CopyRect(TRect{5, 5, 25, 15}, source, TRect{0, 0, 20, 10});
    EXPECT_TRUE(ChangesInside(before, surface, canvas.TakeChanged()));
}

TEST(ChangeTrackingCanvas, CopiesFromAnotherTrackedCanvasReachTheSurface) {
    RasterCanvas backing(4, 4);
    ChangeTrackingCanvas from(backing);
    from.SetBrushColor(0x000000FF);
    from.FillRect(TRect{0, 0, 4, 4});
    RasterCanvas surface(4, 4);
    ChangeTrackingCanvas to(surface);
    to.CopyRect(TRect{0, 0, 4, 4}, from, TRect{0, 0, 4, 4});
    EXPECT_EQ(surface.GetPixel(2, 2), 0x000000FF);
}

}  // namespace
}  // namespace vg
