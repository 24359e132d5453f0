#include "platform/ChangedAreaCanvas.h"

#include <algorithm>
#include <utility>

namespace vg {

void ChangedAreaCanvas::Add(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    const std::int64_t left = std::min(x1, x2);
    const std::int64_t right = std::max(x1, x2);
    const std::int64_t top = std::min(y1, y2);
    const std::int64_t bottom = std::max(y1, y2);
    if (left == right || top == bottom) {
        return;
    }
    if (!changed_) {
        left_ = left;
        top_ = top;
        right_ = right;
        bottom_ = bottom;
        changed_ = true;
        return;
    }
    left_ = std::min(left_, left);
    top_ = std::min(top_, top);
    right_ = std::max(right_, right);
    bottom_ = std::max(bottom_, bottom);
}

void ChangedAreaCanvas::AddStroke(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                  std::int64_t y2) {
    // A one-pixel pen stays on the pixels between the corners; a wider one is centred on
    // them and may end in round caps, so it reaches its width beyond them on every side.
    const std::int64_t reach = penWidth_ > 1 ? penWidth_ : 0;
    Add(std::min(x1, x2) - reach, std::min(y1, y2) - reach, std::max(x1, x2) + 1 + reach,
        std::max(y1, y2) + 1 + reach);
}

TRect ChangedAreaCanvas::TakeChanged() {
    const auto clip = [](std::int64_t v, int limit) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, std::max(limit, 0)));
    };
    TRect box{clip(left_, width_), clip(top_, height_), clip(right_, width_),
              clip(bottom_, height_)};
    if (!changed_ || box.Right <= box.Left || box.Bottom <= box.Top) {
        box = TRect{};
    }
    changed_ = false;
    left_ = top_ = right_ = bottom_ = 0;
    return box;
}

void ChangedAreaCanvas::SetPenWidth(int width) {
    penWidth_ = width;
    target_.SetPenWidth(width);
}

void ChangedAreaCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    // The outline runs along the box's outermost pixels (right and bottom excluded).
    const std::int64_t right = std::max(x1, x2);
    const std::int64_t bottom = std::max(y1, y2);
    AddStroke(std::min(x1, x2), std::min(y1, y2),
              std::max<std::int64_t>(right - 1, std::min(x1, x2)),
              std::max<std::int64_t>(bottom - 1, std::min(y1, y2)));
    target_.Rectangle(x1, y1, x2, y2);
}

void ChangedAreaCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
    target_.MoveTo(x, y);
}

void ChangedAreaCanvas::LineTo(int x, int y) {
    // Both ends as whole pixels: the end point itself is not drawn, so this is generous.
    AddStroke(penX_, penY_, x, y);
    penX_ = x;
    penY_ = y;
    target_.LineTo(x, y);
}

void ChangedAreaCanvas::SetPixel(int x, int y, TColor colour) {
    Add(x, y, std::int64_t{x} + 1, std::int64_t{y} + 1);
    target_.SetPixel(x, y, colour);
}

void ChangedAreaCanvas::AddBox(const TRect& rect) {
    // GDI takes a rectangle given right to left (or bottom to top) as the one between its
    // corners with the other edge left out: one pixel further than the corners say.
    const auto span = [](std::int64_t from, std::int64_t to) {
        return to >= from ? std::pair{from, to} : std::pair{to, from + 1};
    };
    const auto [left, right] = span(rect.Left, rect.Right);
    const auto [top, bottom] = span(rect.Top, rect.Bottom);
    Add(left, top, right, bottom);
}

void ChangedAreaCanvas::FillRect(const TRect& rect) {
    AddBox(rect);
    target_.FillRect(rect);
}

void ChangedAreaCanvas::CopyRect(const TRect& dest, Canvas& source, const TRect& sourceRect) {
    auto* tracked = dynamic_cast<ChangedAreaCanvas*>(&source);
    AddBox(dest);
    target_.CopyRect(dest, tracked != nullptr ? tracked->target_ : source, sourceRect);
}

void ChangedAreaCanvas::TextOutAt(int x, int y, const std::string& text) {
    // Glyphs may overhang their cell (bold, italic, smoothing): a margin of a line height.
    const std::int64_t width = target_.TextWidth(text);
    const std::int64_t height = target_.TextHeight(text);
    Add(std::int64_t{x} - height, std::int64_t{y} - height, x + width + height, y + 2 * height);
    target_.TextOutAt(x, y, text);
}

}  // namespace vg
