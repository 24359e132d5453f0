// The engine's drawings as the classic device calls that make them: pen and brush
// colours, Rectangle (outline in the pen, inside in the brush, right and bottom edges
// left out), MoveTo and LineTo (end point left out) and SetPixel. The GDI canvas draws
// with exactly these calls; the raster canvas uses them where a box is not simply on
// its surface, and tests compare its direct pixel writes with them.
//
// Device is any type with SetPenColor(TColor), SetBrushColor(TColor),
// Rectangle(int, int, int, int), MoveTo(int, int), LineTo(int, int) and
// SetPixel(int, int, TColor).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/MazeCanvas.h"

namespace vg::classic {

// Coordinates inset from a box's edges stay within int even for boxes at its limits.
inline int Offset(std::int32_t v, std::int64_t by) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{v} + by,
                                                      std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

template <typename Device>
void ClosedCell(Device& device, const TRect& box, int wall, TColor wallColour,
                TColor fieldColour) {
    if (wall <= 0) {
        return;
    }
    device.SetPenColor(wallColour);
    device.SetBrushColor(fieldColour);
    // Ring i outlines the box inset by i in the wall colour and fills all inside it
    // with the field colour; the next ring paints over that inside.
    for (int i = 0; i < wall; ++i) {
        device.Rectangle(Offset(box.Left, i), Offset(box.Top, i), Offset(box.Right, -i),
                         Offset(box.Bottom, -i));
    }
}

template <typename Device>
void OpenedWall(Device& device, const TRect& box, TLineRun run, TColor colour) {
    device.SetPenColor(colour);
    if (run == TLineRun::Columns) {
        for (std::int64_t x = box.Left; x < box.Right; ++x) {
            device.MoveTo(static_cast<int>(x), box.Top);
            device.LineTo(static_cast<int>(x), box.Bottom);
        }
    } else {
        for (std::int64_t y = box.Top; y < box.Bottom; ++y) {
            device.MoveTo(box.Left, static_cast<int>(y));
            device.LineTo(box.Right, static_cast<int>(y));
        }
    }
}

template <typename Device>
void Interior(Device& device, const TRect& box, TColor colour) {
    if (WidthOf(box) == 1 && HeightOf(box) == 1) {
        device.SetPixel(box.Left, box.Top, colour);
        return;
    }
    device.SetPenColor(colour);
    device.SetBrushColor(colour);
    device.Rectangle(box.Left, box.Top, box.Right, box.Bottom);
}

}  // namespace vg::classic
