// A canvas that passes every operation on to another and notes the area it changed,
// so that an off-screen surface can be copied to the window piece by piece instead
// of whole.
#pragma once

#include <string>

#include "platform/Canvas.h"

namespace vg {

class DamageCanvas final : public Canvas {
  public:
    explicit DamageCanvas(Canvas& target) : target_(target) {}

    Canvas& Target() { return target_; }
    // The bounding box of what was drawn since the last Reset (it may reach past the
    // surface's edges); empty when nothing was drawn.
    const TRect& Damage() const { return damage_; }
    bool HasDamage() const { return hasDamage_; }
    void Reset() {
        damage_ = TRect{};
        hasDamage_ = false;
    }

    void SetPenMode(TPenMode mode) override { target_.SetPenMode(mode); }
    void SetPenStyle(TPenStyle style) override { target_.SetPenStyle(style); }
    void SetPenWidth(int width) override;
    void SetPenColor(TColor colour) override { target_.SetPenColor(colour); }
    void SetBrushStyle(TBrushStyle style) override { target_.SetBrushStyle(style); }
    void SetBrushColor(TColor colour) override { target_.SetBrushColor(colour); }
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetPixel(int x, int y, TColor colour) override;
    TColor GetPixel(int x, int y) override { return target_.GetPixel(x, y); }
    void FillRect(const TRect& rect) override;
    void CopyRect(const TRect& dest, Canvas& source, const TRect& sourceRect) override;
    void SetFont(const TFontSpec& font) override { target_.SetFont(font); }
    int TextWidth(const std::string& text) override { return target_.TextWidth(text); }
    int TextHeight(const std::string& text) override { return target_.TextHeight(text); }
    void TextOutAt(int x, int y, const std::string& text) override;
    bool SetTransparentText(bool transparent) override {
        return target_.SetTransparentText(transparent);
    }

  private:
    // Adds the box between two corners given in either order, right and bottom excluded.
    void Add(long long x1, long long y1, long long x2, long long y2);
    // Adds a figure drawn with the pen: a wide pen reaches past the figure's edges.
    void AddStroked(long long x1, long long y1, long long x2, long long y2);

    Canvas& target_;
    TRect damage_{};
    bool hasDamage_ = false;
    int penWidth_ = 1;
    int penX_ = 0;
    int penY_ = 0;
};

}  // namespace vg
