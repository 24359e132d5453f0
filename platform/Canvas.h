// The drawing surface every part of the saver draws on: the maze engine's drawings
// (platform/MazeCanvas.h) and what the saver windows do besides: fill, copy, set a
// pixel and write text.
//
// The semantics are those of the Windows GDI: rectangles leave out their right and
// bottom edges, and everything outside the surface is clipped silently. Two
// implementations: the GDI canvas on Windows and RasterCanvas, a 24-bit software
// surface with the same results pixel for pixel.
#pragma once

#include <string>

#include "platform/Colour.h"
#include "platform/MazeCanvas.h"
#include "platform/Rect.h"

namespace vg {

struct TFontSpec {
    std::string Name = "Arial";
    int Size = 8;  // points
    bool Bold = false;
    TColor Color = 0;
};

class Canvas : public MazeCanvas {
  public:
    // The brush that FillRect fills with, kept until changed.
    virtual void SetBrushColor(TColor colour) = 0;
    // Fills the rectangle (right and bottom edges excluded) with the brush.
    virtual void FillRect(const TRect& rect) = 0;
    // Copies source's sourceRect onto dest of this canvas (same size only).
    // Implementations copy only from a canvas of their own kind.
    virtual void CopyRect(const TRect& dest, Canvas& source, const TRect& sourceRect) = 0;
    virtual void SetPixel(int x, int y, TColor colour) = 0;
    virtual void SetFont(const TFontSpec& font) = 0;
    virtual int TextWidth(const std::string& text) = 0;
    virtual int TextHeight(const std::string& text) = 0;
    virtual void TextOutAt(int x, int y, const std::string& text) = 0;
    // Transparent text paints only the glyphs; returns the previous setting.
    virtual bool SetTransparentText(bool transparent) = 0;
};

}  // namespace vg
