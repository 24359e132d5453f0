// Hunt-and-kill generation, one carved cell (or one hunt) per step.
#include <algorithm>
#include <optional>

#include "config/Settings.h"
#include "engine/Labyrint.h"

namespace vg {

std::int32_t TMaze::ListGenerationCandidates(std::int32_t x, std::int32_t y,
                                             std::int32_t lastDirection) {
    // Inside a grid of the maze's size the passage grid keeps the uncarved
    // neighbours; outside it (or with a grid of another size) they are looked up.
    if (IsGridCell(x, y)) {
        return ListFreeNeighbours(x, y, lastDirection, PassageGrid.UncarvedNeighbours(x, y));
    }
    auto uncarved = [&](std::int32_t i, std::int32_t j) {
        return i >= 1 && i <= CellsAcross && j >= 1 && j <= CellsDown &&
               PassageGrid.Contains(i, j) && PassageGrid.At(i, j) == 0;
    };
    return ListFreeNeighbours(x, y, lastDirection,
                              static_cast<std::uint8_t>((uncarved(x, y - 1) ? dirUp : 0) |
                                                        (uncarved(x - 1, y) ? dirLeft : 0) |
                                                        (uncarved(x, y + 1) ? dirDown : 0) |
                                                        (uncarved(x + 1, y) ? dirRight : 0)));
}

std::int32_t TMaze::ListFreeNeighbours(std::int32_t x, std::int32_t y, std::int32_t lastDirection,
                                       std::uint8_t free) {
    // A Krumning beyond 33 (hand-edited file) would not fit the list.
    const std::int32_t extra = std::clamp(Settings.Krumning, 0, MaxKrumning);
    std::int32_t count = 0;
    auto append = [&](std::int32_t i, std::int32_t j) {
        if (count < CandidateCapacity) {
            StoreCell(Candidates[static_cast<std::size_t>(count)], i, j);
            ++count;
        }
    };
    // An uncarved neighbour once, and Krumning more times when it lies straight on.
    auto take = [&](std::int32_t i, std::int32_t j, std::int32_t direction) {
        append(i, j);
        if (direction == lastDirection) {
            for (std::int32_t k = 0; k < extra; ++k) {
                append(i, j);
            }
        }
    };
    // Left, up, down, right: the order of the neighbours by column, then by row.
    if (extra <= CandidateCapacity - 4) {
        // Four neighbours and their copies fit: no entry needs a check.
        auto put = [&](std::int32_t i, std::int32_t j, std::int32_t direction) {
            StoreCell(Candidates[static_cast<std::size_t>(count++)], i, j);
            if (direction == lastDirection) {
                for (std::int32_t k = 0; k < extra; ++k) {
                    StoreCell(Candidates[static_cast<std::size_t>(count++)], i, j);
                }
            }
        };
        if ((free & dirLeft) != 0) {
            put(x - 1, y, dirLeft);
        }
        if ((free & dirUp) != 0) {
            put(x, y - 1, dirUp);
        }
        if ((free & dirDown) != 0) {
            put(x, y + 1, dirDown);
        }
        if ((free & dirRight) != 0) {
            put(x + 1, y, dirRight);
        }
        return count;
    }
    if ((free & dirLeft) != 0) {
        take(x - 1, y, dirLeft);
    }
    if ((free & dirUp) != 0) {
        take(x, y - 1, dirUp);
    }
    if ((free & dirDown) != 0) {
        take(x, y + 1, dirDown);
    }
    if ((free & dirRight) != 0) {
        take(x + 1, y, dirRight);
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

void TMaze::Carve(MazeCanvas& canvas) {
    const TCell next = Candidates[static_cast<std::size_t>(Random(CandidateCount))];
    const std::int32_t d = DirectionBetween(CurX, CurY, next.X, next.Y);
    // Both cells lie in the grid: GenerateStep checked the current one, and the
    // listing names only neighbours inside the grid.
    PassageGrid.ConnectInside(TCell{CurX, CurY}, next, static_cast<std::uint8_t>(d),
                        static_cast<std::uint8_t>(DirectionBetween(next.X, next.Y, CurX, CurY)));
    LastDirection = d;
    ++VisitedCount;
    const TColor colour = NextPaletteColour();
    DrawCell(canvas, next.X, next.Y, Settings.ForgrundVaeg, colour);
    DrawPassage(canvas, CurX, CurY, next.X, next.Y, colour);
    CurX = next.X;
    CurY = next.Y;
}

// Looks, from a random cell in a random pair of directions, for the first
// carved cell in scan order that still has an uncarved neighbour (see
// AdvanceHuntCursor), and lists its free neighbours. Draws nothing. The
// passage grid keeps the set of such cells, so the search costs a few word
// operations however large the grid.
void TMaze::Hunt() {
    LastDirection = 0;
    CandidateCount = 0;
    CurX = Random(CellsAcross) + 1;
    CurY = Random(CellsDown) + 1;
    const std::int32_t dx = Random(2) == 1 ? 1 : -1;
    const std::int32_t dy = Random(2) == 1 ? 1 : -1;
    const std::optional<TCell> open = PassageGrid.FirstOpenInScan(TCell{CurX, CurY}, dx, dy);
    if (!open) {
        // The scan went all the way round, back to its first cell.
        GenerationDone = true;
        return;
    }
    CurX = open->X;
    CurY = open->Y;
    CandidateCount = ListGenerationCandidates(CurX, CurY, 0);
    if (Settings.SammenhaengendeFarver) {
        PaletteIndex = ColourIndexAt(CurX, CurY);
    }
}

void TMaze::GenerateStep(MazeCanvas& canvas) {
    // Without a grid (no image begun, or an empty one) there is nothing to carve.
    if (!IsGridCell(CurX, CurY)) {
        GenerationDone = true;
        return;
    }
    CandidateCount =
        ListFreeNeighbours(CurX, CurY, LastDirection, PassageGrid.UncarvedNeighbours(CurX, CurY));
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
