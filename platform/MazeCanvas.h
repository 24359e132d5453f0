// What the maze engine draws, each drawing one call: a closed cell, an opened wall and a
// cell's interior. A raster surface writes the pixels directly; the GDI canvas makes the
// classic calls of platform/ClassicDrawing.h, so the pixels on Windows stay GDI's; the
// changed-area canvas adds each drawing's box.
//
// Boxes are pixel rectangles (right and bottom edges left out); whatever lies outside
// the surface is clipped silently. Every drawing paints exactly the pixels its classic
// calls paint, with the semantics of the Windows GDI.
#pragma once

#include "platform/Colour.h"
#include "platform/Rect.h"

namespace vg {

// How the pixels of an opened wall are drawn: one line per column (the wall between
// two cells side by side) or one line per row (between a cell and the one below it).
enum class TLineRun { Columns, Rows };

class MazeCanvas {
  public:
    virtual ~MazeCanvas() = default;

    // A cell's box closed on all sides: its outer `wall` rings in wallColour, everything
    // inside them in fieldColour, painted as `wall` rectangles from the outside in (none
    // when wall is 0 or less).
    virtual void DrawClosedCell(const TRect& box, int wall, TColor wallColour,
                                TColor fieldColour) = 0;
    // The box of an opened wall in one colour, drawn as lines from its left or top edge
    // to its right or bottom edge (end point left out), across it by `run`.
    virtual void DrawOpenedWall(const TRect& box, TLineRun run, TColor colour) = 0;
    // A cell's interior in one colour: one pixel for a box of one pixel, else a rectangle
    // whose outline and inside both take the colour.
    virtual void DrawInterior(const TRect& box, TColor colour) = 0;
};

}  // namespace vg
