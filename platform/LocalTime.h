// The calendar time of a moment in the local time zone: the one thing about time
// that each back end reads its own way (platform/posix, platform/win32).
#pragma once

#include <ctime>

namespace vg {

std::tm LocalTime(std::time_t moment);

}  // namespace vg
