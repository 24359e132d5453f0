#include "platform/Clock.h"

#include <chrono>
#include <ctime>

#include "platform/LocalTime.h"

namespace vg {

TDateTime Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const std::tm local = LocalTime(seconds);
    // Days from 1899-12-30 to the local calendar date, by the civil-from-days rule.
    const int year = local.tm_year + 1900 - (local.tm_mon < 2 ? 1 : 0);
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int month = local.tm_mon + 1;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + local.tm_mday - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const long daysSinceUnixEpoch = static_cast<long>(era) * 146097 + dayOfEra - 719468;
    constexpr long unixEpochAsTDateTime = 25569;
    const double fractionOfSecond =
        duration<double>(now.time_since_epoch()).count() - static_cast<double>(seconds);
    const double secondsOfDay =
        local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fractionOfSecond;
    return static_cast<double>(daysSinceUnixEpoch + unixEpochAsTDateTime) + secondsOfDay / 86400.0;
}

}  // namespace vg
