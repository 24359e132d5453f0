// A 24-bit software drawing surface with the pixel semantics of the canvas
// contract (those of the Windows GDI): used by the tests, the render tool and
// wherever no window system draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace vg {

class RasterCanvas : public Canvas {
  public:
    // A black surface of width x height pixels. Negative sizes throw
    // std::invalid_argument; a surface too large for memory throws
    // std::runtime_error saying so.
    RasterCanvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // R, G, B bytes per pixel, rows top to bottom, no padding.
    const std::uint8_t* Data() const { return pixels_.data(); }

    // The engine's drawings, written straight into the pixels; each paints what its
    // classic calls (platform/ClassicDrawing.h) paint.
    void DrawClosedCell(const TRect& box, int wall, TColor wallColour,
                        TColor fieldColour) override;
    void DrawOpenedWall(const TRect& box, TLineRun run, TColor colour) override;
    void DrawInterior(const TRect& box, TColor colour) override;

    void SetBrushColor(TColor colour) override;
    void SetPixel(int x, int y, TColor colour) override;
    void FillRect(const TRect& rect) override;
    // Copies only from another RasterCanvas (or this one); anything else is ignored.
    void CopyRect(const TRect& dest, Canvas& source, const TRect& sourceRect) override;
    void SetFont(const TFontSpec& font) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    void TextOutAt(int x, int y, const std::string& text) override;
    bool SetTransparentText(bool transparent) override;

    // The pixel's RGB colour ($00BBGGRR); -1 outside the surface.
    TColor GetPixel(int x, int y) const;

    // The classic calls with the GDI's semantics, which the drawings above are made of:
    // a pen colour, Rectangle (outline in the pen, inside in the brush, corners in
    // either order) and lines from the current position (end point left out).
    void SetPenColor(TColor colour);
    void Rectangle(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);

  private:
    // Whether the box is a single pixel of the surface. (Unsigned differences: no
    // overflow for any corners, and a negative corner counts as far outside.)
    bool IsOnePixelOnSurface(const TRect& box) const {
        return static_cast<std::uint32_t>(box.Right) - static_cast<std::uint32_t>(box.Left) == 1u &&
               static_cast<std::uint32_t>(box.Bottom) - static_cast<std::uint32_t>(box.Top) == 1u &&
               static_cast<std::uint32_t>(box.Left) < static_cast<std::uint32_t>(width_) &&
               static_cast<std::uint32_t>(box.Top) < static_cast<std::uint32_t>(height_);
    }
    // Whether the box is `across` x `down` pixels, all of them on the surface.
    bool IsBoxOnSurface(const TRect& box, std::uint32_t across, std::uint32_t down) const {
        const auto left = static_cast<std::uint32_t>(box.Left);
        const auto top = static_cast<std::uint32_t>(box.Top);
        return static_cast<std::uint32_t>(box.Right) - left == across &&
               static_cast<std::uint32_t>(box.Bottom) - top == down &&
               std::uint64_t{left} + across <= static_cast<std::uint32_t>(width_) &&
               std::uint64_t{top} + down <= static_cast<std::uint32_t>(height_);
    }
    // Sets the pixel at `p` to an RGB colour.
    static void PutOne(std::uint8_t* p, TColor rgb) {
        p[0] = static_cast<std::uint8_t>(rgb);
        p[1] = static_cast<std::uint8_t>(rgb >> 8);
        p[2] = static_cast<std::uint8_t>(rgb >> 16);
    }
    // Sets `count` pixels from `p` on to an RGB colour; returns the pixel after them.
    static std::uint8_t* PutRun(std::uint8_t* p, std::size_t count, TColor rgb) {
        const auto r = static_cast<std::uint8_t>(rgb);
        const auto g = static_cast<std::uint8_t>(rgb >> 8);
        const auto b = static_cast<std::uint8_t>(rgb >> 16);
        for (std::uint8_t* const end = p + count * 3; p < end; p += 3) {
            p[0] = r;
            p[1] = g;
            p[2] = b;
        }
        return p;
    }
    // The drawings for any box, out of line so that the paths of the commonest boxes (a
    // cell of one pixel, one pixel of wall or interior) stay short.
    [[gnu::noinline]] void DrawClosedCellAnyBox(const TRect& box, int wall, TColor wallColour,
                                                TColor fieldColour);
    [[gnu::noinline]] void DrawOpenedWallAnyBox(const TRect& box, TLineRun run, TColor colour);
    [[gnu::noinline]] void DrawInteriorAnyBox(const TRect& box, TColor colour);
    // A drawing made of its classic calls, the pen and brush left as they were.
    template <typename Draw>
    void DrawClassically(Draw draw);
    // Fills the box [x1, x2) x [y1, y2), clipped to the surface, with an RGB colour.
    void FillBox(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, TColor rgb);
    // The same for a box known to lie on the surface (x1 < x2, y1 < y2).
    void FillInside(int x1, int y1, int x2, int y2, TColor rgb);
    // Rectangle's painting for a box known to lie on the surface.
    void PaintBoxInside(int left, int top, int right, int bottom);
    void PutPixel(std::int64_t x, std::int64_t y, TColor rgb);
    std::uint8_t* PixelAt(int x, int y) {
        return pixels_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                 static_cast<std::size_t>(x)) *
                                    3;
    }
    int GlyphScale() const;
    // RGB colours pass as they are; only system colours need the table.
    static TColor Rgb(TColor colour) {
        return IsSystemColour(colour) ? SystemRgb(colour) : colour & 0x00FFFFFF;
    }
    static TColor SystemRgb(TColor colour);

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    // Pen and brush as RGB, system colours resolved when set.
    TColor penRgb_ = 0;
    TColor brushRgb_ = 0x00FFFFFF;
    int penX_ = 0;
    int penY_ = 0;
    TFontSpec font_;
    bool transparentText_ = false;
};

}  // namespace vg
