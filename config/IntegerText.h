// Numbers as text: the strict form of the settings file and the lenient
// command-line conversion with a default.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vg {

// Leading spaces, then either an optional sign and decimal digits within the
// int32 range, or a hex prefix ("$", "x", "X", "0x", "0X") and hex digits up to
// $FFFFFFFF taken as two's complement. Nothing may follow the digits.
std::optional<std::int32_t> ParseIntegerText(std::string_view text);

// The value of a hexadecimal digit (either case), -1 for any other character.
int HexDigitValue(char c);

// ParseIntegerText or EConvertError naming the text.
std::int32_t StrToInt(std::string_view text);

// ParseIntegerText, or def when the text is no number.
std::int32_t StrToIntDef(std::string_view text, std::int32_t def);

}  // namespace vg
