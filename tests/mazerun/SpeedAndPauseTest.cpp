#include <gtest/gtest.h>

#include <climits>

#include "mazerun/PauseGate.h"
#include "mazerun/Speed.h"

namespace vg {
namespace {

TEST(SpeedTable, EntryForEverySettingAndOutOfRangeValuesClamped) {
    struct Case {
        std::int32_t hastighed;
        std::int32_t entry;
    };
    const Case cases[] = {
        {-6, 300},
        {-5, 250},
        {-4, 200},
        {-3, 150},
        {-2, 100},
        {-1, 50},
        {0, 1},
        {1, 25},
        {2, 50},
        {3, 75},
        {4, 100},
        {5, 125},
        {6, 150},
        // A hand-edited file: the nearest valid speed.
        {-7, 300},
        {INT_MIN, 300},
        {7, 150},
        {INT_MAX, 150},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpeedTableEntry(c.hastighed), c.entry) << "Hastighed " << c.hastighed;
    }
}

TEST(PauseGate, PauseSekAndPauseMinHeldWithinZeroToSixty) {
    struct Case {
        std::int32_t pauseSek;
        std::int32_t pauseMin;
        int seconds;  // the pause used
        int minutes;
    };
    const Case cases[] = {
        {10, 0, 10, 0},  // the defaults
        {0, 0, 0, 0},
        {60, 60, 60, 60},
        {59, 1, 59, 1},
        // A hand-edited file: each part the nearest valid value.
        {61, 0, 60, 0},
        {1000, 0, 60, 0},
        {-1, 0, 0, 0},
        {65, -1, 60, 0},
        {0, 61, 0, 60},
        {30, -30, 30, 0},
        {INT_MIN, INT_MAX, 0, 60},
        {INT_MAX, INT_MIN, 60, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PauseInterval(c.pauseSek, c.pauseMin), Interval(c.seconds, c.minutes))
            << "PauseSek " << c.pauseSek << " PauseMin " << c.pauseMin;
    }
}

TEST(PauseGate, HoldsOnlyWhileAFinishedImageIsYoungerThanThePause) {
    constexpr TDateTime day = 45000.0;  // some afternoon
    constexpr TDateTime second = 1.0 / 86400.0;
    const TDateTime tenSeconds = Interval(10, 0);
    const TDateTime seventySeconds = Interval(10, 1);
    struct Case {
        bool done;
        TDateTime lastTick;
        TDateTime now;
        TDateTime pause;
        bool holds;
    };
    const Case cases[] = {
        {true, day, day + 5 * second, tenSeconds, true},
        {true, day, day + 0.25, 0.25, false},  // equal (exact in binary): the next image starts
        {true, day, day + 11 * second, tenSeconds, false},
        {false, day, day + 5 * second, tenSeconds, false},  // still building
        {true, 0, day, tenSeconds, false},                  // first image: no pause
        {true, day, day, 0, false},                         // a pause of 0
        {true, day, day + 69 * second, seventySeconds, true},
        {true, day, day + 71 * second, seventySeconds, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PauseHolds(c.done, c.lastTick, c.now, c.pause), c.holds)
            << "done " << c.done << " elapsed " << (c.now - c.lastTick) / second << " s";
    }
}

}  // namespace
}  // namespace vg
