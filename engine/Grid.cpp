// The grid over the drawing area and the four drawing primitives.
#include <algorithm>
#include <limits>

#include "config/Settings.h"
#include "engine/Labyrint.h"

namespace vg {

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

std::int64_t TMaze::GridMemoryBytes() const {
    return PassageGrid.MemoryBytes() + SolveGrid.MemoryBytes() + ColourIndexGrid.MemoryBytes();
}

void TMaze::DrawBackgroundGrid(MazeCanvas& canvas) {
    for (std::int32_t y = 1; y <= CellsDown; ++y) {
        for (std::int32_t x = 1; x <= CellsAcross; ++x) {
            PaintClosedCell(canvas, x, y, Settings.BaggrundVaeg, Settings.BaggrundFelt);
        }
    }
}

}  // namespace vg
