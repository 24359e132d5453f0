#include "platform/DamageCanvas.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vg {

namespace {

std::int32_t Clamp32(long long value) {
    return static_cast<std::int32_t>(std::clamp<long long>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void DamageCanvas::Add(long long x1, long long y1, long long x2, long long y2) {
    const TRect box{Clamp32(std::min(x1, x2)), Clamp32(std::min(y1, y2)), Clamp32(std::max(x1, x2)),
                    Clamp32(std::max(y1, y2))};
    if (box.Right <= box.Left || box.Bottom <= box.Top) {
        return;
    }
    if (!hasDamage_) {
        damage_ = box;
        hasDamage_ = true;
        return;
    }
    damage_.Left = std::min(damage_.Left, box.Left);
    damage_.Top = std::min(damage_.Top, box.Top);
    damage_.Right = std::max(damage_.Right, box.Right);
    damage_.Bottom = std::max(damage_.Bottom, box.Bottom);
}

void DamageCanvas::AddStroked(long long x1, long long y1, long long x2, long long y2) {
    const long long reach = std::max(penWidth_, 1);
    Add(std::min(x1, x2) - reach, std::min(y1, y2) - reach, std::max(x1, x2) + reach,
        std::max(y1, y2) + reach);
}

void DamageCanvas::SetPenWidth(int width) {
    penWidth_ = width;
    target_.SetPenWidth(width);
}

void DamageCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    AddStroked(x1, y1, x2, y2);
    target_.Rectangle(x1, y1, x2, y2);
}

void DamageCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
    target_.MoveTo(x, y);
}

void DamageCanvas::LineTo(int x, int y) {
    AddStroked(penX_, penY_, x, y);
    penX_ = x;
    penY_ = y;
    target_.LineTo(x, y);
}

void DamageCanvas::SetPixel(int x, int y, TColor colour) {
    Add(x, y, static_cast<long long>(x) + 1, static_cast<long long>(y) + 1);
    target_.SetPixel(x, y, colour);
}

void DamageCanvas::FillRect(const TRect& rect) {
    Add(rect.Left, rect.Top, rect.Right, rect.Bottom);
    target_.FillRect(rect);
}

void DamageCanvas::CopyRect(const TRect& dest, Canvas& source, const TRect& sourceRect) {
    Add(dest.Left, dest.Top, dest.Right, dest.Bottom);
    target_.CopyRect(dest, source, sourceRect);
}

void DamageCanvas::TextOutAt(int x, int y, const std::string& text) {
    // Glyphs may overhang their cell a little: a margin of a character height.
    const long long height = target_.TextHeight(text);
    Add(x - height, y - height, x + static_cast<long long>(target_.TextWidth(text)) + height,
        y + 2 * height);
    target_.TextOutAt(x, y, text);
}

}  // namespace vg
