// A canvas that passes every operation on to another and keeps the box of the pixels
// it changed, so that a host shows only that part of an off-screen surface instead of
// all of it. Every host's surfaces go through it, over the raster canvas and the GDI
// canvas alike.
//
// The box is never too small: no pixel that a call paints lies outside it. Where the
// back ends may paint a little more than the call's own coordinates say (glyphs that
// overhang their cell), the box takes a generous margin.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Canvas.h"

namespace vg {

class ChangedAreaCanvas final : public Canvas {
  public:
    // `target` must outlive this canvas; it is width x height pixels from its top-left
    // corner, and boxes are clipped to that when they are taken.
    ChangedAreaCanvas(Canvas& target, int width, int height)
        : target_(target), width_(width), height_(height) {}

    // The box (clipped to the surface) of every pixel changed since the last call;
    // TRect{} when nothing on the surface changed. Starts afresh afterwards.
    TRect TakeChanged();

    void DrawClosedCell(const TRect& box, int wall, TColor wallColour,
                        TColor fieldColour) override;
    void DrawOpenedWall(const TRect& box, TLineRun run, TColor colour) override;
    void DrawInterior(const TRect& box, TColor colour) override;
    void SetBrushColor(TColor colour) override { target_.SetBrushColor(colour); }
    void SetPixel(int x, int y, TColor colour) override;
    void FillRect(const TRect& rect) override;
    // A source that is itself a changed-area canvas is read through its target: back
    // ends copy only from canvases of their own kind.
    void CopyRect(const TRect& dest, Canvas& source, const TRect& sourceRect) override;
    void SetFont(const TFontSpec& font) override { target_.SetFont(font); }
    int TextWidth(const std::string& text) override { return target_.TextWidth(text); }
    int TextHeight(const std::string& text) override { return target_.TextHeight(text); }
    void TextOutAt(int x, int y, const std::string& text) override;
    bool SetTransparentText(bool transparent) override {
        return target_.SetTransparentText(transparent);
    }

  private:
    // Adds the box [x1, x2) x [y1, y2), corners in either order; an empty box adds nothing.
    void Add(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    // Adds a filled or copied rectangle, its corners in either order.
    void AddBox(const TRect& rect);

    Canvas& target_;
    int width_;
    int height_;
    bool changed_ = false;
    std::int64_t left_ = 0;
    std::int64_t top_ = 0;
    std::int64_t right_ = 0;
    std::int64_t bottom_ = 0;
};

}  // namespace vg
