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

void ChangedAreaCanvas::DrawClosedCell(const TRect& box, int wall, TColor wallColour,
                                       TColor fieldColour) {
    // The rings, inset by 0 to wall - 1 from the box's edges, stay within it while the
    // box holds them all.
    const std::int64_t reach = 2 * (std::int64_t{wall} - 1);
    if (wall > 0 && std::int64_t{box.Right} - box.Left >= reach &&
        std::int64_t{box.Bottom} - box.Top >= reach) {
        AddBox(box);
    } else if (wall > 0) {
        // Too narrow, or corners in the wrong order: inner rings then turn inside out
        // and reach beyond the box.
        Add(std::int64_t{std::min(box.Left, box.Right)} - wall,
            std::int64_t{std::min(box.Top, box.Bottom)} - wall,
            std::int64_t{std::max(box.Left, box.Right)} + wall,
            std::int64_t{std::max(box.Top, box.Bottom)} + wall);
    }
    target_.DrawClosedCell(box, wall, wallColour, fieldColour);
}

void ChangedAreaCanvas::DrawOpenedWall(const TRect& box, TLineRun run, TColor colour) {
    AddBox(box);
    target_.DrawOpenedWall(box, run, colour);
}

void ChangedAreaCanvas::DrawInterior(const TRect& box, TColor colour) {
    AddBox(box);
    target_.DrawInterior(box, colour);
}

void ChangedAreaCanvas::SetPixel(int x, int y, TColor colour) {
    Add(x, y, std::int64_t{x} + 1, std::int64_t{y} + 1);
    target_.SetPixel(x, y, colour);
}

void ChangedAreaCanvas::AddBox(const TRect& rect) {
    // GDI takes a rectangle given right to left (or bottom to top) as the one between its
    // corners with the other edge left out, and a line drawn right to left leaves out its
    // left end instead: one pixel further than the corners say.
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
