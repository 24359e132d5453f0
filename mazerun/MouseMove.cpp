#include "mazerun/MouseMove.h"

#include <cstdlib>

namespace vg {

bool MouseMoveCloses(MouseAnchor& anchor, MouseGrace& grace, std::int32_t x, std::int32_t y,
                     TDateTime now) {
    if (grace.LastMouseMoveTime > 0 &&
        now - grace.LastMouseMoveTime > Interval(MouseGraceSek, MouseGraceMin)) {
        grace.MouseGraceCount = MouseGraceEvents;
    }
    grace.LastMouseMoveTime = now;
    if (grace.MouseGraceCount > 0) {
        --grace.MouseGraceCount;
        return false;
    }
    if (anchor.X == -1 && anchor.Y == -1) {
        anchor = {x, y};
        return false;
    }
    // 64-bit differences: window coordinates are 16-bit in practice, but nothing overflows.
    const std::int64_t dx = std::llabs(static_cast<std::int64_t>(x) - anchor.X);
    const std::int64_t dy = std::llabs(static_cast<std::int64_t>(y) - anchor.Y);
    if (dx < MouseMoveDistance || dy < MouseMoveDistance) {
        return false;  // the anchor stays, so slow drifting adds up against it
    }
    anchor = {x, y};
    return true;
}

}  // namespace vg
