// How fast the full-screen window animates: the speed setting Hastighed picks an
// entry of SpeedTable. From 0 up the entry is the number of steps per tick; below
// 0 it is the number of ticks per step.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "config/SettingsTable.h"

namespace vg {

// Indexed by Hastighed from its lowest value up (-6 slowest, 6 fastest).
constexpr std::array<std::int32_t, 13> SpeedTable = {300, 250, 200, 150, 100, 50, 1,
                                                     25,  50,  75,  100, 125, 150};
static_assert(SettingRangeOf(&TSettings::Hastighed).Max -
                      SettingRangeOf(&TSettings::Hastighed).Min + 1 ==
                  static_cast<std::int32_t>(SpeedTable.size()),
              "one entry of SpeedTable for every speed");

// A hand-edited file may hold any number; the window uses the nearest valid speed.
constexpr std::int32_t ClampHastighed(std::int32_t hastighed) {
    return Clamp(SettingRangeOf(&TSettings::Hastighed), hastighed);
}

constexpr std::int32_t SpeedTableEntry(std::int32_t hastighed) {
    return SpeedTable[static_cast<std::size_t>(ClampHastighed(hastighed) -
                                               SettingRangeOf(&TSettings::Hastighed).Min)];
}

}  // namespace vg
