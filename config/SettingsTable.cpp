#include "config/SettingsTable.h"

#include "config/ColourText.h"

namespace vg {

bool SameValue(const TSettingRow& row, const TSettings& a, const TSettings& b) {
    if (row.Text != nullptr)
        return a.*row.Text == b.*row.Text;
    if (row.Number != nullptr)
        return a.*row.Number == b.*row.Number;
    return a.*row.Switch == b.*row.Switch;
}

bool ChangesPicture(const TSettings& a, const TSettings& b) {
    for (const TSettingRow& row : SettingsTable) {
        if (row.OnChange == TOnChange::NewPicture && !SameValue(row, a, b))
            return true;
    }
    return false;
}

std::string SettingText(const TSettingRow& row, const TSettings& settings) {
    switch (row.Kind) {
        case TSettingKind::Text:
            return settings.*row.Text;
        case TSettingKind::Integer:
            return std::to_string(settings.*row.Number);
        case TSettingKind::Boolean:
            return settings.*row.Switch ? "1" : "0";
        case TSettingKind::Colour:
            return ColourToText(settings.*row.Number);
    }
    return {};
}

}  // namespace vg
