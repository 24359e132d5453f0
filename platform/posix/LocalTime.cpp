/*
 * Converts through localtime_r, which fills the caller's own buffer, not a shared one.
 */
#include "platform/LocalTime.h"

namespace vg {

std::tm LocalTime(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return local;
}

}  // namespace vg
