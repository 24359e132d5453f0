#include "config/ColourText.h"

#include <cstdint>

#include "config/AsciiText.h"
#include "config/Errors.h"
#include "config/IntegerText.h"

namespace vg {

namespace {

constexpr TColor SystemColour(std::uint32_t n) {
    return static_cast<TColor>(0x80000000u + n);
}

}  // namespace

const std::array<TColourName, 42> ColourNames = {{
    {"clBlack", 0x00000000},
    {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},
    {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},
    {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},
    {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},
    {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},
    {"clScrollBar", SystemColour(0x00)},
    {"clBackground", SystemColour(0x01)},
    {"clActiveCaption", SystemColour(0x02)},
    {"clInactiveCaption", SystemColour(0x03)},
    {"clMenu", SystemColour(0x04)},
    {"clWindow", SystemColour(0x05)},
    {"clWindowFrame", SystemColour(0x06)},
    {"clMenuText", SystemColour(0x07)},
    {"clWindowText", SystemColour(0x08)},
    {"clCaptionText", SystemColour(0x09)},
    {"clActiveBorder", SystemColour(0x0A)},
    {"clInactiveBorder", SystemColour(0x0B)},
    {"clAppWorkSpace", SystemColour(0x0C)},
    {"clHighlight", SystemColour(0x0D)},
    {"clHighlightText", SystemColour(0x0E)},
    {"clBtnFace", SystemColour(0x0F)},
    {"clBtnShadow", SystemColour(0x10)},
    {"clGrayText", SystemColour(0x11)},
    {"clBtnText", SystemColour(0x12)},
    {"clInactiveCaptionText", SystemColour(0x13)},
    {"clBtnHighlight", SystemColour(0x14)},
    {"cl3DDkShadow", SystemColour(0x15)},
    {"cl3DLight", SystemColour(0x16)},
    {"clInfoText", SystemColour(0x17)},
    {"clInfoBk", SystemColour(0x18)},
    {"clNone", 0x1FFFFFFF},
}};

std::string ColourToText(TColor colour) {
    for (const auto& entry : ColourNames) {
        if (entry.Value == colour)
            return std::string(entry.Name);
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto bits = static_cast<std::uint32_t>(colour);
    std::string text(9, '$');
    for (std::size_t digit = 0; digit < 8; ++digit)
        text[1 + digit] = kHex[(bits >> (28 - 4 * digit)) & 0xF];
    return text;
}

TColor TextToColour(std::string_view text) {
    for (const auto& entry : ColourNames) {
        if (SameTextIgnoringAsciiCase(entry.Name, text))
            return entry.Value;
    }
    if (const auto value = ParseIntegerText(text))
        return *value;
    throw EConvertError(text);
}

}  // namespace vg
