// The dialog's captions in its two languages.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "setup/SetupControls.h"

namespace vg {

inline constexpr int CaptionCount = 42;

// Entries 0..41 English, 42..83 Danish; entry i and 42 + i caption CaptionControls[i].
// UTF-8 texts.
extern const std::array<std::string_view, 2 * CaptionCount> CaptionTable;

// The controls whose captions the language changes, in the order they are applied.
extern const std::array<TControlId, CaptionCount> CaptionControls;

// The items of SkaermeComboBox, item i standing for Skaerme i; [0] English, [1] Danish.
inline constexpr int SkaermeItemCount = 3;
extern const std::array<std::array<std::string_view, SkaermeItemCount>, 2> SkaermeItems;

// The items a combo box shows in a language (0 English, 1 Danish). The language
// box shows the same two names in both.
std::vector<std::string_view> ComboBoxItems(TControlId control, int language);

// The item of SkaermeComboBox for the setting Skaerme; values out of range show item 0,
// the mode they count as.
int SkaermeItemFor(std::int32_t skaerme);

// The language index of SprogComboBox's text: 1 (Danish) for exactly "Dansk", else 0.
int LanguageIndex(std::string_view comboText);

// The item of LanguageItems that equals the setting Sprog without regard to case, or -1.
int LanguageItemFor(std::string_view sprog);

}  // namespace vg
