// Wall-clock time as the saver measures its pauses.
#pragma once

#include <cstdint>

namespace vg {

// A point in local time as days since 1899-12-30, the fraction being the time of day.
using TDateTime = double;

TDateTime Now();

// An interval of the given seconds and minutes in TDateTime days.
constexpr TDateTime Interval(int seconds, int minutes) {
    return seconds / 24.0 / 60.0 / 60.0 + minutes / 24.0 / 60.0;
}

}  // namespace vg
