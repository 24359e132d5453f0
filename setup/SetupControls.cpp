/*
 * Holds the dialog's controls as one constant table and turns typed or outside numbers into values
 * those controls accept. ControlOf in the header indexes the table by id, so the rows must stand
 * in the order of TControlId; a row left out would shift the later ones and leave a zeroed row at
 * the end. Numeric text goes through ParseTypedNumber and then, where it has to fit, through
 * BringIntoRange, which reads Min and Max from the control's row. The functions only read the
 * table and keep no state, so views can call them in whatever order their events come.
 */
#include "setup/SetupControls.h"

#include <algorithm>
#include <limits>

#include "config/SettingsTable.h"

namespace vg {

namespace {

// The plain colours keep red in the lowest byte, green in the next and blue in the third, the
// reverse of the usual RRGGBB notation: 0x000000FF is red and 0x00FF0000 is blue. They serve as
// the designed fill colours in the Value column of the swatches.
constexpr TColor clRed = 0x000000FF;
constexpr TColor clLime = 0x0000FF00;
// Red and green together: 0x000000FF + 0x0000FF00 = 0x0000FFFF.
constexpr TColor clYellow = 0x0000FFFF;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clWhite = 0x00FFFFFF;
// Has its top bit set, so it is no plain blue-green-red value like the ones above and must not be
// split into bytes as they are. The literal is larger than a signed 32-bit number can hold, hence
// the unsigned suffix and the cast; in the table's signed Value field it is negative, so a test
// for a negative Value does not mean that a colour is absent.
constexpr TColor clBackground = static_cast<TColor>(0x80000001u);

using K = TControlKind;

// The range of a numeric field or slider: its setting's own (config/SettingsTable.h).
constexpr std::int32_t Lo(std::string_view key) {
    // The key given here has to be the same as in the Setting column of that row. Nothing checks
    // this: a row that asked for another key's range would compile and then hold its values to the
    // wrong limits.
    return SettingRangeOf(key).Min;
}
// Used in pairs with Lo, both for the same key, so that Min does not exceed Max; BringIntoRange
// depends on that order.
constexpr std::int32_t Hi(std::string_view key) {
    return SettingRangeOf(key).Max;
}

}  // namespace

// clang-format off
const std::array<TControlSpec, ControlCount> ControlTable{{
//   Id                              Name                               Kind            Container                      Left Top  W    H    Designed caption                                                       Value         Min Max  Tab Setting                  Tag Flags
    {SetupPageControl,              "SetupPageControl",               K::PageControl,  TheForm,                      8,   8,   360, 380, "",                                                                    0,            0,  0,   0,  "",                      0,  cfNone},
    {TestButton,                    "TestButton",                     K::Button,       TheForm,                      8,   394, 75,  25,  "&Test",                                                               0,            0,  0,   1,  "",                      0,  cfNone},
    {OKButton,                      "OKButton",                       K::Button,       TheForm,                      208, 394, 75,  25,  "&Ok",                                                                 0,            0,  0,   2,  "",                      0,  cfDefault},
    {AnnullerButton,                "AnnullerButton",                 K::Button,       TheForm,                      292, 394, 75,  25,  "&Annuller",                                                           0,            0,  0,   3,  "",                      0,  cfCancel},

    {Options1TabSheet,              "Options1TabSheet",               K::TabSheet,     SetupPageControl,             0,   0,   0,   0,   "Indstillinger 1",                                                     0,            0,  0,   0,  "",                      0,  cfNone},
    {Options2TabSheet,              "Options2TabSheet",               K::TabSheet,     SetupPageControl,             0,   0,   0,   0,   "Indstillinger 2",                                                     0,            0,  0,   1,  "",                      0,  cfNone},
    {AboutTabSheet,                 "AboutTabSheet",                  K::TabSheet,     SetupPageControl,             0,   0,   0,   0,   "Om",                                                                  0,            0,  0,   2,  "",                      0,  cfNone},

    {BilledePauseGroupBox,          "BilledePauseGroupBox",           K::GroupBox,     Options1TabSheet,             8,   8,   337, 49,  "Pause mellem billeder",                                               0,            0,  0,   0,  "",                      0,  cfNone},
    {BilledePauseMinLabel,          "BilledePauseMinLabel",           K::Label,        BilledePauseGroupBox,         16,  22,  41,  13,  "Minutter:",                                                           0,            0,  0,   0,  "",                      0,  cfNone},
    {BilledePauseMinSpinEdit,       "BilledePauseMinSpinEdit",        K::SpinEdit,     BilledePauseGroupBox,         88,  18,  49,  22,  "",                                                                    0,            Lo("PauseMin"), Hi("PauseMin"),  1,  "PauseMin",              0,  cfNone},
    {BilledePauseSekLabel,          "BilledePauseSekLabel",           K::Label,        BilledePauseGroupBox,         168, 22,  49,  13,  "Sekunder:",                                                           0,            0,  0,   2,  "",                      0,  cfNone},
    {BilledePauseSekSpinEdit,       "BilledePauseSekSpinEdit",        K::SpinEdit,     BilledePauseGroupBox,         240, 18,  49,  22,  "",                                                                    10,           Lo("PauseSek"), Hi("PauseSek"),  3,  "PauseSek",              0,  cfNone},
    {BilledeBaggrundsfarveGroupBox, "BilledeBaggrundsfarveGroupBox",  K::GroupBox,     Options1TabSheet,             8,   64,  337, 57,  "Vælg farve til baggrund",                                       0,            0,  0,   1,  "",                      0,  cfNone},
    {BaggrundsFarveButton,          "BaggrundsFarveButton",           K::Button,       BilledeBaggrundsfarveGroupBox,16,  22,  75,  25,  "Baggrund",                                                            0,            0,  0,   0,  "",                      0,  cfNone},
    {BaggrundsFarveShape,           "BaggrundsFarveShape",            K::ColourSwatch, BilledeBaggrundsfarveGroupBox,104, 22,  65,  25,  "",                                                                    clBackground, 0,  0,   1,  "Baggrundsfarve",        0,  cfShowsOnly},
    {SkrivebordsFarveCheckBox,      "SkrivebordsFarveCheckBox",       K::CheckBox,     BilledeBaggrundsfarveGroupBox,184, 24,  145, 17,  "Benyt skrivebordsfarve",                                              1,            0,  0,   2,  "",                      0,  cfNone},
    {Diverse1GroupBox,              "Diverse1GroupBox",               K::GroupBox,     Options1TabSheet,             8,   128, 337, 65,  "Diverse",                                                             0,            0,  0,   2,  "",                      0,  cfNone},
    {BilledeBeholdForrigeCheckBox,  "BilledeBeholdForrigeCheckBox",   K::CheckBox,     Diverse1GroupBox,             16,  16,  297, 17,  "Behold forrige billede når næste billede dannes",           0,            0,  0,   0,  "BeholdForrige",         0,  cfNone},
    {TegnLabyrintBaggrundCheckBox,  "TegnLabyrintBaggrundCheckBox",   K::CheckBox,     Diverse1GroupBox,             16,  40,  297, 17,  "Tegn labyrint baggrund",                                              0,            0,  0,   1,  "TegnLabyrintBaggrund",  0,  cfNone},
    {StoerrelseGroupBox,            "StoerrelseGroupBox",             K::GroupBox,     Options1TabSheet,             8,   200, 337, 65,  "Størrelse",                                                      0,            0,  0,   3,  "",                      0,  cfNone},
    {VandretFeltSizeLabel,          "VandretFeltSizeLabel",           K::Label,        StoerrelseGroupBox,           8,   14,  96,  13,  "Vandret felt størrelse",                                       0,            0,  0,   0,  "",                      0,  cfNone},
    {LodretFeltSizeLabel,           "LodretFeltSizeLabel",            K::Label,        StoerrelseGroupBox,           112, 14,  89,  13,  "Lodret felt størrelse",                                        0,            0,  0,   1,  "",                      0,  cfNone},
    {VaegTykkelseLabel,             "VaegTykkelseLabel",              K::Label,        StoerrelseGroupBox,           224, 14,  65,  13,  "Væg tykkelse",                                                   0,            0,  0,   2,  "",                      0,  cfNone},
    {VandretFeltSizeSpinEdit,       "VandretFeltSizeSpinEdit",        K::SpinEdit,     StoerrelseGroupBox,           16,  30,  49,  22,  "",                                                                    10,           Lo("FeltSizeVandret"), Hi("FeltSizeVandret"), 3,  "FeltSizeVandret",       0,  cfNone},
    {LodretFeltSizeSpinEdit,        "LodretFeltSizeSpinEdit",         K::SpinEdit,     StoerrelseGroupBox,           120, 30,  49,  22,  "",                                                                    10,           Lo("FeltSizeLodret"), Hi("FeltSizeLodret"), 4,  "FeltSizeLodret",        0,  cfNone},
    {VaegTykkelseSpinEdit,          "VaegTykkelseSpinEdit",           K::SpinEdit,     StoerrelseGroupBox,           232, 30,  49,  22,  "",                                                                    2,            Lo("VaegTykkelse"), Hi("VaegTykkelse"), 5,  "VaegTykkelse",          0,  cfNone},
    {SolveGroupBox,                 "SolveGroupBox",                  K::GroupBox,     Options1TabSheet,             8,   272, 337, 57,  "Vælg farve til løsning",                                   0,            0,  0,   4,  "",                      0,  cfNone},
    {SolveFarveButton,              "SolveFarveButton",               K::Button,       SolveGroupBox,                16,  22,  75,  25,  "Løsning",                                                       0,            0,  0,   0,  "",                      0,  cfNone},
    {SolveFarveShape,               "SolveFarveShape",                K::ColourSwatch, SolveGroupBox,                104, 22,  65,  25,  "",                                                                    clWhite,      0,  0,   1,  "LoesFarve",             0,  cfShowsOnly},
    {SolveCheckBox,                 "SolveCheckBox",                  K::CheckBox,     SolveGroupBox,                184, 24,  145, 17,  "Løs labyrint",                                                   1,            0,  0,   2,  "LoesLabyrint",          0,  cfNone},

    {Diverse2GroupBox,              "Diverse2GroupBox",               K::GroupBox,     Options2TabSheet,             8,   0,   337, 81,  "Diverse",                                                             0,            0,  0,   0,  "",                      0,  cfNone},
    {MultiFarverCheckBox,           "MultiFarverCheckBox",            K::CheckBox,     Diverse2GroupBox,             16,  16,  297, 17,  "Multi-farver/multi-gråtoner (ellers kun den valgte farve)",      1,            0,  0,   0,  "MultiFarver",           0,  cfNone},
    {VisFarverCheckBox,             "VisFarverCheckBox",              K::CheckBox,     Diverse2GroupBox,             16,  36,  297, 17,  "Vis farver (ellers gråtoner)",                                  1,            0,  0,   1,  "VisFarverNotGraa",      0,  cfNone},
    {SammenhaengendeFarverCheckBox, "SammenhaengendeFarverCheckBox",  K::CheckBox,     Diverse2GroupBox,             16,  56,  297, 17,  "Sammenhængende farver/gråtoner",                           1,            0,  0,   2,  "SammenhaengendeFarver", 0,  cfNone},
    {LabyrintFarverGroupBox,        "LabyrintFarverGroupBox",         K::GroupBox,     Options2TabSheet,             8,   88,  337, 77,  "Labyrint farver",                                                     0,            0,  0,   1,  "",                      0,  cfNone},
    {BaggrundFeltButton,            "BaggrundFeltButton",             K::Button,       LabyrintFarverGroupBox,       8,   16,  75,  25,  "Baggrund felt",                                                       0,            0,  0,   0,  "",                      1,  cfNone},
    {BaggrundVaegButton,            "BaggrundVaegButton",             K::Button,       LabyrintFarverGroupBox,       88,  16,  75,  25,  "Baggrund væg",                                                  0,            0,  0,   1,  "",                      2,  cfNone},
    {ForgrundFeltButton,            "ForgrundFeltButton",             K::Button,       LabyrintFarverGroupBox,       168, 16,  75,  25,  "Forgrund felt",                                                       0,            0,  0,   2,  "",                      3,  cfNone},
    {ForgrundVaegButton,            "ForgrundVaegButton",             K::Button,       LabyrintFarverGroupBox,       248, 16,  75,  25,  "Forgrund væg",                                                  0,            0,  0,   3,  "",                      4,  cfNone},
    {BaggrundFeltShape,             "BaggrundFeltShape",              K::ColourSwatch, LabyrintFarverGroupBox,       8,   44,  75,  25,  "",                                                                    clYellow,     0,  0,   4,  "BaggrundFelt",          0,  cfNone},
    {BaggrundVaegShape,             "BaggrundVaegShape",              K::ColourSwatch, LabyrintFarverGroupBox,       88,  44,  75,  25,  "",                                                                    clRed,        0,  0,   5,  "BaggrundVaeg",          0,  cfNone},
    {ForgrundFeltShape,             "ForgrundFeltShape",              K::ColourSwatch, LabyrintFarverGroupBox,       168, 44,  75,  25,  "",                                                                    clLime,       0,  0,   6,  "ForgrundFelt",          0,  cfNone},
    {ForgrundVaegShape,             "ForgrundVaegShape",              K::ColourSwatch, LabyrintFarverGroupBox,       248, 44,  75,  25,  "",                                                                    clBlue,       0,  0,   7,  "ForgrundVaeg",          0,  cfNone},
    {FarveStepGroupBox,             "FarveStepGroupBox",              K::GroupBox,     Options2TabSheet,             7,   172, 337, 53,  "Farve trin",                                                          0,            0,  0,   2,  "",                      0,  cfNone},
    {FarveStepLilleLabel,           "FarveStepLilleLabel",            K::Label,        FarveStepGroupBox,            38,  16,  18,  13,  "Lille",                                                               0,            0,  0,   0,  "",                      0,  cfRightAligned},
    {FarveStepTrackBar,             "FarveStepTrackBar",              K::TrackBar,     FarveStepGroupBox,            64,  14,  201, 35,  "",                                                                    5,            Lo("FarveStep"), Hi("FarveStep"),  1,  "FarveStep",             0,  cfNone},
    {FarveStepStorLabel,            "FarveStepStorLabel",             K::Label,        FarveStepGroupBox,            272, 16,  19,  13,  "Stor",                                                                0,            0,  0,   2,  "",                      0,  cfNone},
    {KrumningGroupBox,              "KrumningGroupBox",               K::GroupBox,     Options2TabSheet,             7,   232, 337, 53,  "Labyrint krumning",                                                   0,            0,  0,   3,  "",                      0,  cfNone},
    {KrumningStorLabel,             "KrumningStorLabel",              K::Label,        KrumningGroupBox,             15,  16,  41,  13,  "Krummet",                                                             0,            0,  0,   0,  "",                      0,  cfRightAligned},
    {KrumningTrackBar,              "KrumningTrackBar",               K::TrackBar,     KrumningGroupBox,             64,  14,  201, 35,  "",                                                                    2,            Lo("Krumning"), Hi("Krumning"),  1,  "Krumning",              0,  cfNone},
    {KrumningLilleLabel,            "KrumningLilleLabel",             K::Label,        KrumningGroupBox,             272, 16,  20,  13,  "Lige",                                                                0,            0,  0,   2,  "",                      0,  cfNone},
    {HastighedGroupBox,             "HastighedGroupBox",              K::GroupBox,     Options2TabSheet,             8,   292, 337, 53,  "Hastighed",                                                           0,            0,  0,   4,  "",                      0,  cfNone},
    {HastighedLangsomLabel,         "HastighedLangsomLabel",          K::Label,        HastighedGroupBox,            13,  16,  43,  13,  "Langsom",                                                             0,            0,  0,   0,  "",                      0,  cfRightAligned},
    {HastighedTrackBar,             "HastighedTrackBar",              K::TrackBar,     HastighedGroupBox,            64,  14,  201, 35,  "",                                                                    0,            Lo("Hastighed"), Hi("Hastighed"),   1,  "Hastighed",             0,  cfNone},
    {HastighedHurtigLabel,          "HastighedHurtigLabel",           K::Label,        HastighedGroupBox,            272, 16,  28,  13,  "Hurtig",                                                              0,            0,  0,   2,  "",                      0,  cfNone},

    {ScreenSaverNavnLabel,          "ScreenSaverNavnLabel",           K::Label,        AboutTabSheet,                8,   8,   225, 22,  "Vindelgang",                                                          0,            0,  0,   0,  "",                      0,  cfTitleFont},
    {VersionLabel,                  "VersionLabel",                   K::Label,        AboutTabSheet,                8,   40,  202, 22,  "23. marts 2002, version 2.4",                                         0,            0,  0,   1,  "",                      0,  cfTitleFont},
    {AuthorLabel,                   "AuthorLabel",                    K::Label,        AboutTabSheet,                8,   72,  278, 22,  "Lavet af Vindelgangs udviklere",                                      0,            0,  0,   2,  "",                      0,  cfTitleFont},
    {CopyrightLabel,                "CopyrightLabel",                 K::Label,        AboutTabSheet,                8,   104, 283, 22,  "Copyright © 2002 Vindelgangs udviklere",                          0,            0,  0,   3,  "",                      0,  cfTitleFont},
    {SkaermeLabel,                  "SkaermeLabel",                   K::Label,        AboutTabSheet,                16,  292, 57,  13,  "Skærme:",                                                        0,            0,  0,   4,  "",                      0,  cfNone},
    {SkaermeComboBox,               "SkaermeComboBox",                K::ComboBox,     AboutTabSheet,                128, 288, 209, 21,  "",                                                                    0,            0,  0,   5,  "Skaerme",               0,  cfNone},
    {VaelgSprogLabel,               "VaelgSprogLabel",                K::Label,        AboutTabSheet,                16,  320, 57,  13,  "Vælg sprog:",                                                    0,            0,  0,   6,  "",                      0,  cfNone},
    {SprogComboBox,                 "SprogComboBox",                  K::ComboBox,     AboutTabSheet,                128, 320, 145, 21,  "",                                                                    -1,           0,  0,   7,  "Sprog",                 0,  cfNone},
}};
// clang-format on

const TControlSpec* ControlOfSetting(std::string_view key) {
    // A plain search from the top, where the first match wins. Each key stands in one row at most,
    // so the order of the rows does not affect the answer. For a colour the row found is the
    // swatch, not the button beside it: "LoesFarve" gives SolveFarveShape, as SolveFarveButton has
    // no key.
    for (const TControlSpec& control : ControlTable) {
        // Labels, group boxes, buttons and some other rows have an empty Setting. Without the
        // first test an empty `key` would match the very first row, SetupPageControl, instead of
        // finding nothing.
        if (!control.Setting.empty() && control.Setting == key)
            return &control;
    }
    // Callers must test for this before using the result. SkrivebordsFarveCheckBox, for one, has
    // no key in its row and cannot be found this way.
    return nullptr;
}

// Meant for numeric fields and sliders. Rows of other kinds have 0 for both Min and Max, so a
// check box or a swatch passed here would turn every value into 0. The value comes in as 64 bits
// so that callers can hand over numbers that a setting itself could not hold.
std::int32_t BringIntoRange(const TControlSpec& control, std::int64_t value) {
    // The limits are applied before the value is narrowed. Cast first, 4294967297 would typically
    // wrap round to 1 and pass as a small number; clamped first, it becomes Max. With the range
    // -6..6 of Hastighed, 9 gives 6, -20 gives -6 and 3 stays 3. std::clamp needs Min <= Max,
    // otherwise its behaviour is undefined.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, control.Min, control.Max));
}

namespace {

// A decimal number with an optional sign, as typed into a numeric field. Numbers too
// large for 64 bits saturate: they are numbers all the same and go to the nearest end.
std::optional<std::int64_t> ParseTypedNumber(std::string_view text) {
    // Reads the whole text or rejects it: there is no skipping of spaces and no stopping at the
    // first odd character. So "007" gives 7 and "-5" gives -5, while "12a", " 5" and "1-2" give no
    // number.
    std::size_t i = 0;
    bool negative = false;
    // One sign at most, and only in front. A second one, as in "--5", is left for the digit loop,
    // which rejects it.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Catches both the empty text and a sign on its own, which the loop below would otherwise pass
    // over and report as 0. The difference matters to SpinEditExitValue, which leaves such text
    // alone but would replace a 0 lying outside the range.
    if (i == text.size()) {
        return std::nullopt;
    }
    // Below this limit one more digit always fits. The largest 64-bit value divided by 10 is
    // 922337203685477580, less 9 gives 922337203685477571; the largest value still allowed to grow
    // is one less, and ten times that plus 9 is 9223372036854775709, under the maximum of
    // 9223372036854775807.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10 - 9;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        // Tested for every character, also after the value has stopped growing, so a long row of
        // digits with a letter at its end is still no number. The plain comparison also rejects
        // the bytes of non-ASCII UTF-8 characters, whatever the signedness of char.
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        // Once the limit is reached further digits are dropped and the value stays as it is. It is
        // then not the number typed, but it is at least 922337203685477571, far beyond every
        // 32-bit Min and Max, so clamping gives the same end as the true number would.
        if (value < limit) {
            value = value * 10 + (text[i] - '0');
        }
    }
    // The sign is put on last, so the loop only has to guard against overflow upwards. The value
    // never exceeds the 64-bit maximum, so its negation fits as well.
    return negative ? -value : value;
}

}  // namespace

// Gives a usable value for whatever the field holds, without changing the text shown. In a field
// that runs from 2 to 50, "7" gives 7, "99" gives 50, "-3" gives 2, and both "" and "-" give 2.
std::int32_t SpinEditValue(const TControlSpec& control, std::string_view text) {
    const auto number = ParseTypedNumber(text);
    return number ? BringIntoRange(control, *number) : control.Min;
}

// Differs from SpinEditValue for text that is no number: that function falls back on Min, this one
// gives no result, so the field may go on showing text that stands for Min. In a field from 2 to
// 50, "99" gives 50 and "1" gives 2, while "7" and "" give nothing.
std::optional<std::int32_t> SpinEditExitValue(const TControlSpec& control, std::string_view text) {
    const auto number = ParseTypedNumber(text);
    // The test for a missing number must come first, as the comparisons read *number. Both ends
    // belong to the range, so a typed Min or Max is left alone, and so is the way a valid number
    // was written, such as "+7" or "007".
    if (!number || (*number >= control.Min && *number <= control.Max)) {
        return std::nullopt;
    }
    // Only numbers outside the range get here, so the result is either Min or Max.
    return BringIntoRange(control, *number);
}

// Judges one character without knowing where it would stand, so "5-" and "+-" can still be typed;
// ParseTypedNumber sorts those out when the field is read. The same set of characters has to be
// kept in both places, or users could type what is then no number.
bool IsSpinEditChar(char c) {
    // Both signs pass for every field, also one whose range has no negative numbers; there "-3" is
    // simply brought up to Min. Control characters such as backspace give false, so a caller that
    // filters key presses has to let them through itself.
    return (c >= '0' && c <= '9') || c == '+' || c == '-';
}

}  // namespace vg
