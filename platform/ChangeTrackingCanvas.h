// A raster canvas that remembers which part of it was drawn on, so that a window
// shows a new frame by sending only that part to the display.
#pragma once

#include <cstdint>

#include "platform/RasterCanvas.h"

namespace vg {

class ChangeTrackingCanvas final : public Canvas {
  public:
    explicit ChangeTrackingCanvas(RasterCanvas& surface) : surface_(surface) {}

    RasterCanvas& Surface() { return surface_; }
    // The box (clipped to the surface) that holds every pixel drawn since the last
    // call; Right <= Left when nothing was drawn. Starts afresh afterwards.
    TRect TakeChanged();
    // Counts the whole surface as changed (after it was drawn on directly).
    void MarkAllChanged();

    void SetPenMode(TPenMode mode) override { surface_.SetPenMode(mode); }
    void SetPenStyle(TPenStyle style) override { surface_.SetPenStyle(style); }
    void SetPenWidth(int width) override { surface_.SetPenWidth(width); }
    void SetPenColor(TColor colour) override { surface_.SetPenColor(colour); }
    void SetBrushStyle(TBrushStyle style) override { surface_.SetBrushStyle(style); }
    void SetBrushColor(TColor colour) override { surface_.SetBrushColor(colour); }

    void Rectangle(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetPixel(int x, int y, TColor colour) override;

    TColor GetPixel(int x, int y) override { return surface_.GetPixel(x, y); }
    void FillRect(const TRect& rect) override;
    void CopyRect(const TRect& dest, Canvas& source, const TRect& sourceRect) override;
    void SetFont(const TFontSpec& font) override { surface_.SetFont(font); }
    int TextWidth(const std::string& text) override { return surface_.TextWidth(text); }
    int TextHeight(const std::string& text) override { return surface_.TextHeight(text); }
    void TextOutAt(int x, int y, const std::string& text) override;
    bool SetTransparentText(bool transparent) override {
        return surface_.SetTransparentText(transparent);
    }

  private:
    // Adds the box [x1, x2) x [y1, y2), corners in any order.
    void Add(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);

    RasterCanvas& surface_;
    std::int64_t left_ = 0;
    std::int64_t top_ = 0;
    std::int64_t right_ = 0;
    std::int64_t bottom_ = 0;
    int penX_ = 0;
    int penY_ = 0;
};

}  // namespace vg
