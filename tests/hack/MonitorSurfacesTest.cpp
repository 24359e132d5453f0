/*
 * Checks the geometry of drawing on several monitors. PlanMonitorSurfaces decides which monitors
 * get a surface, and PartOn cuts a screen rectangle to one surface and also gives it relative to
 * that surface's corner.
 */
#include "hack/MonitorSurfaces.h"

#include <gtest/gtest.h>

#include <vector>

namespace vg {
namespace {

TEST(PlanMonitorSurfaces, OnePerDistinctMonitorWithItsIndexInTheSystemsList) {
    const TRect screen{0, 0, 1600, 600};
    struct Case {
        const char* name;
        std::vector<MonitorInfo> monitors;
        std::vector<MonitorSurfacePlan> expected;
    };
    // The index counts skipped monitors too: with an empty one at 0 and a mirror at 2, the
    // surfaces keep 1 and 3. Without a usable monitor the whole screen becomes the one surface.
    const Case cases[] = {
        {"none: the screen", {}, {{screen, 0}}},
        {"two side by side",
         {{{0, 0, 1000, 600}, true}, {{1000, 0, 1600, 400}, false}},
         {{{0, 0, 1000, 600}, 0}, {{1000, 0, 1600, 400}, 1}}},
        {"a mirrored one and an empty one get none",
         {{{0, 0, 0, 0}, false}, {{0, 0, 800, 600}, true}, {{0, 0, 800, 600}, false},
          {{800, 0, 1600, 600}, false}},
         {{{0, 0, 800, 600}, 1}, {{800, 0, 1600, 600}, 3}}},
        {"only empty ones: the screen", {{{5, 5, 5, 9}, true}}, {{screen, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plans = PlanMonitorSurfaces(c.monitors, screen);
        ASSERT_EQ(plans.size(), c.expected.size());
        for (std::size_t i = 0; i < plans.size(); ++i) {
            EXPECT_EQ(plans[i].Rect, c.expected[i].Rect);
            EXPECT_EQ(plans[i].Index, c.expected[i].Index);
        }
    }
}

TEST(PartOn, TheCoveredPieceInScreenAndSurfaceCoordinates) {
    struct Case {
        const char* name;
        TRect part, place;
        std::optional<PartOnSurface> expected;
    };
    // Across the edge, 990..1010 by 390..410 is cut to 1000..1010 by 390..400; taking off the
    // corner 1000, 0 leaves 0..10 by 390..400. A corner at -20 adds 20 instead. Right and bottom
    // are exclusive, so rectangles that only touch share nothing.
    const Case cases[] = {
        {"inside a surface at the corner", {10, 20, 30, 40}, {0, 0, 100, 100},
         PartOnSurface{{10, 20, 30, 40}, {10, 20, 30, 40}}},
        {"inside a surface elsewhere", {1010, 20, 1030, 40}, {1000, 0, 1600, 400},
         PartOnSurface{{1010, 20, 1030, 40}, {10, 20, 30, 40}}},
        {"across its edge", {990, 390, 1010, 410}, {1000, 0, 1600, 400},
         PartOnSurface{{1000, 390, 1010, 400}, {0, 390, 10, 400}}},
        {"a surface moved by its window manager", {0, 0, 50, 50}, {-20, 10, 80, 90},
         PartOnSurface{{0, 10, 50, 50}, {20, 0, 70, 40}}},
        {"beside it", {0, 0, 1000, 600}, {1000, 0, 1600, 400}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto on = PartOn(c.part, c.place);
        // Once both agree, testing one of them is enough before reading both.
        ASSERT_EQ(on.has_value(), c.expected.has_value());
        if (on) {
            EXPECT_EQ(on->Layout, c.expected->Layout);
            EXPECT_EQ(on->Surface, c.expected->Surface);
        }
    }
}

}  // namespace
}  // namespace vg
