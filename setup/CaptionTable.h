// The dialog's captions in its two languages.
#pragma once

#include <array>
#include <string_view>

#include "setup/SetupControls.h"

namespace vg {

inline constexpr int CaptionCount = 41;

// Entries 0..40 English, 41..81 Danish; entry i and 41 + i caption CaptionControls[i].
// UTF-8 texts.
extern const std::array<std::string_view, 2 * CaptionCount> CaptionTable;

// The controls whose captions the language changes, in the order they are applied.
extern const std::array<TControlId, CaptionCount> CaptionControls;

// The language index of SprogComboBox's text: 1 (Danish) for exactly "Dansk", else 0.
int LanguageIndex(std::string_view comboText);

// The item of LanguageItems that equals the setting Sprog without regard to case, or -1.
int LanguageItemFor(std::string_view sprog);

}  // namespace vg
