// The bitmap font with which RasterCanvas writes text.
#pragma once

#include <cstdint>

namespace vg {

constexpr int RasterGlyphWidth = 6;
constexpr int RasterGlyphHeight = 10;

// The rows of the glyph for a Unicode code point; codes the font lacks show as "?".
const std::uint8_t* RasterGlyph(std::uint32_t code);

}  // namespace vg
