#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/PixelFormat.h"

namespace vg {
namespace {

PixelFormat Format(std::uint32_t r, std::uint32_t g, std::uint32_t b, int depth, int bytes,
                   bool msbFirst = false) {
    return PixelFormat{r, g, b, depth, bytes, msbFirst};
}

TEST(PixelFormat, PixelValuesOfTheUsualTrueColorVisuals) {
    struct Case {
        const char* name;
        PixelFormat format;
        std::uint8_t r, g, b;
        std::uint32_t pixel;
    };
    const Case cases[] = {
        {"depth 24", Format(0xFF0000, 0xFF00, 0xFF, 24, 4), 0x12, 0x34, 0x56, 0x123456},
        {"depth 24 white", Format(0xFF0000, 0xFF00, 0xFF, 24, 4), 255, 255, 255, 0xFFFFFF},
        // The bits of depth 32 that no channel holds are alpha: opaque.
        {"depth 32", Format(0xFF0000, 0xFF00, 0xFF, 32, 4), 0x12, 0x34, 0x56, 0xFF123456},
        {"5-6-5 white", Format(0xF800, 0x07E0, 0x001F, 16, 2), 255, 255, 255, 0xFFFF},
        {"5-6-5 keeps the top bits", Format(0xF800, 0x07E0, 0x001F, 16, 2), 0x87, 0x43, 0x0F,
         (0x10u << 11) | (0x10u << 5) | 0x01u},
        {"BGR order", Format(0xFF, 0xFF00, 0xFF0000, 24, 4), 0x12, 0x34, 0x56, 0x563412},
        {"10 bits a channel", Format(0x3FF00000, 0xFFC00, 0x3FF, 30, 4), 0xFF, 0x80, 0x01,
         (0x3FCu << 20) | (0x200u << 10) | 0x004u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PixelConverter(c.format).Pixel(c.r, c.g, c.b), c.pixel) << c.name;
    }
}

TEST(PixelFormat, ConvertsAnAreaIntoItsPlaceInEitherByteOrder) {
    // A 3 x 2 RGB surface; its right column, both rows, goes to (1, 0) of a 2 x 2 image.
    const std::uint8_t rgb[] = {1, 2, 3, 4,  5,  6,  0x11, 0x22, 0x33,  // row 0
                                7, 8, 9, 10, 11, 12, 0x44, 0x55, 0x66};
    struct Case {
        PixelFormat format;
        std::vector<std::uint8_t> expected;
    };
    const Case cases[] = {
        {Format(0xFF0000, 0xFF00, 0xFF, 24, 4),
         {0, 0, 0, 0, 0x33, 0x22, 0x11, 0, 0, 0, 0, 0, 0x66, 0x55, 0x44, 0}},
        {Format(0xFF0000, 0xFF00, 0xFF, 24, 4, true),
         {0, 0, 0, 0, 0, 0x11, 0x22, 0x33, 0, 0, 0, 0, 0, 0x44, 0x55, 0x66}},
        {Format(0xF800, 0x07E0, 0x001F, 16, 2), {0, 0, 0x06, 0x11, 0, 0, 0xAC, 0x42}},
        {Format(0xF800, 0x07E0, 0x001F, 16, 2, true), {0, 0, 0x11, 0x06, 0, 0, 0x42, 0xAC}},
        {Format(0xFF0000, 0xFF00, 0xFF, 24, 3),
         {0, 0, 0, 0x33, 0x22, 0x11, 0, 0, 0, 0x66, 0x55, 0x44}},
    };
    for (const Case& c : cases) {
        const int bytes = c.format.BytesPerPixel;
        std::vector<std::uint8_t> image(static_cast<std::size_t>(2 * 2 * bytes), 0);
        PixelConverter(c.format).Convert(rgb, 9, TRect{2, 0, 3, 2}, image.data(), 2 * bytes, 1, 0);
        EXPECT_EQ(image, c.expected) << bytes << " bytes, msb " << c.format.MostSignificantFirst;
    }
}

// Whichever way a format is converted (directly for the usual visuals, through the channel
// tables for the rest), every pixel holds the bytes of its pixel value in the image's order.
TEST(PixelFormat, EveryFormatConvertsToItsPixelValuesInTheImagesByteOrder) {
    constexpr int Width = 37;
    constexpr int Height = 5;
    std::mt19937 random(3);
    std::vector<std::uint8_t> rgb(Width * Height * 3);
    for (std::uint8_t& byte : rgb) {
        byte = static_cast<std::uint8_t>(random());
    }
    const PixelFormat formats[] = {
        Format(0xFF0000, 0xFF00, 0xFF, 24, 4),       Format(0xFF0000, 0xFF00, 0xFF, 32, 4),
        Format(0xFF0000, 0xFF00, 0xFF, 24, 4, true), Format(0xFF0000, 0xFF00, 0xFF, 32, 4, true),
        Format(0xFF0000, 0xFF00, 0xFF, 24, 3),       Format(0xFF0000, 0xFF00, 0xFF, 24, 3, true),
        Format(0xFF, 0xFF00, 0xFF0000, 24, 4),       Format(0xF800, 0x07E0, 0x001F, 16, 2),
    };
    for (const PixelFormat& format : formats) {
        SCOPED_TRACE(::testing::Message() << "red " << std::hex << format.RedMask << std::dec
                                          << ", depth " << format.Depth << ", "
                                          << format.BytesPerPixel << " bytes, msb "
                                          << format.MostSignificantFirst);
        const PixelConverter converter(format);
        const int bytes = format.BytesPerPixel;
        // The area from column 3 of the surface, placed at column 2 of a wider image.
        const int destStride = (Width + 4) * bytes;
        std::vector<std::uint8_t> image(static_cast<std::size_t>(destStride) * Height, 0xAA);
        converter.Convert(rgb.data(), Width * 3, TRect{3, 0, Width, Height}, image.data(),
                          destStride, 2, 0);
        for (int y = 0; y < Height; ++y) {
            for (int x = 3; x < Width; ++x) {
                const std::uint8_t* in = &rgb[static_cast<std::size_t>((y * Width + x) * 3)];
                const std::uint32_t pixel = converter.Pixel(in[0], in[1], in[2]);
                const std::uint8_t* out = &image[static_cast<std::size_t>(y * destStride +
                                                                          (x - 1) * bytes)];
                for (int i = 0; i < bytes; ++i) {
                    const int byte = format.MostSignificantFirst ? bytes - 1 - i : i;
                    ASSERT_EQ(out[i], static_cast<std::uint8_t>(pixel >> (8 * byte)))
                        << "pixel " << x << "," << y << " byte " << i;
                }
            }
            // Nothing written beside the area.
            ASSERT_EQ(image[static_cast<std::size_t>(y * destStride + bytes - 1)], 0xAA);
        }
    }
}

}  // namespace
}  // namespace vg
