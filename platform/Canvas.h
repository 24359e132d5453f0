// The drawing surface every part of the saver draws on.
//
// The semantics are those of the Windows GDI, which the maze geometry relies on:
// Rectangle paints X1..X2-1 by Y1..Y2-1 (border in the pen colour, inside in the
// brush colour), LineTo leaves out its end point, and everything outside the
// surface is clipped silently. Two implementations: the GDI canvas on Windows and
// RasterCanvas, a 24-bit software surface with the same results pixel for pixel.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Colour.h"

namespace vg {

enum class TPenMode { pmCopy };
enum class TPenStyle { psSolid };
enum class TBrushStyle { bsSolid };

struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TFontSpec {
    std::string Name = "Arial";
    int Size = 8;  // points
    bool Bold = false;
    TColor Color = 0;
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    // Pen and brush state, kept until changed.
    virtual void SetPenMode(TPenMode mode) = 0;
    virtual void SetPenStyle(TPenStyle style) = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual void SetPenColor(TColor colour) = 0;
    virtual void SetBrushStyle(TBrushStyle style) = 0;
    virtual void SetBrushColor(TColor colour) = 0;

    // The operations of the maze engine.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void SetPixel(int x, int y, TColor colour) = 0;

    // The operations of the saver windows.
    // Fills the rectangle (right and bottom edges excluded) with the brush.
    virtual void FillRect(const TRect& rect) = 0;
    // Copies source's sourceRect onto dest of this canvas (same size only).
    // Implementations copy only from a canvas of their own kind.
    virtual void CopyRect(const TRect& dest, Canvas& source, const TRect& sourceRect) = 0;
    virtual void SetFont(const TFontSpec& font) = 0;
    virtual int TextWidth(const std::string& text) = 0;
    virtual int TextHeight(const std::string& text) = 0;
    virtual void TextOutAt(int x, int y, const std::string& text) = 0;
    // Transparent text paints only the glyphs; returns the previous setting.
    virtual bool SetTransparentText(bool transparent) = 0;
};

}  // namespace vg
