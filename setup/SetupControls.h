// Every control of the setup dialog, described once, so that each view creates its
// controls from the same table and the dialog's logic can check values against it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Colour.h"

namespace vg {

// In the order of the table below: the form's own controls, then page by page.
enum TControlId : std::uint8_t {
    // On the form.
    SetupPageControl,
    TestButton,
    OKButton,
    AnnullerButton,
    // The pages of SetupPageControl.
    Options1TabSheet,
    Options2TabSheet,
    AboutTabSheet,
    // Options1TabSheet.
    BilledePauseGroupBox,
    BilledePauseMinLabel,
    BilledePauseMinSpinEdit,
    BilledePauseSekLabel,
    BilledePauseSekSpinEdit,
    BilledeBaggrundsfarveGroupBox,
    BaggrundsFarveButton,
    BaggrundsFarveShape,
    SkrivebordsFarveCheckBox,
    Diverse1GroupBox,
    BilledeBeholdForrigeCheckBox,
    TegnLabyrintBaggrundCheckBox,
    StoerrelseGroupBox,
    VandretFeltSizeLabel,
    LodretFeltSizeLabel,
    VaegTykkelseLabel,
    VandretFeltSizeSpinEdit,
    LodretFeltSizeSpinEdit,
    VaegTykkelseSpinEdit,
    SolveGroupBox,
    SolveFarveButton,
    SolveFarveShape,
    SolveCheckBox,
    // Options2TabSheet.
    Diverse2GroupBox,
    MultiFarverCheckBox,
    VisFarverCheckBox,
    SammenhaengendeFarverCheckBox,
    LabyrintFarverGroupBox,
    BaggrundFeltButton,
    BaggrundVaegButton,
    ForgrundFeltButton,
    ForgrundVaegButton,
    BaggrundFeltShape,
    BaggrundVaegShape,
    ForgrundFeltShape,
    ForgrundVaegShape,
    FarveStepGroupBox,
    FarveStepLilleLabel,
    FarveStepTrackBar,
    FarveStepStorLabel,
    KrumningGroupBox,
    KrumningStorLabel,
    KrumningTrackBar,
    KrumningLilleLabel,
    HastighedGroupBox,
    HastighedLangsomLabel,
    HastighedTrackBar,
    HastighedHurtigLabel,
    // AboutTabSheet.
    ScreenSaverNavnLabel,
    VersionLabel,
    AuthorLabel,
    CopyrightLabel,
    SkaermeLabel,
    SkaermeComboBox,
    VaelgSprogLabel,
    SprogComboBox,

    ControlCount,
    // The container of the form's own controls.
    TheForm = 0xFF,
};

enum class TControlKind : std::uint8_t {
    PageControl,
    TabSheet,
    GroupBox,
    Label,
    Button,
    CheckBox,
    ColourSwatch,  // a filled rectangle showing one colour
    SpinEdit,      // a numeric field with up and down buttons
    TrackBar,      // a horizontal slider, a tick at every value below the bar
    ComboBox,      // a drop-down list without typing
};

enum TControlFlags : std::uint8_t {
    cfNone = 0,
    cfDefault = 1,       // the button that Enter presses
    cfCancel = 2,        // the button that Esc presses
    cfRightAligned = 4,  // label text aligned to its right edge
    cfTitleFont = 8,     // "Times New Roman", height -19, bold, blue (the About page's heading)
    cfShowsOnly = 16,    // a swatch that shows its setting, which its button sets at once
};

struct TControlSpec {
    TControlId Id;
    std::string_view Name;
    TControlKind Kind;
    TControlId Container;                   // TheForm, a tab sheet or a group box
    std::int32_t Left, Top, Width, Height;  // within the container, at 96 dpi; 0 for tab sheets
    std::string_view Caption;  // designed (Danish) caption, UTF-8; empty when the kind has none
    std::int32_t Value;        // designed value: tick (0/1), number, slider position or fill colour
    std::int32_t Min, Max;     // range of numeric fields and sliders
    std::int32_t TabOrder;     // position among the controls of the same container
    std::string_view Setting;  // the settings key the control edits, or empty
    std::int32_t Tag;          // tells the four maze-colour buttons apart (1..4)
    std::uint8_t Flags;        // TControlFlags
};

extern const std::array<TControlSpec, ControlCount> ControlTable;

inline const TControlSpec& ControlOf(TControlId id) {
    return ControlTable[id];
}

// The control that edits or shows the settings key `key`, or nullptr when the dialog
// has none for it.
const TControlSpec* ControlOfSetting(std::string_view key);

// Geometry of the form at 96 dpi.
inline constexpr std::int32_t FormClientWidth = 374;
inline constexpr std::int32_t FormClientHeight = 425;
inline constexpr std::string_view FormCaption = "Vindelgang Setup";
inline constexpr std::string_view FormFontName = "MS Sans Serif";
inline constexpr std::int32_t FormFontHeight = -11;
inline constexpr std::string_view TitleFontName = "Times New Roman";
inline constexpr std::int32_t TitleFontHeight = -19;
inline constexpr std::int32_t TrackBarThumbLength = 23;
inline constexpr std::int32_t TrackBarPageSize = 1;

// Texts the About page gets at creation; the same in both languages.
inline constexpr std::string_view ProductName = "Vindelgang";
inline constexpr std::string_view VersionText = "23. marts 2002, version 2.4";
inline constexpr std::string_view CopyrightText = "Copyright © 2002 Vindelgangs udviklere";

// The items of SprogComboBox, in this order.
inline constexpr std::array<std::string_view, 2> LanguageItems{"Dansk", "English"};

// A value set from outside a numeric field or slider is brought to the nearest end.
std::int32_t BringIntoRange(const TControlSpec& control, std::int64_t value);

// The value the dialog takes from a numeric field's text: the number brought into the
// range; text that is no number gives the lower end.
std::int32_t SpinEditValue(const TControlSpec& control, std::string_view text);

// When a numeric field loses the focus: a typed number outside the range is replaced by
// the nearest end (the result); any other text stays as it is (no result).
std::optional<std::int32_t> SpinEditExitValue(const TControlSpec& control, std::string_view text);

// Whether a character may be typed into a numeric field (digits and signs only).
bool IsSpinEditChar(char c);

}  // namespace vg
