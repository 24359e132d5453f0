// Turning the raster canvas's R, G, B bytes into the pixels of a TrueColor display:
// any channel masks (5-6-5 at depth 16, 8-8-8 at 24, with alpha at 32), two to four
// bytes per pixel, either byte order. The visuals nearly every display has (8 bits a
// channel, red above green above blue, in four or three bytes of this machine's byte
// order) are converted directly, with shifts the compiler can widen to vector code.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Canvas.h"

namespace vg {

struct PixelFormat {
    std::uint32_t RedMask = 0xFF0000;
    std::uint32_t GreenMask = 0x00FF00;
    std::uint32_t BlueMask = 0x0000FF;
    int Depth = 24;         // bits that count; those in no channel mask are set (opaque alpha)
    int BytesPerPixel = 4;  // 2, 3 or 4
    bool MostSignificantFirst = false;
};

class PixelConverter {
  public:
    explicit PixelConverter(const PixelFormat& format);

    std::uint32_t Pixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        return red_[r] | green_[g] | blue_[b] | fill_;
    }

    // Converts `area` of an RGB surface (rgbStride bytes a row) into `dest` (destStride
    // bytes a row), the area's top-left landing at destX, destY. The caller clips.
    void Convert(const std::uint8_t* rgb, std::int64_t rgbStride, const TRect& area,
                 std::uint8_t* dest, std::int64_t destStride, int destX, int destY) const;

  private:
    // How a row is converted: the direct forms, or through the channel tables.
    enum class Kind { Direct32, Direct24, Tables };

    PixelFormat format_;
    Kind kind_ = Kind::Tables;
    std::array<std::uint32_t, 256> red_{};
    std::array<std::uint32_t, 256> green_{};
    std::array<std::uint32_t, 256> blue_{};
    std::uint32_t fill_ = 0;
};

}  // namespace vg
