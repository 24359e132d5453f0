#include <gtest/gtest.h>

#include "hack/FrameRate.h"

namespace vg {
namespace {

constexpr std::int64_t Ms = 1000;  // microseconds

TEST(FrameRate, TextForFramesAndLoad) {
    EXPECT_EQ(FrameRateText(60, 1.0, 0.05), "FPS: 60.0  Load: 5.0%");
    EXPECT_EQ(FrameRateText(119, 2.0, 0.0), "FPS: 59.5  Load: 0.0%");
    EXPECT_EQ(FrameRateText(10, 0.0, 0.0), "");
}

TEST(FrameRate, MeasuredOverAboutASecond) {
    FrameRateMeter meter;
    meter.Frame(0, 1.0);
    for (int i = 1; i < 30; ++i) {
        meter.Frame(i * 33 * Ms, 1.0);
    }
    EXPECT_FALSE(meter.TakeChanged());
    meter.Frame(1000 * Ms, 1.1);
    EXPECT_TRUE(meter.TakeChanged());
    EXPECT_FALSE(meter.TakeChanged());
    EXPECT_EQ(meter.Text(), "FPS: 30.0  Load: 10.0%");
}

}  // namespace
}  // namespace vg
