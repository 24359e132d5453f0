// Filling an area with one colour, as both saver windows clear theirs.
#pragma once

#include "platform/Canvas.h"
#include "platform/Colour.h"

namespace vg {

// Leaves the canvas with a solid brush of the given colour.
inline void FillSolid(Canvas& canvas, const TRect& rect, TColor colour) {
    canvas.SetBrushColor(colour);
    canvas.FillRect(rect);
}

}  // namespace vg
