// The grid over the drawing area and the four drawing primitives.
#include <algorithm>
#include <limits>

#include "config/Settings.h"
#include "engine/Labyrint.h"

namespace vg {

namespace {

// Coordinates are computed in 64 bits: with huge sizes from a hand-edited file
// the 32-bit sums could overflow. Inside the grid every value fits 32 bits
// anyway; outside it the canvas clips.
int ToCoordinate(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

std::int64_t TMaze::PitchX() const {
    return static_cast<std::int64_t>(CellWidth) + WallWidth;
}
std::int64_t TMaze::PitchY() const {
    return static_cast<std::int64_t>(CellHeight) + WallWidth;
}

namespace {

void SetUpPenAndBrushStyle(Canvas& canvas) {
    canvas.SetPenMode(TPenMode::pmCopy);
    canvas.SetPenStyle(TPenStyle::psSolid);
    canvas.SetPenWidth(1);
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
}

// Every primitive sets pen and brush completely, so none depends on state left by another.
void SetUpCanvas(Canvas& canvas, TColor pen, TColor brush) {
    SetUpPenAndBrushStyle(canvas);
    canvas.SetPenColor(pen);
    canvas.SetBrushColor(brush);
}

}  // namespace

// Steps 2 and 3 of DrawCell: the closed frame of the cell's box, ring by ring.
void TMaze::PaintClosedCell(Canvas& canvas, std::int32_t x, std::int32_t y, TColor wallColour,
                            TColor fieldColour) {
    SetUpCanvas(canvas, wallColour, fieldColour);
    const std::int64_t px = PitchX();
    const std::int64_t py = PitchY();
    const std::int64_t wall = WallWidth;
    for (std::int64_t i = 0; i < wall; ++i) {
        canvas.Rectangle(ToCoordinate((x - 1) * px + i), ToCoordinate((y - 1) * py + i),
                         ToCoordinate(x * px + wall - i), ToCoordinate(y * py + wall - i));
    }
}

void TMaze::ComputeGrid() {
    // Sizes below the smallest meaningful value count as that value, so the
    // pitch is at least 1 and the divisions below are safe.
    CellWidth = std::max(Settings.FeltSizeVandret, 1);
    CellHeight = std::max(Settings.FeltSizeLodret, 1);
    WallWidth = std::max(Settings.VaegTykkelse, 0);
    const std::int64_t across = (static_cast<std::int64_t>(AreaWidth) - WallWidth) / PitchX();
    const std::int64_t down = (static_cast<std::int64_t>(AreaHeight) - WallWidth) / PitchY();
    // A negative count (area smaller than one wall) means no cells at all.
    CellsAcross = static_cast<std::int32_t>(std::max<std::int64_t>(across, 0));
    CellsDown = static_cast<std::int32_t>(std::max<std::int64_t>(down, 0));
}

std::int32_t DirectionBetween(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (x1 < x2) {
        return dirRight;
    }
    if (x1 > x2) {
        return dirLeft;
    }
    if (y1 < y2) {
        return dirDown;
    }
    if (y1 > y2) {
        return dirUp;
    }
    return 0;
}

void TMaze::DrawCell(Canvas& canvas, std::int32_t x, std::int32_t y, TColor wallColour,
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

std::int64_t TMaze::GridMemoryBytes() const {
    return PassageGrid.MemoryBytes() + SolveGrid.MemoryBytes() + ColourIndexGrid.MemoryBytes();
}

void TMaze::DrawBackgroundGrid(Canvas& canvas) {
    SetUpPenAndBrushStyle(canvas);
    for (std::int32_t y = 1; y <= CellsDown; ++y) {
        for (std::int32_t x = 1; x <= CellsAcross; ++x) {
            PaintClosedCell(canvas, x, y, Settings.BaggrundVaeg, Settings.BaggrundFelt);
        }
    }
}

void TMaze::DrawPassage(Canvas& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                        std::int32_t y2, TColor colour) {
    SetUpCanvas(canvas, colour, colour);
    const std::int64_t px = PitchX();
    const std::int64_t py = PitchY();
    const std::int64_t wall = WallWidth;
    // Column i of the left wall of cell (x, y), over the height of its interior.
    auto leftWallColumn = [&](std::int64_t x, std::int64_t y, std::int64_t i) {
        const std::int64_t column = (x - 1) * px + i;
        const std::int64_t top = (y - 1) * py + wall;
        canvas.MoveTo(ToCoordinate(column), ToCoordinate(top));
        canvas.LineTo(ToCoordinate(column), ToCoordinate(top + CellHeight));
    };
    // Row i of the top wall of cell (x, y), over the width of its interior.
    auto topWallRow = [&](std::int64_t x, std::int64_t y, std::int64_t i) {
        const std::int64_t row = (y - 1) * py + i;
        const std::int64_t left = (x - 1) * px + wall;
        canvas.MoveTo(ToCoordinate(left), ToCoordinate(row));
        canvas.LineTo(ToCoordinate(left + CellWidth), ToCoordinate(row));
    };
    for (std::int64_t i = 0; i < wall; ++i) {
        if (x2 < x1) {
            leftWallColumn(x1, y1, i);
        }
        if (x2 > x1) {
            leftWallColumn(x2, y2, i);
        }
        if (y2 < y1) {
            topWallRow(x1, y1, i);
        }
        if (y2 > y1) {
            topWallRow(x2, y2, i);
        }
    }
}

void TMaze::DrawSolveCell(Canvas& canvas, std::int32_t x, std::int32_t y, TColor colour) {
    SetUpCanvas(canvas, colour, colour);
    const std::int64_t left = (x - 1) * PitchX() + WallWidth;
    const std::int64_t top = (y - 1) * PitchY() + WallWidth;
    if (CellWidth == 1 && CellHeight == 1) {
        canvas.SetPixel(ToCoordinate(left), ToCoordinate(top), colour);
    } else {
        canvas.Rectangle(ToCoordinate(left), ToCoordinate(top), ToCoordinate(x * PitchX()),
                         ToCoordinate(y * PitchY()));
    }
}

}  // namespace vg
