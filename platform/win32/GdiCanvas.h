// The canvas contract on a GDI device context, and 24-bit bitmaps with their own canvas.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/Canvas.h"

namespace vg::win32 {

// The RGB value a colour draws with: system colours ($80000000 + n) through GetSysColor.
COLORREF ResolveColour(TColor colour);

class GdiCanvas : public Canvas {
  public:
    explicit GdiCanvas(HDC dc = nullptr);
    ~GdiCanvas() override;
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    // Hands the canvas another device context (or none); the objects it selected
    // into the old one are taken out first.
    void SetHandle(HDC dc);
    HDC Handle() const { return dc_; }

    // The engine's drawings as their classic GDI calls (platform/ClassicDrawing.h), in
    // the DC's own pen and brush (DC_PEN, DC_BRUSH), which stay selected: a drawing
    // sets only their colours.
    void DrawClosedCell(const TRect& box, int wall, TColor wallColour,
                        TColor fieldColour) override;
    void DrawOpenedWall(const TRect& box, TLineRun run, TColor colour) override;
    void DrawInterior(const TRect& box, TColor colour) override;

    void SetBrushColor(TColor colour) override;
    void SetPixel(int x, int y, TColor colour) override;
    void FillRect(const TRect& rect) override;
    void CopyRect(const TRect& dest, Canvas& source, const TRect& sourceRect) override;
    void SetFont(const TFontSpec& font) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    void TextOutAt(int x, int y, const std::string& text) override;
    bool SetTransparentText(bool transparent) override;

  private:
    // The classic calls on this canvas's DC.
    class Device;
    void SelectFont();
    void Deselect();

    HDC dc_ = nullptr;
    HGDIOBJ originalPen_ = nullptr;
    HGDIOBJ originalBrush_ = nullptr;
    HGDIOBJ originalFont_ = nullptr;

    TColor brushColour_ = 0x00FFFFFF;
    TFontSpec fontSpec_;
    bool fontDirty_ = true;
    HFONT font_ = nullptr;
};

// A 24-bit top-down DIB section with a memory device context.
class TBitmap {
  public:
    TBitmap(int width, int height);
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    GdiCanvas& Canvas() { return canvas_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ originalBitmap_ = nullptr;
    GdiCanvas canvas_;
};

}  // namespace vg::win32
