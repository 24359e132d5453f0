// Every setting of the program, described once. One row gives a key of Vindelgang.ini
// its field in TSettings (the field bears the key's name), its type, its default, its
// valid range, whether a write stores it, and whether changing it gives another
// picture. From the rows come the settings record, the file's reading and writing,
// the ranges and their clamping, the dialogs' load and store, the hack's setting
// options, the browser's links and the live preview's restart rule, so adding a key
// is adding a row (and, for the dialogs, a control that names the key).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Colour.h"

namespace vg {

enum class TSettingKind : std::uint8_t {
    Text,     // written unchanged
    Integer,  // decimal, minus sign for negative values
    Boolean,  // "0" or "1"; any number other than 0 reads as true
    Colour,   // a TColor: a name of ColourNames, else "$" and eight hex digits
};

// Whether WriteSettings stores a key.
enum class TWritten : std::uint8_t {
    Always,
    // Read only: a line the file holds stays as it is through every write.
    Never,
    // Only while the value is not 0, or when the file holds the key already, so a file
    // that never had the key gets no line for it while it is off.
    UnlessOff,
};

// Whether drawing with another value of a key gives another picture, so that a preview
// following edited values starts a new maze (NewPicture), or only another pace, pause,
// language or layout of hosts (SamePicture).
enum class TOnChange : std::uint8_t { SamePicture, NewPicture };

// The valid range of an integer setting: the dialogs offer no other values and the
// engine and the windows count on it. A hand-edited file can hold anything, and
// reading keeps what it holds so that the file round-trips; values are held to the
// range where they are used (ClampedSettings).
struct TSettingRange {
    std::int32_t Min;
    std::int32_t Max;
};

inline constexpr std::optional<TSettingRange> NoRange{};
constexpr std::optional<TSettingRange> Within(std::int32_t min, std::int32_t max) {
    return TSettingRange{min, max};
}

// The rows, in the order of the file: reading reads the keys in this order, each field
// stored before the next key is read, and writing writes the written ones in this
// order after Version (VisFarverNotGraa before MultiFarver, as the file has always
// had them). A Colour default is $00BBGGRR.
//
// Skaerme is a choice of three (0 one maze per monitor, 1 one maze over all, 2 the
// primary only) without a range: any other value counts as 0.
//
// StartEfterMin is the Linux saver's own: the minutes of idle time after which
// `vindelgang --idle` starts the saver, 0 for never. The Windows saver does not read it
// and its dialog keeps the line as it is.
//
// clang-format off
#define VG_SETTINGS_TABLE(ROW)                                                                 \
    /*  Key                    Kind     Default     Range           Written  A change gives */ \
    ROW(Sprog,                 Text,    "English",  NoRange,        Always,  SamePicture)      \
    ROW(PauseSek,              Integer, 10,         Within(0, 60),  Always,  SamePicture)      \
    ROW(PauseMin,              Integer, 0,          Within(0, 60),  Always,  SamePicture)      \
    ROW(Baggrundsfarve,        Colour,  0x00000000, NoRange,        Always,  NewPicture)       \
    ROW(MonitorTurnOffPrevent, Boolean, false,      NoRange,        Never,   SamePicture)      \
    ROW(MonitorTurnOffExit,    Boolean, false,      NoRange,        Never,   SamePicture)      \
    ROW(BeholdForrige,         Boolean, false,      NoRange,        Always,  SamePicture)      \
    ROW(FeltSizeVandret,       Integer, 15,         Within(1, 100), Always,  NewPicture)       \
    ROW(FeltSizeLodret,        Integer, 15,         Within(1, 100), Always,  NewPicture)       \
    ROW(VaegTykkelse,          Integer, 2,          Within(1, 100), Always,  NewPicture)       \
    ROW(BaggrundFelt,          Colour,  0x000000FF, NoRange,        Always,  NewPicture)       \
    ROW(BaggrundVaeg,          Colour,  0x0000FF00, NoRange,        Always,  NewPicture)       \
    ROW(ForgrundFelt,          Colour,  0x00FF0000, NoRange,        Always,  NewPicture)       \
    ROW(ForgrundVaeg,          Colour,  0x00000000, NoRange,        Always,  NewPicture)       \
    ROW(LoesFarve,             Colour,  0x00FFFFFF, NoRange,        Always,  NewPicture)       \
    ROW(TegnLabyrintBaggrund,  Boolean, false,      NoRange,        Always,  NewPicture)       \
    ROW(Hastighed,             Integer, 0,          Within(-6, 6),  Always,  SamePicture)      \
    ROW(VisFarverNotGraa,      Boolean, true,       NoRange,        Always,  NewPicture)       \
    ROW(MultiFarver,           Boolean, true,       NoRange,        Always,  NewPicture)       \
    ROW(SammenhaengendeFarver, Boolean, true,       NoRange,        Always,  NewPicture)       \
    ROW(LoesLabyrint,          Boolean, true,       NoRange,        Always,  NewPicture)       \
    ROW(FarveStep,             Integer, 10,         Within(1, 20),  Always,  NewPicture)       \
    ROW(Krumning,              Integer, 2,          Within(0, 30),  Always,  NewPicture)       \
    ROW(Skaerme,               Integer, 0,          NoRange,        Always,  SamePicture)      \
    ROW(StartEfterMin,         Integer, 0,          Within(0, 120), UnlessOff, SamePicture)
// clang-format on

// The C++ type of each kind's field.
template <TSettingKind>
struct TSettingValue;
template <>
struct TSettingValue<TSettingKind::Text> {
    using Type = std::string;
};
template <>
struct TSettingValue<TSettingKind::Integer> {
    using Type = std::int32_t;
};
template <>
struct TSettingValue<TSettingKind::Boolean> {
    using Type = bool;
};
template <>
struct TSettingValue<TSettingKind::Colour> {
    using Type = TColor;
};

// The settings record: one field per row, with the row's default.
struct TSettings {
#define VG_SETTINGS_FIELD(key, kind, value, range, written, change) \
    TSettingValue<TSettingKind::kind>::Type key = value;
    VG_SETTINGS_TABLE(VG_SETTINGS_FIELD)
#undef VG_SETTINGS_FIELD

    bool operator==(const TSettings&) const = default;
};

// A row as data. Of the three fields exactly one is set, by the kind: Text for Text,
// Number for Integer and Colour, Switch for Boolean.
struct TSettingRow {
    std::string_view Key;
    TSettingKind Kind;
    std::string TSettings::*Text = nullptr;
    std::int32_t TSettings::*Number = nullptr;
    bool TSettings::*Switch = nullptr;
    std::optional<TSettingRange> Range;
    TWritten Written = TWritten::Always;
    TOnChange OnChange = TOnChange::SamePicture;
};

namespace settings_table_detail {

constexpr TSettingRow MakeRow(std::string_view key, TSettingKind kind,
                              std::string TSettings::*field, std::optional<TSettingRange> range,
                              TWritten written, TOnChange change) {
    return {key, kind, field, nullptr, nullptr, range, written, change};
}
constexpr TSettingRow MakeRow(std::string_view key, TSettingKind kind,
                              std::int32_t TSettings::*field, std::optional<TSettingRange> range,
                              TWritten written, TOnChange change) {
    return {key, kind, nullptr, field, nullptr, range, written, change};
}
constexpr TSettingRow MakeRow(std::string_view key, TSettingKind kind, bool TSettings::*field,
                              std::optional<TSettingRange> range, TWritten written,
                              TOnChange change) {
    return {key, kind, nullptr, nullptr, field, range, written, change};
}

}  // namespace settings_table_detail

inline constexpr std::array SettingsTable{
#define VG_SETTINGS_ROW(key, kind, value, range, written, change)                    \
    settings_table_detail::MakeRow(#key, TSettingKind::kind, &TSettings::key, range, \
                                   TWritten::written, TOnChange::change),
    VG_SETTINGS_TABLE(VG_SETTINGS_ROW)
#undef VG_SETTINGS_ROW
};

// The row of `key` (exactly as the table spells it), or nullptr.
constexpr const TSettingRow* FindSetting(std::string_view key) {
    for (const TSettingRow& row : SettingsTable) {
        if (row.Key == key)
            return &row;
    }
    return nullptr;
}

// The row of a field; every field has one.
constexpr const TSettingRow& SettingOf(std::int32_t TSettings::*field) {
    for (const TSettingRow& row : SettingsTable) {
        if (row.Number == field)
            return row;
    }
    throw std::invalid_argument("a field of TSettings without a row");
}
constexpr const TSettingRow& SettingOf(bool TSettings::*field) {
    for (const TSettingRow& row : SettingsTable) {
        if (row.Switch == field)
            return row;
    }
    throw std::invalid_argument("a field of TSettings without a row");
}

// The range of the integer setting `key`; a key without one is a mistake in the caller,
// which in a constant expression fails to compile.
constexpr TSettingRange SettingRangeOf(std::string_view key) {
    const TSettingRow* row = FindSetting(key);
    if (row == nullptr || !row->Range)
        throw std::invalid_argument("no range for this setting");
    return *row->Range;
}
constexpr TSettingRange SettingRangeOf(std::int32_t TSettings::*field) {
    const TSettingRow& row = SettingOf(field);
    if (!row.Range)
        throw std::invalid_argument("no range for this setting");
    return *row.Range;
}

// `value` brought to the nearest end of `range`; a value within it is unchanged.
constexpr std::int32_t Clamp(const TSettingRange& range, std::int32_t value) {
    return value < range.Min ? range.Min : value > range.Max ? range.Max : value;
}

// A copy of `settings` with every ranged setting held to its range; everything else
// as it was.
inline TSettings ClampedSettings(TSettings settings) {
    for (const TSettingRow& row : SettingsTable) {
        if (row.Range)
            settings.*row.Number = Clamp(*row.Range, settings.*row.Number);
    }
    return settings;
}

// Whether the setting of `row` holds the same value in `a` and `b`.
bool SameValue(const TSettingRow& row, const TSettings& a, const TSettings& b);

// Whether drawing with `b` instead of `a` gives another picture (not only another
// pace, pause, language or layout).
bool ChangesPicture(const TSettings& a, const TSettings& b);

// The value of a setting in its text form in the file (before the file's own rules for
// writing a value apply).
std::string SettingText(const TSettingRow& row, const TSettings& settings);

}  // namespace vg
