#include "platform/PixelFormat.h"

#include <bit>
#include <cstring>

namespace vg {

namespace {

// The channel value 0..255 placed into the mask, keeping its top bits (or widening).
void BuildChannel(std::array<std::uint32_t, 256>& table, std::uint32_t mask) {
    const int shift = mask == 0 ? 0 : std::countr_zero(mask);
    const int bits = std::popcount(mask);
    for (std::uint32_t value = 0; value < 256; ++value) {
        const std::uint32_t scaled = bits <= 8 ? value >> (8 - bits) : value << (bits - 8);
        table[value] = (scaled << shift) & mask;
    }
}

}  // namespace

PixelConverter::PixelConverter(const PixelFormat& format) : format_(format) {
    BuildChannel(red_, format.RedMask);
    BuildChannel(green_, format.GreenMask);
    BuildChannel(blue_, format.BlueMask);
    const std::uint32_t depthBits =
        format.Depth >= 32 ? 0xFFFFFFFFu : ((std::uint32_t{1} << format.Depth) - 1);
    fill_ = depthBits & ~(format.RedMask | format.GreenMask | format.BlueMask);
    const bool eightBitChannels = format.RedMask == 0xFF0000 && format.GreenMask == 0x00FF00 &&
                                  format.BlueMask == 0x0000FF;
    const bool nativeOrder = format.MostSignificantFirst == (std::endian::native == std::endian::big);
    if (eightBitChannels && nativeOrder && format.BytesPerPixel == 4) {
        kind_ = Kind::Direct32;
    } else if (eightBitChannels && !format.MostSignificantFirst && format.BytesPerPixel == 3) {
        kind_ = Kind::Direct24;  // B, G, R bytes, whatever this machine's order
    }
}

void PixelConverter::Convert(const std::uint8_t* rgb, std::int64_t rgbStride, const TRect& area,
                             std::uint8_t* dest, std::int64_t destStride, int destX,
                             int destY) const {
    const int width = area.Right - area.Left;
    const int bytes = format_.BytesPerPixel;
    for (int row = area.Top; row < area.Bottom; ++row) {
        const std::uint8_t* in = rgb + row * rgbStride + static_cast<std::int64_t>(area.Left) * 3;
        std::uint8_t* out =
            dest + (destY + row - area.Top) * destStride + static_cast<std::int64_t>(destX) * bytes;
        if (kind_ == Kind::Direct32) {
            const std::uint32_t fill = fill_;
            for (int x = 0; x < width; ++x, in += 3, out += 4) {
                const std::uint32_t pixel = fill | (std::uint32_t{in[0]} << 16) |
                                            (std::uint32_t{in[1]} << 8) | std::uint32_t{in[2]};
                std::memcpy(out, &pixel, 4);
            }
            continue;
        }
        if (kind_ == Kind::Direct24) {
            for (int x = 0; x < width; ++x, in += 3, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
            continue;
        }
        for (int x = 0; x < width; ++x, in += 3, out += bytes) {
            const std::uint32_t pixel = Pixel(in[0], in[1], in[2]);
            for (int i = 0; i < bytes; ++i) {
                const int byte = format_.MostSignificantFirst ? bytes - 1 - i : i;
                out[i] = static_cast<std::uint8_t>(pixel >> (8 * byte));
            }
        }
    }
}

}  // namespace vg
