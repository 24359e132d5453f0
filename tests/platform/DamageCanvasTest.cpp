#include "platform/DamageCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/RasterCanvas.h"

namespace vg {
namespace {

// Every pixel that an operation changes lies inside the damage it reports.
TEST(DamageCanvas, DamageCoversEveryChangedPixel) {
    struct Case {
        std::string name;
        std::function<void(Canvas&)> draw;
    };
    const std::vector<Case> cases = {
        {"rectangle", [](Canvas& c) { c.Rectangle(5, 6, 20, 12); }},
        {"rectangle, corners swapped", [](Canvas& c) { c.Rectangle(20, 12, 5, 6); }},
        {"line right", [](Canvas& c) { c.MoveTo(3, 4), c.LineTo(30, 4); }},
        {"line up", [](Canvas& c) { c.MoveTo(7, 30), c.LineTo(7, 2); }},
        {"diagonal", [](Canvas& c) { c.MoveTo(30, 2), c.LineTo(2, 25); }},
        {"two lines", [](Canvas& c) { c.MoveTo(1, 1), c.LineTo(10, 1), c.LineTo(10, 20); }},
        {"pixel", [](Canvas& c) { c.SetPixel(17, 9, 0x00FFFFFF); }},
        {"fill",
         [](Canvas& c) {
             c.FillRect(TRect{2, 3, 9, 31});
         }},
        {"text", [](Canvas& c) { c.TextOutAt(4, 5, "Vindelgang"); }},
        {"past the edges",
         [](Canvas& c) {
             c.FillRect(TRect{-10, -10, 100, 5});
         }},
    };
    for (const Case& c : cases) {
        RasterCanvas surface(40, 32);
        DamageCanvas damage(surface);
        damage.SetPenColor(0x00FFFFFF);
        damage.SetBrushColor(0x0000FF00);
        damage.SetFont(TFontSpec{});
        ASSERT_FALSE(damage.HasDamage());
        c.draw(damage);
        ASSERT_TRUE(damage.HasDamage()) << c.name;
        const TRect d = damage.Damage();
        for (int y = 0; y < surface.Height(); ++y) {
            for (int x = 0; x < surface.Width(); ++x) {
                if (surface.GetPixel(x, y) != 0) {
                    EXPECT_TRUE(x >= d.Left && x < d.Right && y >= d.Top && y < d.Bottom)
                        << c.name << ": " << x << "," << y << " changed outside the damage";
                }
            }
        }
    }
}

TEST(DamageCanvas, DamageGrowsUntilResetAndStateChangesAddNone) {
    RasterCanvas surface(50, 50);
    DamageCanvas damage(surface);
    damage.SetPenWidth(1);
    damage.SetBrushColor(0x00FF0000);
    damage.MoveTo(10, 10);
    EXPECT_FALSE(damage.HasDamage()) << "pen, brush and moves draw nothing";
    damage.FillRect(TRect{10, 10, 12, 12});
    damage.FillRect(TRect{30, 5, 31, 40});
    EXPECT_EQ(damage.Damage(), (TRect{10, 5, 31, 40}));
    damage.Reset();
    EXPECT_FALSE(damage.HasDamage());
    damage.FillRect(TRect{3, 3, 3, 9});
    EXPECT_FALSE(damage.HasDamage()) << "an empty fill changes nothing";
    damage.SetPixel(49, 49, 0x00FFFFFF);
    EXPECT_EQ(damage.Damage(), (TRect{49, 49, 50, 50}));
}

}  // namespace
}  // namespace vg
