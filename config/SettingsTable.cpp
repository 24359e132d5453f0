#include "config/SettingsTable.h"

#include "config/ColourText.h"

namespace vg {

bool SameValue(const TSettingSpec& spec, const TSettings& a, const TSettings& b) {
    if (spec.Text != nullptr)
        return a.*spec.Text == b.*spec.Text;
    if (spec.Number != nullptr)
        return a.*spec.Number == b.*spec.Number;
    return a.*spec.Switch == b.*spec.Switch;
}

bool ChangesPicture(const TSettings& a, const TSettings& b) {
    for (const TSettingSpec& spec : SettingsTable) {
        if (spec.OnChange == TOnChange::NewPicture && !SameValue(spec, a, b))
            return true;
    }
    return false;
}

std::string SettingText(const TSettingSpec& spec, const TSettings& settings) {
    switch (spec.Kind) {
        case TSettingKind::Text:
            return settings.*spec.Text;
        case TSettingKind::Integer:
            return std::to_string(settings.*spec.Number);
        case TSettingKind::Boolean:
            return settings.*spec.Switch ? "1" : "0";
        case TSettingKind::Colour:
            return ColourToText(settings.*spec.Number);
    }
    return {};
}

}  // namespace vg
