// The changed-area canvas over the GDI canvas: random calls of every kind, the engine's
// drawings as their GDI calls and text in real fonts, drawn on a DIB section; no pixel a
// call changes lies outside the box it records (the native test does the same over the
// raster canvas).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/ChangedAreaCanvas.h"
#include "platform/win32/GdiCanvas.h"
#include "tests/platform/RandomShapes.h"

namespace {

// A top-down 32-bit DIB section in a memory device context, its pixels readable.
class DibSurface {
  public:
    DibSurface(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        original_ = SelectObject(dc_, bitmap_);
        canvas_.SetHandle(dc_);
    }
    ~DibSurface() {
        canvas_.SetHandle(nullptr);
        SelectObject(dc_, original_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    vg::win32::GdiCanvas& Canvas() { return canvas_; }
    bool Valid() const { return bits_ != nullptr; }
    std::vector<std::uint32_t> Pixels() const {
        GdiFlush();
        const auto* p = static_cast<const std::uint32_t*>(bits_);
        return std::vector<std::uint32_t>(
            p, p + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    }

  private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ original_ = nullptr;
    void* bits_ = nullptr;
    vg::win32::GdiCanvas canvas_;
};

TEST(ChangedAreaCanvasOnGdi, NoPixelOfACallLiesOutsideTheBox) {
    constexpr int Width = 80;
    constexpr int Height = 60;
    DibSurface surface(Width, Height);
    DibSurface source(Width, Height);
    ASSERT_TRUE(surface.Valid() && source.Valid());
    source.Canvas().SetBrushColor(0x00ABCDEF);
    source.Canvas().FillRect(vg::TRect{0, 0, Width, Height});
    vg::ChangedAreaCanvas canvas(surface.Canvas(), Width, Height);
    std::mt19937 random(12345);
    for (int round = 0; round < 800; ++round) {
        const std::vector<std::uint32_t> before = surface.Pixels();
        const std::string call =
            vg::test::DrawRandomShape(canvas, source.Canvas(), random, Width, Height);
        const vg::TRect box = canvas.TakeChanged();
        const std::vector<std::uint32_t> after = surface.Pixels();
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * Width + x);
                if ((before[i] & 0xFFFFFF) != (after[i] & 0xFFFFFF)) {
                    ASSERT_TRUE(x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom)
                        << "round " << round << ", " << call << ": pixel " << x << "," << y
                        << " changed outside " << box.Left << "," << box.Top << "-" << box.Right
                        << "," << box.Bottom;
                }
            }
        }
    }
}

}  // namespace
