// The valid range of every integer setting that has one: the setup dialog offers no
// other values (its numeric fields and sliders take their ranges from here), and
// the engine and the windows count on them. A hand-edited file can hold anything,
// and reading keeps what it holds, so that the file round-trips; the values are
// held to these ranges where they are used (ClampedSettings).
//
// Skaerme is not here: it is a choice of three, and any other value counts as 0.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "config/Settings.h"

namespace vg {

struct TSettingRange {
    std::string_view Key;
    std::int32_t TSettings::*Field;
    std::int32_t Min;
    std::int32_t Max;
};

inline constexpr std::array<TSettingRange, 8> SettingRanges{{
    {"PauseSek", &TSettings::PauseSek, 0, 60},
    {"PauseMin", &TSettings::PauseMin, 0, 60},
    {"FeltSizeVandret", &TSettings::FeltSizeVandret, 1, 100},
    {"FeltSizeLodret", &TSettings::FeltSizeLodret, 1, 100},
    {"VaegTykkelse", &TSettings::VaegTykkelse, 1, 100},
    {"Hastighed", &TSettings::Hastighed, -6, 6},
    {"FarveStep", &TSettings::FarveStep, 1, 20},
    {"Krumning", &TSettings::Krumning, 0, 30},
}};

// The range of the setting `key`; a key without one is a mistake in the caller,
// which in a constant expression fails to compile.
constexpr const TSettingRange& SettingRangeOf(std::string_view key) {
    for (const TSettingRange& range : SettingRanges) {
        if (range.Key == key)
            return range;
    }
    throw std::invalid_argument("no range for this setting");
}

// The range of the setting `key`, or nullptr for a key without one (check boxes,
// colours, drop-downs): for callers that take keys from elsewhere.
constexpr const TSettingRange* FindSettingRange(std::string_view key) {
    for (const TSettingRange& range : SettingRanges) {
        if (range.Key == key)
            return &range;
    }
    return nullptr;
}

// `value` brought to the nearest end of `range`; a value within it is unchanged.
constexpr std::int32_t Clamp(const TSettingRange& range, std::int32_t value) {
    return value < range.Min ? range.Min : value > range.Max ? range.Max : value;
}

// A copy of `settings` with every ranged setting held to its range.
inline TSettings ClampedSettings(TSettings settings) {
    for (const TSettingRange& range : SettingRanges)
        settings.*(range.Field) = Clamp(range, settings.*(range.Field));
    return settings;
}

}  // namespace vg
