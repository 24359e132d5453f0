#include "platform/RasterCanvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "platform/ClassicDrawing.h"
#include "platform/RasterFont.h"
#include "platform/SystemColours.h"

namespace vg {

namespace {

// Decodes UTF-8; a byte that does not start a valid sequence counts as its
// Latin-1 character, as text in the system's ANSI code page would.
std::vector<std::uint32_t> DecodeText(const std::string& text) {
    std::vector<std::uint32_t> codes;
    codes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        if (b >= 0xC0 && b < 0xE0 && i + 1 < text.size() &&
            (static_cast<std::uint8_t>(text[i + 1]) & 0xC0) == 0x80) {
            codes.push_back(((b & 0x1Fu) << 6) | (static_cast<std::uint8_t>(text[i + 1]) & 0x3Fu));
            i += 2;
        } else if (b >= 0xE0 && b < 0xF0 && i + 2 < text.size() &&
                   (static_cast<std::uint8_t>(text[i + 1]) & 0xC0) == 0x80 &&
                   (static_cast<std::uint8_t>(text[i + 2]) & 0xC0) == 0x80) {
            codes.push_back(((b & 0x0Fu) << 12) |
                            ((static_cast<std::uint8_t>(text[i + 1]) & 0x3Fu) << 6) |
                            (static_cast<std::uint8_t>(text[i + 2]) & 0x3Fu));
            i += 3;
        } else {
            codes.push_back(b);
            i += 1;
        }
    }
    return codes;
}

// round(numerator / denominator) for numerator >= 0, denominator > 0, without
// overflow for any pair of 32-bit coordinate differences.
std::int64_t RoundedQuotient(std::int64_t t, std::int64_t m, std::int64_t n) {
    std::int64_t product = 0;
    if (!__builtin_mul_overflow(t, m, &product) && product <= (INT64_MAX - n) / 2) {
        return (2 * product + n) / (2 * n);
    }
    return static_cast<std::int64_t>(std::floor(static_cast<long double>(t) * m / n + 0.5L));
}

}  // namespace

RasterCanvas::RasterCanvas(int width, int height) : width_(width), height_(height) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("RasterCanvas: negative size " + std::to_string(width) + " x " +
                                    std::to_string(height));
    }
    const auto bytes =
        static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 3ull;
    const auto limit = std::min<unsigned long long>(
        pixels_.max_size(),
        static_cast<unsigned long long>(std::numeric_limits<std::ptrdiff_t>::max()));
    try {
        if (bytes > limit) {
            throw std::bad_alloc();
        }
        pixels_.assign(static_cast<std::size_t>(bytes), 0);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("RasterCanvas: not enough memory for a " + std::to_string(width) +
                                 " x " + std::to_string(height) + " pixel surface");
    }
}

TColor RasterCanvas::SystemRgb(TColor colour) {
    return ResolveColour(colour);
}

void RasterCanvas::SetPenColor(TColor colour) {
    penRgb_ = Rgb(colour);
}
void RasterCanvas::SetBrushColor(TColor colour) {
    brushRgb_ = Rgb(colour);
}

void RasterCanvas::FillBox(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                           TColor rgb) {
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    x2 = std::min<std::int64_t>(x2, width_);
    y2 = std::min<std::int64_t>(y2, height_);
    if (x1 >= x2 || y1 >= y2) {
        return;
    }
    FillInside(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
               static_cast<int>(y2), rgb);
}

void RasterCanvas::FillInside(int x1, int y1, int x2, int y2, TColor rgb) {
    const std::uint8_t r = RedOf(rgb);
    const std::uint8_t g = GreenOf(rgb);
    const std::uint8_t b = BlueOf(rgb);
    const std::size_t rowBytes = static_cast<std::size_t>(x2 - x1) * 3;
    std::uint8_t* first = PixelAt(x1, y1);
    if (rowBytes == 3 && y2 - y1 == 1) {
        first[0] = r;
        first[1] = g;
        first[2] = b;
        return;
    }
    // Narrow boxes (cells, walls, lines) pixel by pixel: a call per row would cost more.
    if (rowBytes <= 3 * 16) {
        for (int y = y1; y < y2; ++y) {
            std::uint8_t* row = PixelAt(x1, y);
            for (std::uint8_t* p = row; p < row + rowBytes; p += 3) {
                p[0] = r;
                p[1] = g;
                p[2] = b;
            }
        }
        return;
    }
    // The first row pixel by pixel, the others as copies of it: whole-area fills run at
    // memory speed instead of three byte stores per pixel.
    for (std::uint8_t* p = first; p < first + rowBytes; p += 3) {
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
    for (int y = y1 + 1; y < y2; ++y) {
        std::memcpy(PixelAt(x1, y), first, rowBytes);
    }
}

void RasterCanvas::PutPixel(std::int64_t x, std::int64_t y, TColor rgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    std::uint8_t* p = PixelAt(static_cast<int>(x), static_cast<int>(y));
    p[0] = RedOf(rgb);
    p[1] = GreenOf(rgb);
    p[2] = BlueOf(rgb);
}

void RasterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    // As GDI does, the corners may come in either order.
    const std::int64_t left = std::min(x1, x2);
    const std::int64_t right = std::max(x1, x2);
    const std::int64_t top = std::min(y1, y2);
    const std::int64_t bottom = std::max(y1, y2);
    if (left == right || top == bottom) {
        return;
    }
    if (left >= 0 && top >= 0 && right <= width_ && bottom <= height_) {
        PaintBoxInside(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                       static_cast<int>(bottom));
        return;
    }
    // The border: the outermost ring of the box, which is all of a box 1 or 2 pixels wide or high.
    FillBox(left, top, right, top + 1, penRgb_);
    FillBox(left, bottom - 1, right, bottom, penRgb_);
    FillBox(left, top, left + 1, bottom, penRgb_);
    FillBox(right - 1, top, right, bottom, penRgb_);
    FillBox(left + 1, top + 1, right - 1, bottom - 1, brushRgb_);
}

// A box wholly on the surface, with no clipping: the border rows, then each
// row between as border pixel, interior, border pixel. Every pixel gets the
// colour the ring-by-ring painting above gives it.
void RasterCanvas::PaintBoxInside(int left, int top, int right, int bottom) {
    FillInside(left, top, right, top + 1, penRgb_);
    if (bottom - top > 1) {
        FillInside(left, bottom - 1, right, bottom, penRgb_);
    }
    if (bottom - top <= 2) {
        return;
    }
    if (right - left > 2) {
        FillInside(left + 1, top + 1, right - 1, bottom - 1, brushRgb_);
    }
    const std::uint8_t r = RedOf(penRgb_);
    const std::uint8_t g = GreenOf(penRgb_);
    const std::uint8_t b = BlueOf(penRgb_);
    const std::size_t across = static_cast<std::size_t>(right - 1 - left) * 3;
    for (int y = top + 1; y < bottom - 1; ++y) {
        std::uint8_t* p = PixelAt(left, y);
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[across] = r;
        p[across + 1] = g;
        p[across + 2] = b;
    }
}

void RasterCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void RasterCanvas::LineTo(int x, int y) {
    const std::int64_t x0 = penX_;
    const std::int64_t y0 = penY_;
    penX_ = x;
    penY_ = y;
    const TColor pen = penRgb_;
    // The end point is left out in every case.
    if (y0 == y) {
        if (x > x0) {
            FillBox(x0, y0, x, y0 + 1, pen);
        } else if (x < x0) {
            FillBox(std::int64_t{x} + 1, y0, x0 + 1, y0 + 1, pen);
        }
        return;
    }
    if (x0 == x) {
        if (y > y0) {
            FillBox(x0, y0, x0 + 1, y, pen);
        } else {
            FillBox(x0, std::int64_t{y} + 1, x0 + 1, y0 + 1, pen);
        }
        return;
    }
    // A diagonal line: one pixel per step of the longer axis, the other axis
    // rounded; only the steps whose longer-axis coordinate lies on the surface
    // are visited, so huge coordinates cost nothing.
    const std::int64_t dx = x - x0;
    const std::int64_t dy = y - y0;
    const bool alongX = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t major0 = alongX ? x0 : y0;
    const std::int64_t dMajor = alongX ? dx : dy;
    const std::int64_t minor0 = alongX ? y0 : x0;
    const std::int64_t dMinor = alongX ? dy : dx;
    const std::int64_t n = dMajor < 0 ? -dMajor : dMajor;
    const std::int64_t stepMajor = dMajor < 0 ? -1 : 1;
    const std::int64_t extent = alongX ? width_ : height_;
    // Steps t in [0, n) with major0 + t * stepMajor inside [0, extent).
    std::int64_t tLow = 0;
    std::int64_t tHigh = n;
    if (stepMajor > 0) {
        tLow = std::max(tLow, -major0);
        tHigh = std::min(tHigh, extent - major0);
    } else {
        tLow = std::max(tLow, major0 - (extent - 1));
        tHigh = std::min(tHigh, major0 + 1);
    }
    const std::int64_t absMinor = dMinor < 0 ? -dMinor : dMinor;
    for (std::int64_t t = tLow; t < tHigh; ++t) {
        const std::int64_t offset = RoundedQuotient(t, absMinor, n);
        const std::int64_t major = major0 + t * stepMajor;
        const std::int64_t minor = minor0 + (dMinor < 0 ? -offset : offset);
        if (alongX) {
            PutPixel(major, minor, pen);
        } else {
            PutPixel(minor, major, pen);
        }
    }
}

void RasterCanvas::SetPixel(int x, int y, TColor colour) {
    PutPixel(x, y, Rgb(colour));
}

TColor RasterCanvas::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return -1;
    }
    const std::uint8_t* p =
        pixels_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                          static_cast<std::size_t>(x)) *
                             3;
    return MakeColour(p[0], p[1], p[2]);
}

template <typename Draw>
void RasterCanvas::DrawClassically(Draw draw) {
    const TColor pen = penRgb_;
    const TColor brush = brushRgb_;
    draw();
    penRgb_ = pen;
    brushRgb_ = brush;
}

void RasterCanvas::DrawClosedCell(const TRect& box, int wall, TColor wallColour,
                                  TColor fieldColour) {
    if (wall == 1 && IsBoxOnSurface(box, 3, 3)) {
        // A cell of one pixel with walls of one, the most cells a screen holds: three
        // rows of three pixels, each row written as eight bytes and one.
        const TColor wallRgb = Rgb(wallColour);
        const std::uint64_t w = static_cast<std::uint32_t>(wallRgb);
        const std::uint64_t f = static_cast<std::uint32_t>(Rgb(fieldColour));
        const std::size_t stride = static_cast<std::size_t>(width_) * 3;
        const auto last = static_cast<std::uint8_t>(wallRgb >> 16);
        std::uint8_t* row = PixelAt(box.Left, box.Top);
        if constexpr (std::endian::native == std::endian::little) {
            const std::uint64_t walls = w | w << 24 | w << 48;
            const std::uint64_t middle = w | f << 24 | w << 48;
            std::memcpy(row, &walls, 8);
            row[8] = last;
            std::memcpy(row + stride, &middle, 8);
            row[stride + 8] = last;
            std::memcpy(row + 2 * stride, &walls, 8);
            row[2 * stride + 8] = last;
        } else {
            PutRun(row, 3, wallRgb);
            PutRun(PutRun(PutRun(row + stride, 1, wallRgb), 1, Rgb(fieldColour)), 1, wallRgb);
            PutRun(row + 2 * stride, 3, wallRgb);
        }
        return;
    }
    DrawClosedCellAnyBox(box, wall, wallColour, fieldColour);
}

void RasterCanvas::DrawClosedCellAnyBox(const TRect& box, int wall, TColor wallColour,
                                        TColor fieldColour) {
    if (wall <= 0) {
        return;
    }
    const std::int64_t across = std::int64_t{box.Right} - box.Left;
    const std::int64_t down = std::int64_t{box.Bottom} - box.Top;
    if (box.Left < 0 || box.Top < 0 || box.Right > width_ || box.Bottom > height_ ||
        across <= 2 * std::int64_t{wall} || down <= 2 * std::int64_t{wall}) {
        // Partly off the surface, or too small to hold all its rings: the rectangles.
        DrawClassically([&] { classic::ClosedCell(*this, box, wall, wallColour, fieldColour); });
        return;
    }
    // Every ring is a whole rectangle here, so a pixel fewer than `wall` pixels from
    // the box's edge ends in the wall colour and every other one in the field colour.
    const TColor wallRgb = Rgb(wallColour);
    const TColor fieldRgb = Rgb(fieldColour);
    const std::size_t stride = static_cast<std::size_t>(width_) * 3;
    const std::size_t sides = static_cast<std::size_t>(wall);
    const std::size_t inside = static_cast<std::size_t>(across) - 2 * sides;
    const std::size_t whole = static_cast<std::size_t>(across);
    std::uint8_t* row = PixelAt(box.Left, box.Top);
    const int innerTop = box.Top + wall;
    const int innerBottom = box.Bottom - wall;
    auto putWallRow = [&](std::uint8_t* at) { PutRun(at, whole, wallRgb); };
    auto putMiddleRow = [&](std::uint8_t* at) {
        PutRun(PutRun(PutRun(at, sides, wallRgb), inside, fieldRgb), sides, wallRgb);
    };
    if (whole <= 16) {
        for (int y = box.Top; y < innerTop; ++y, row += stride) {
            putWallRow(row);
        }
        for (int y = innerTop; y < innerBottom; ++y, row += stride) {
            putMiddleRow(row);
        }
        for (int y = innerBottom; y < box.Bottom; ++y, row += stride) {
            putWallRow(row);
        }
        return;
    }
    // A wide box has two kinds of row, the wall's and the middle's: each is painted once
    // and copied into the other rows of its kind, at memory speed instead of three byte
    // stores a pixel.
    const std::size_t rowBytes = whole * 3;
    const std::uint8_t* const wallRow = row;
    putWallRow(row);
    row += stride;
    for (int y = box.Top + 1; y < innerTop; ++y, row += stride) {
        std::memcpy(row, wallRow, rowBytes);
    }
    const std::uint8_t* const middleRow = row;
    putMiddleRow(row);
    row += stride;
    for (int y = innerTop + 1; y < innerBottom; ++y, row += stride) {
        std::memcpy(row, middleRow, rowBytes);
    }
    for (int y = innerBottom; y < box.Bottom; ++y, row += stride) {
        std::memcpy(row, wallRow, rowBytes);
    }
}

void RasterCanvas::DrawOpenedWall(const TRect& box, TLineRun run, TColor colour) {
    if (IsOnePixelOnSurface(box)) {
        // The wall between cells of one pixel.
        PutOne(PixelAt(box.Left, box.Top), Rgb(colour));
        return;
    }
    DrawOpenedWallAnyBox(box, run, colour);
}

void RasterCanvas::DrawOpenedWallAnyBox(const TRect& box, TLineRun run, TColor colour) {
    if (box.Left < box.Right && box.Top < box.Bottom) {
        // Lines side by side, each from one edge to the other: the box itself.
        FillBox(box.Left, box.Top, box.Right, box.Bottom, Rgb(colour));
        return;
    }
    DrawClassically([&] { classic::OpenedWall(*this, box, run, colour); });
}

void RasterCanvas::DrawInterior(const TRect& box, TColor colour) {
    if (IsOnePixelOnSurface(box)) {
        // The interior of a cell of one pixel.
        PutOne(PixelAt(box.Left, box.Top), Rgb(colour));
        return;
    }
    DrawInteriorAnyBox(box, colour);
}

void RasterCanvas::DrawInteriorAnyBox(const TRect& box, TColor colour) {
    // One pixel, or a rectangle with outline and inside alike: the box, its corners in
    // either order.
    FillBox(std::min(box.Left, box.Right), std::min(box.Top, box.Bottom),
            std::max(box.Left, box.Right), std::max(box.Top, box.Bottom), Rgb(colour));
}

void RasterCanvas::FillRect(const TRect& rect) {
    FillBox(rect.Left, rect.Top, rect.Right, rect.Bottom, brushRgb_);
}

void RasterCanvas::CopyRect(const TRect& dest, Canvas& source, const TRect& sourceRect) {
    auto* from = dynamic_cast<RasterCanvas*>(&source);
    if (from == nullptr) {
        return;
    }
    const std::int64_t w = std::int64_t{dest.Right} - dest.Left;
    const std::int64_t h = std::int64_t{dest.Bottom} - dest.Top;
    if (w <= 0 || h <= 0 || w != std::int64_t{sourceRect.Right} - sourceRect.Left ||
        h != std::int64_t{sourceRect.Bottom} - sourceRect.Top) {
        return;
    }
    // Clip the offsets (u, v) within the rectangle to both surfaces.
    const std::int64_t uLow =
        std::max<std::int64_t>({0, -std::int64_t{dest.Left}, -std::int64_t{sourceRect.Left}});
    const std::int64_t uHigh = std::min<std::int64_t>(
        {w, width_ - std::int64_t{dest.Left}, from->width_ - std::int64_t{sourceRect.Left}});
    const std::int64_t vLow =
        std::max<std::int64_t>({0, -std::int64_t{dest.Top}, -std::int64_t{sourceRect.Top}});
    const std::int64_t vHigh = std::min<std::int64_t>(
        {h, height_ - std::int64_t{dest.Top}, from->height_ - std::int64_t{sourceRect.Top}});
    if (uLow >= uHigh || vLow >= vHigh) {
        return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(uHigh - uLow) * 3;
    auto copyRow = [&](std::int64_t v) {
        // Both rows and both first columns lie inside their surfaces (clipped above).
        const auto sy = static_cast<std::size_t>(sourceRect.Top + v);
        const auto dy = static_cast<std::size_t>(dest.Top + v);
        const auto sx = static_cast<std::size_t>(sourceRect.Left + uLow);
        const auto dx = static_cast<std::size_t>(dest.Left + uLow);
        const std::uint8_t* s =
            from->pixels_.data() + (sy * static_cast<std::size_t>(from->width_) + sx) * 3;
        std::uint8_t* d = pixels_.data() + (dy * static_cast<std::size_t>(width_) + dx) * 3;
        std::memmove(d, s, rowBytes);
    };
    // Within one surface, copy downward moves from the bottom up so no row is overwritten first.
    if (from == this && dest.Top > sourceRect.Top) {
        for (std::int64_t v = vHigh - 1; v >= vLow; --v) {
            copyRow(v);
        }
    } else {
        for (std::int64_t v = vLow; v < vHigh; ++v) {
            copyRow(v);
        }
    }
}

void RasterCanvas::SetFont(const TFontSpec& font) {
    font_ = font;
}

int RasterCanvas::GlyphScale() const {
    // Points to pixels at 96 dpi, in whole multiples of the 10-pixel font.
    const double pixels = std::abs(font_.Size) * 96.0 / 72.0;
    return std::clamp(static_cast<int>(std::lround(pixels / RasterGlyphHeight)), 1, 16);
}

int RasterCanvas::TextWidth(const std::string& text) {
    const auto count = static_cast<std::int64_t>(DecodeText(text).size());
    const std::int64_t width = count * RasterGlyphWidth * GlyphScale();
    return static_cast<int>(std::min<std::int64_t>(width, std::numeric_limits<int>::max()));
}

int RasterCanvas::TextHeight(const std::string&) {
    return RasterGlyphHeight * GlyphScale();
}

void RasterCanvas::TextOutAt(int x, int y, const std::string& text) {
    const int scale = GlyphScale();
    const std::vector<std::uint32_t> codes = DecodeText(text);
    const std::int64_t cellWidth = std::int64_t{RasterGlyphWidth} * scale;
    const std::int64_t cellHeight = std::int64_t{RasterGlyphHeight} * scale;
    if (!transparentText_) {
        FillBox(x, y, x + cellWidth * static_cast<std::int64_t>(codes.size()), y + cellHeight,
                brushRgb_);
    }
    const TColor ink = ResolveColour(font_.Color);
    std::int64_t left = x;
    for (std::uint32_t code : codes) {
        if (left >= width_) {
            break;
        }
        const std::uint8_t* rows = RasterGlyph(code);
        for (int row = 0; row < RasterGlyphHeight; ++row) {
            for (int column = 0; column < RasterGlyphWidth; ++column) {
                if ((rows[row] >> (RasterGlyphWidth - 1 - column)) & 1u) {
                    const std::int64_t px = left + std::int64_t{column} * scale;
                    const std::int64_t py = y + std::int64_t{row} * scale;
                    // Bold widens every stroke by one pixel to the right.
                    FillBox(px, py, px + scale + (font_.Bold ? 1 : 0), py + scale, ink);
                }
            }
        }
        left += cellWidth;
    }
}

bool RasterCanvas::SetTransparentText(bool transparent) {
    const bool previous = transparentText_;
    transparentText_ = transparent;
    return previous;
}

}  // namespace vg
