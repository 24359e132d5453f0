// The definitions of TMaze's drawing primitives, inline so that the generator's and the
// solver's steps call the canvas directly; included at the end of engine/Labyrint.h.
#pragma once

#include <algorithm>
#include <limits>

#include "engine/Labyrint.h"

namespace vg {

namespace detail {

// Coordinates are computed in 64 bits: with huge sizes from a hand-edited file
// the 32-bit sums could overflow. Inside the grid every value fits 32 bits
// anyway; outside it the canvas clips.
inline int ToCoordinate(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

inline TRect Box(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    // Within the grid every coordinate lies in 0..INT32_MAX: one test for all four.
    if (((left | top | right | bottom) >> 31) == 0) {
        return TRect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                     static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
    }
    return TRect{ToCoordinate(left), ToCoordinate(top), ToCoordinate(right), ToCoordinate(bottom)};
}

}  // namespace detail

inline std::int64_t TMaze::PitchX() const {
    return static_cast<std::int64_t>(CellWidth) + WallWidth;
}
inline std::int64_t TMaze::PitchY() const {
    return static_cast<std::int64_t>(CellHeight) + WallWidth;
}

// Steps 2 and 3 of DrawCell: the closed frame of the cell's box, ring by ring.
inline void TMaze::PaintClosedCell(MazeCanvas& canvas, std::int32_t x, std::int32_t y, TColor wallColour,
                            TColor fieldColour) {
    const std::int64_t px = PitchX();
    const std::int64_t py = PitchY();
    const std::int64_t wall = WallWidth;
    if (wall <= 0) {
        return;
    }
    canvas.DrawClosedCell(detail::Box((x - 1) * px, (y - 1) * py, x * px + wall, y * py + wall),
                          WallWidth, wallColour, fieldColour);
}

inline void TMaze::DrawCell(MazeCanvas& canvas, std::int32_t x, std::int32_t y, TColor wallColour,
                     TColor fieldColour) {
    if (ColourIndexGrid.Contains(x, y)) {
        // The engine's own indices all fit; one set from outside is held where
        // it reads back with the same effect (negative: not drawn; too large:
        // past the palette).
        ColourIndexGrid[x][y] = static_cast<std::int16_t>(
            std::clamp<std::int32_t>(PaletteIndex, -1, std::numeric_limits<std::int16_t>::max()));
    }
    PaintClosedCell(canvas, x, y, wallColour, fieldColour);
}

inline void TMaze::DrawPassage(MazeCanvas& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                        std::int32_t y2, TColor colour) {
    const std::int64_t wall = WallWidth;
    if (wall <= 0) {
        return;
    }
    // The wall between two cells side by side is the left wall of the right one, over
    // the height of its interior, one line per column; between a cell and the one
    // below it, the lower one's top wall, one line per row. (For the neighbours the
    // engine passes only one of the two applies.)
    if (x1 != x2) {
        const bool secondIsRight = x2 > x1;
        const std::int64_t left = ((secondIsRight ? x2 : x1) - 1) * PitchX();
        const std::int64_t top = ((secondIsRight ? y2 : y1) - 1) * PitchY() + wall;
        canvas.DrawOpenedWall(detail::Box(left, top, left + wall, top + CellHeight), TLineRun::Columns,
                              colour);
    }
    if (y1 != y2) {
        const bool secondIsBelow = y2 > y1;
        const std::int64_t top = ((secondIsBelow ? y2 : y1) - 1) * PitchY();
        const std::int64_t left = ((secondIsBelow ? x2 : x1) - 1) * PitchX() + wall;
        canvas.DrawOpenedWall(detail::Box(left, top, left + CellWidth, top + wall), TLineRun::Rows,
                              colour);
    }
}

inline void TMaze::DrawSolveCell(MazeCanvas& canvas, std::int32_t x, std::int32_t y, TColor colour) {
    const std::int64_t left = (x - 1) * PitchX() + WallWidth;
    const std::int64_t top = (y - 1) * PitchY() + WallWidth;
    canvas.DrawInterior(detail::Box(left, top, x * PitchX(), y * PitchY()), colour);
}

}  // namespace vg
