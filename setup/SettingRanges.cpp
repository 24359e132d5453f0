/*
 * Looks a settings key up in ControlTable to find its allowed range.
 */
#include "setup/SettingRanges.h"

#include "setup/SetupControls.h"

namespace vg {

std::optional<TSettingRange> SettingRangeOf(std::string_view key) {
    for (const TControlSpec& control : ControlTable) {
        // Other kinds hold 0 for both ends, which would read as 0..0.
        const bool numeric =
            control.Kind == TControlKind::SpinEdit || control.Kind == TControlKind::TrackBar;
        if (numeric && !key.empty() && control.Setting == key) {
            return TSettingRange{control.Min, control.Max};
        }
    }
    return std::nullopt;
}

}  // namespace vg
