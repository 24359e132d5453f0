// A rectangle of pixels, [Left, Right) x [Top, Bottom): the right and bottom edges are
// not part of it. Every part of the program that speaks of areas, boxes or monitors
// uses this one type and the operations below.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vg {

struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline std::int32_t WidthOf(const TRect& r) {
    return r.Right - r.Left;
}
inline std::int32_t HeightOf(const TRect& r) {
    return r.Bottom - r.Top;
}

// Whether the rectangle holds no pixel (corners given right to left or bottom to top
// included).
inline bool IsEmpty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// The pixels in both; empty (IsEmpty) when they do not meet.
inline TRect Intersection(const TRect& a, const TRect& b) {
    return TRect{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                 std::min(a.Bottom, b.Bottom)};
}

// The smallest rectangle holding both; an empty one adds nothing.
inline TRect Union(const TRect& a, const TRect& b) {
    if (IsEmpty(a)) {
        return b;
    }
    if (IsEmpty(b)) {
        return a;
    }
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}

// The rectangle shifted by (dx, dy).
inline TRect Moved(const TRect& r, std::int32_t dx, std::int32_t dy) {
    return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

}  // namespace vg
