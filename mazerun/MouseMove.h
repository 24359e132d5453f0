// Closing the full-screen window by moving the mouse.
#pragma once

#include <cstdint>

#include "platform/Clock.h"

namespace vg {

// After this much stillness (strictly more), the next MouseGraceEvents moves are ignored.
constexpr std::int32_t MouseGraceSek = 5;
constexpr std::int32_t MouseGraceMin = 0;
constexpr std::int32_t MouseGraceEvents = 5;
// A closing move is at least this far from the anchor on both axes at once.
constexpr std::int32_t MouseMoveDistance = 3;

// The recorded pointer position of one window; -1, -1 is none.
struct MouseAnchor {
    std::int32_t X = -1;
    std::int32_t Y = -1;
};

// Shared by every run in the process: a test run from the setup dialog keeps the
// grace count of the run before.
struct MouseGrace {
    TDateTime LastMouseMoveTime = 0;
    std::int32_t MouseGraceCount = 0;
};

// One mouse-move event at (x, y) at time now; true when it asks to close.
bool MouseMoveCloses(MouseAnchor& anchor, MouseGrace& grace, std::int32_t x, std::int32_t y,
                     TDateTime now);

}  // namespace vg
