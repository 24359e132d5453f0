// The colour palettes from which carved cells take their fill colour.
#include <algorithm>

#include "config/Settings.h"
#include "engine/Labyrint.h"

namespace vg {

namespace {

std::int32_t DefaultDisplayDepth() {
    return 32;
}

std::int32_t (*DisplayDepthQuery)() = DefaultDisplayDepth;

// A FarveStep below 1 (only from a hand-edited file) would never finish a ramp.
std::int64_t PaletteStep(const TSettings& settings) {
    return std::max<std::int64_t>(settings.FarveStep, 1);
}

// Channels are held in 64 bits: a huge step must not overflow them.
TColor Rgb(std::int64_t r, std::int64_t g, std::int64_t b) {
    return MakeColour(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                      static_cast<std::uint8_t>(b));
}

}  // namespace

void TMaze::StorePaletteColour(TColor colour) {
    // The capacity holds every ramp of step 1 and more; the guard is for safety only.
    if (PaletteCount < PaletteCapacity) {
        Palette[static_cast<std::size_t>(PaletteCount)] = colour;
        ++PaletteCount;
    }
}

void SetDisplayDepthQuery(std::int32_t (*query)()) {
    DisplayDepthQuery = query != nullptr ? query : DefaultDisplayDepth;
}

std::int32_t DisplayBitsPerPixel() {
    return DisplayDepthQuery();
}

void TMaze::SelectPalette(std::int32_t bitsPerPixel) {
    const bool deep = bitsPerPixel >= 16;
    if (Settings.VisFarverNotGraa) {
        deep ? BuildRainbowPalette() : BuildFixedColourPalette();
    } else {
        deep ? BuildGreyRamp() : BuildFixedGreyPalette();
    }
}

void TMaze::BuildRainbowPalette() {
    const std::int64_t s = PaletteStep(Settings);
    PaletteCount = 0;
    std::int64_t r = 255;
    std::int64_t g = 0;
    std::int64_t b = 255;
    int phase = 1;
    do {
        StorePaletteColour(Rgb(r, g, b));
        switch (phase) {
            case 1:
                r -= s;
                if (r <= 0) {
                    r = 0;
                    phase = 2;
                }
                break;
            case 2:
                g += s;
                if (g >= 255) {
                    g = 255;
                    phase = 3;
                }
                break;
            case 3:
                b -= s;
                if (b <= 0) {
                    b = 0;
                    phase = 4;
                }
                break;
            case 4:
                r += s;
                if (r >= 255) {
                    r = 255;
                    phase = 5;
                }
                break;
            case 5:
                g -= s;
                if (g <= 0) {
                    g = 0;
                    phase = 6;
                }
                break;
            default:
                b += s;
                if (b >= 255) {
                    b = 255;
                    phase = 1;
                }
                break;
        }
    } while (!(r == 255 && g == 0 && b == 255));
}

void TMaze::BuildGreyRamp() {
    const std::int64_t s = PaletteStep(Settings);
    PaletteCount = 0;
    std::int64_t v = 255;
    do {
        StorePaletteColour(Rgb(v, v, v));
        v -= s;
    } while (v > 50);
    v += s;
    while (v < 255) {
        StorePaletteColour(Rgb(v, v, v));
        v += s;
    }
}

void TMaze::BuildFixedColourPalette() {
    static constexpr TColor Colours[] = {
        0x00FF00FF, 0x00FF0000, 0x00FFFF00, 0x0000FF00, 0x0000FFFF,
        0x000000FF, 0x00800080, 0x00800000, 0x00808000, 0x00008000,
        0x00008080, 0x00000080, 0x00808080, 0x00C0C0C0, 0x00FFFFFF,
    };
    PaletteCount = 0;
    for (TColor c : Colours) {
        StorePaletteColour(c);
    }
}

void TMaze::BuildFixedGreyPalette() {
    static constexpr TColor Greys[] = {0x00808080, 0x00C0C0C0, 0x00FFFFFF, 0x00C0C0C0};
    PaletteCount = 0;
    for (TColor c : Greys) {
        StorePaletteColour(c);
    }
}

}  // namespace vg
