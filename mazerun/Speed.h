// How fast the full-screen window animates: the speed setting Hastighed picks an
// entry of SpeedTable. From 0 up the entry is the number of steps per tick; below
// 0 it is the number of ticks per step.
#pragma once

#include <array>
#include <cstdint>

namespace vg {

constexpr std::int32_t MinHastighed = -6;
constexpr std::int32_t MaxHastighed = 6;

// Indexed by Hastighed + 6 (-6 slowest, 6 fastest).
constexpr std::array<std::int32_t, 13> SpeedTable = {300, 250, 200, 150, 100, 50, 1,
                                                     25,  50,  75,  100, 125, 150};

// A hand-edited file may hold any number; the window uses the nearest valid speed.
constexpr std::int32_t ClampHastighed(std::int32_t hastighed) {
    return hastighed < MinHastighed ? MinHastighed
                                    : (hastighed > MaxHastighed ? MaxHastighed : hastighed);
}

constexpr std::int32_t SpeedTableEntry(std::int32_t hastighed) {
    return SpeedTable[static_cast<std::size_t>(ClampHastighed(hastighed) - MinHastighed)];
}

}  // namespace vg
