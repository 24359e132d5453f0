#include "config/IntegerText.h"

#include "config/Errors.h"

namespace vg {

namespace {

// Hex digits only, at least one, value within 32 bits (leading zeros are free).
std::optional<std::int32_t> ParseHexDigits(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int d = HexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(d);
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimalDigits(std::string_view digits, bool negative) {
    if (digits.empty())
        return std::nullopt;
    // The magnitude may reach 2^31 only for a negative number.
    const std::uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit)
            return std::nullopt;
    }
    const std::int64_t signedValue =
        negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(signedValue);
}

}  // namespace

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::int32_t> ParseIntegerText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    text.remove_prefix(i);
    if (text.empty())
        return std::nullopt;

    switch (text[0]) {
        case '+':
            return ParseDecimalDigits(text.substr(1), false);
        case '-':
            return ParseDecimalDigits(text.substr(1), true);
        case '$':
        case 'x':
        case 'X':
            return ParseHexDigits(text.substr(1));
        default:
            break;
    }
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return ParseHexDigits(text.substr(2));
    }
    return ParseDecimalDigits(text, false);
}

std::int32_t StrToInt(std::string_view text) {
    if (const auto value = ParseIntegerText(text))
        return *value;
    throw EConvertError(text);
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t def) {
    return ParseIntegerText(text).value_or(def);
}

}  // namespace vg
