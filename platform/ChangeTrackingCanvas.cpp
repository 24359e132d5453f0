#include "platform/ChangeTrackingCanvas.h"

#include <algorithm>

namespace vg {

void ChangeTrackingCanvas::Add(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    if (x2 < x1) {
        std::swap(x1, x2);
    }
    if (y2 < y1) {
        std::swap(y1, y2);
    }
    if (x1 == x2 || y1 == y2) {
        return;
    }
    if (right_ <= left_ || bottom_ <= top_) {
        left_ = x1;
        top_ = y1;
        right_ = x2;
        bottom_ = y2;
        return;
    }
    left_ = std::min(left_, x1);
    top_ = std::min(top_, y1);
    right_ = std::max(right_, x2);
    bottom_ = std::max(bottom_, y2);
}

TRect ChangeTrackingCanvas::TakeChanged() {
    const auto clip = [](std::int64_t v, int limit) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, limit));
    };
    TRect changed{clip(left_, surface_.Width()), clip(top_, surface_.Height()),
                  clip(right_, surface_.Width()), clip(bottom_, surface_.Height())};
    if (changed.Right <= changed.Left || changed.Bottom <= changed.Top) {
        changed = TRect{};
    }
    left_ = top_ = right_ = bottom_ = 0;
    return changed;
}

void ChangeTrackingCanvas::MarkAllChanged() {
    Add(0, 0, surface_.Width(), surface_.Height());
}

void ChangeTrackingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    surface_.Rectangle(x1, y1, x2, y2);
    Add(x1, y1, x2, y2);
}

void ChangeTrackingCanvas::MoveTo(int x, int y) {
    surface_.MoveTo(x, y);
    penX_ = x;
    penY_ = y;
}

void ChangeTrackingCanvas::LineTo(int x, int y) {
    surface_.LineTo(x, y);
    // Both ends as whole pixels: the end point itself is never drawn, so this is generous.
    Add(std::min(penX_, x), std::min(penY_, y), std::int64_t{std::max(penX_, x)} + 1,
        std::int64_t{std::max(penY_, y)} + 1);
    penX_ = x;
    penY_ = y;
}

void ChangeTrackingCanvas::SetPixel(int x, int y, TColor colour) {
    surface_.SetPixel(x, y, colour);
    Add(x, y, std::int64_t{x} + 1, std::int64_t{y} + 1);
}

void ChangeTrackingCanvas::FillRect(const TRect& rect) {
    surface_.FillRect(rect);
    if (rect.Right > rect.Left && rect.Bottom > rect.Top) {
        Add(rect.Left, rect.Top, rect.Right, rect.Bottom);
    }
}

void ChangeTrackingCanvas::CopyRect(const TRect& dest, Canvas& source, const TRect& sourceRect) {
    // The surface copies only from raster canvases: hand it the one behind a tracker.
    auto* tracked = dynamic_cast<ChangeTrackingCanvas*>(&source);
    surface_.CopyRect(dest, tracked != nullptr ? tracked->surface_ : source, sourceRect);
    Add(dest.Left, dest.Top, dest.Right, dest.Bottom);
}

void ChangeTrackingCanvas::TextOutAt(int x, int y, const std::string& text) {
    surface_.TextOutAt(x, y, text);
    // Glyphs may reach a little beyond the measured box (bold, overhangs).
    const std::int64_t width = surface_.TextWidth(text);
    const std::int64_t height = surface_.TextHeight(text);
    Add(std::int64_t{x} - height, y, x + width + height, y + 2 * height);
}

}  // namespace vg
