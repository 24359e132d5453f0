// The range of values the settings dialog allows for a settings key, for other places that
// take the same values (the hack's command line), so the numbers live in one table.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vg {

struct TSettingRange {
    std::int32_t Min = 0;
    std::int32_t Max = 0;
};

// The range of the numeric field or slider that edits `key` (e.g. "Hastighed": -6..6);
// nothing for keys that no such control edits (colours, check boxes, drop-downs).
std::optional<TSettingRange> SettingRangeOf(std::string_view key);

}  // namespace vg
