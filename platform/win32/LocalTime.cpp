/*
 * Breaks a moment into local calendar fields with the runtime's localtime_s.
 */
#include "platform/LocalTime.h"

namespace vg {

std::tm LocalTime(std::time_t moment) {
    std::tm local{};
    localtime_s(&local, &moment);
    return local;
}

}  // namespace vg
