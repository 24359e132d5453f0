// Colours as the saver stores and draws them.
#pragma once

#include <cstdint>

namespace vg {

// $00BBGGRR for an RGB colour (red in the lowest byte), or $80000000 + n for
// the system colour n, which a canvas resolves whenever it draws with it.
using TColor = std::int32_t;

constexpr TColor MakeColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<TColor>(red | (green << 8) | (blue << 16));
}
constexpr std::uint8_t RedOf(TColor c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t GreenOf(TColor c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(TColor c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }

constexpr bool IsSystemColour(TColor c) { return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0x80000000u; }
constexpr int SystemColourIndex(TColor c) { return c & 0xFF; }

}  // namespace vg
