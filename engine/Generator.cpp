// Hunt-and-kill generation, one carved cell (or one hunt) per step.
#include <algorithm>

#include "config/Settings.h"
#include "engine/Labyrint.h"

namespace vg {

std::int32_t TMaze::ListGenerationCandidates(std::int32_t x, std::int32_t y,
                                             std::int32_t lastDirection) {
    // A Krumning beyond 33 (hand-edited file) would not fit the list.
    const std::int32_t extra = std::clamp(Settings.Krumning, 0, MaxKrumning);
    std::int32_t count = 0;
    auto append = [&](std::int32_t i, std::int32_t j) {
        if (count < CandidateCapacity) {
            Candidates[static_cast<std::size_t>(count)] = TCell{i, j};
            ++count;
        }
    };
    for (std::int32_t i = x - 1; i <= x + 1; ++i) {
        for (std::int32_t j = y - 1; j <= y + 1; ++j) {
            if (i < 1 || i > CellsAcross || j < 1 || j > CellsDown || !PassageGrid.Contains(i, j)) {
                continue;
            }
            if ((i != x && j != y) || (i == x && j == y)) {
                continue;
            }
            if (PassageGrid[i][j] != 0) {
                continue;
            }
            append(i, j);
            if (DirectionBetween(x, y, i, j) == lastDirection) {
                for (std::int32_t k = 0; k < extra; ++k) {
                    append(i, j);
                }
            }
        }
    }
    return count;
}

void TMaze::AdvanceHuntCursor(std::int32_t& x, std::int32_t& y, std::int32_t dx,
                              std::int32_t dy) const {
    x += dx;
    if (x < 1) {
        x = CellsAcross;
        y += dy;
    }
    if (x > CellsAcross) {
        x = 1;
        y += dy;
    }
    if (y < 1) {
        y = CellsDown;
    }
    if (y > CellsDown) {
        y = 1;
    }
}

void TMaze::Carve(Canvas& canvas) {
    const TCell next = Candidates[static_cast<std::size_t>(Random(CandidateCount))];
    const std::int32_t d = DirectionBetween(CurX, CurY, next.X, next.Y);
    PassageGrid[CurX][CurY] |= static_cast<std::uint8_t>(d);
    LastDirection = d;
    PassageGrid[next.X][next.Y] |=
        static_cast<std::uint8_t>(DirectionBetween(next.X, next.Y, CurX, CurY));
    ++VisitedCount;
    const TColor colour = NextPaletteColour();
    DrawCell(canvas, next.X, next.Y, Settings.ForgrundVaeg, colour);
    DrawPassage(canvas, CurX, CurY, next.X, next.Y, colour);
    CurX = next.X;
    CurY = next.Y;
}

bool TMaze::HasUncarvedNeighbour(std::int32_t x, std::int32_t y) const {
    const auto& grid = PassageGrid;
    return (x > 1 && grid[x - 1][y] == 0) || (y > 1 && grid[x][y - 1] == 0) ||
           (y < CellsDown && grid[x][y + 1] == 0) || (x < CellsAcross && grid[x + 1][y] == 0);
}

// Scans every cell once, from a random cell in a random pair of directions,
// for a carved cell that still has an uncarved neighbour. Draws nothing.
void TMaze::Hunt() {
    LastDirection = 0;
    CandidateCount = 0;
    CurX = Random(CellsAcross) + 1;
    CurY = Random(CellsDown) + 1;
    const TCell first{CurX, CurY};
    const std::int32_t dx = Random(2) == 1 ? 1 : -1;
    const std::int32_t dy = Random(2) == 1 ? 1 : -1;
    do {
        // The quick neighbour test gives the listing's answer (with no last
        // direction a listing is empty exactly when no neighbour is free) at a
        // fraction of its cost; the hunt may visit every cell of a large grid.
        if (PassageGrid[CurX][CurY] > 0 && HasUncarvedNeighbour(CurX, CurY)) {
            CandidateCount = ListGenerationCandidates(CurX, CurY, 0);
        }
        if (CandidateCount == 0) {
            AdvanceHuntCursor(CurX, CurY, dx, dy);
        }
    } while (CandidateCount == 0 && !(TCell{CurX, CurY} == first));
    if (CandidateCount == 0) {
        GenerationDone = true;
    } else if (Settings.SammenhaengendeFarver) {
        PaletteIndex = ColourIndexAt(CurX, CurY);
    }
}

void TMaze::GenerateStep(Canvas& canvas) {
    // Without a grid (no image begun, or an empty one) there is nothing to carve.
    if (!PassageGrid.Contains(CurX, CurY) || PassageGrid.Across() != CellsAcross ||
        PassageGrid.Down() != CellsDown) {
        GenerationDone = true;
        return;
    }
    CandidateCount = ListGenerationCandidates(CurX, CurY, LastDirection);
    if (CandidateCount > 0) {
        Carve(canvas);
    } else {
        Hunt();
    }
    if (static_cast<std::int64_t>(CellsAcross) * CellsDown <= VisitedCount) {
        GenerationDone = true;
    }
}

}  // namespace vg
