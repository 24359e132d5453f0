// Hunt-and-kill generation, one carved cell (or one hunt) per step.
#include <algorithm>

#include "config/Settings.h"
#include "engine/Labyrint.h"
#include "engine/Random.h"

namespace vg {

std::int32_t ListGenerationCandidates(std::int32_t x, std::int32_t y, std::int32_t lastDirection) {
    // A Krumning beyond 33 (hand-edited file) would not fit the list.
    const std::int32_t extra = std::clamp(Settings.Krumning, 0, MaxKrumning);
    std::int32_t count = 0;
    auto append = [&](std::int32_t i, std::int32_t j) {
        if (count < CandidateCapacity) {
            Engine.Candidates[static_cast<std::size_t>(count)] = TCell{i, j};
            ++count;
        }
    };
    for (std::int32_t i = x - 1; i <= x + 1; ++i) {
        for (std::int32_t j = y - 1; j <= y + 1; ++j) {
            if (i < 1 || i > Engine.CellsAcross || j < 1 || j > Engine.CellsDown ||
                !Engine.PassageGrid.Contains(i, j)) {
                continue;
            }
            if ((i != x && j != y) || (i == x && j == y)) {
                continue;
            }
            if (Engine.PassageGrid[i][j] != 0) {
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

void AdvanceHuntCursor(std::int32_t& x, std::int32_t& y, std::int32_t dx, std::int32_t dy) {
    x += dx;
    if (x < 1) {
        x = Engine.CellsAcross;
        y += dy;
    }
    if (x > Engine.CellsAcross) {
        x = 1;
        y += dy;
    }
    if (y < 1) {
        y = Engine.CellsDown;
    }
    if (y > Engine.CellsDown) {
        y = 1;
    }
}

namespace {

void Carve(Canvas& canvas) {
    const TCell next = Engine.Candidates[static_cast<std::size_t>(Random(Engine.CandidateCount))];
    const std::int32_t d = DirectionBetween(Engine.CurX, Engine.CurY, next.X, next.Y);
    Engine.PassageGrid[Engine.CurX][Engine.CurY] |= static_cast<std::uint8_t>(d);
    Engine.LastDirection = d;
    Engine.PassageGrid[next.X][next.Y] |=
        static_cast<std::uint8_t>(DirectionBetween(next.X, next.Y, Engine.CurX, Engine.CurY));
    ++Engine.VisitedCount;
    const TColor colour = NextPaletteColour();
    DrawCell(canvas, next.X, next.Y, Settings.ForgrundVaeg, colour);
    DrawPassage(canvas, Engine.CurX, Engine.CurY, next.X, next.Y, colour);
    Engine.CurX = next.X;
    Engine.CurY = next.Y;
}

bool HasUncarvedNeighbour(std::int32_t x, std::int32_t y) {
    const auto& grid = Engine.PassageGrid;
    return (x > 1 && grid[x - 1][y] == 0) || (y > 1 && grid[x][y - 1] == 0) ||
           (y < Engine.CellsDown && grid[x][y + 1] == 0) ||
           (x < Engine.CellsAcross && grid[x + 1][y] == 0);
}

// Scans every cell once, from a random cell in a random pair of directions,
// for a carved cell that still has an uncarved neighbour. Draws nothing.
void Hunt() {
    Engine.LastDirection = 0;
    Engine.CandidateCount = 0;
    Engine.CurX = Random(Engine.CellsAcross) + 1;
    Engine.CurY = Random(Engine.CellsDown) + 1;
    const TCell first{Engine.CurX, Engine.CurY};
    const std::int32_t dx = Random(2) == 1 ? 1 : -1;
    const std::int32_t dy = Random(2) == 1 ? 1 : -1;
    do {
        // The quick neighbour test gives the listing's answer (with no last
        // direction a listing is empty exactly when no neighbour is free) at a
        // fraction of its cost; the hunt may visit every cell of a large grid.
        if (Engine.PassageGrid[Engine.CurX][Engine.CurY] > 0 &&
            HasUncarvedNeighbour(Engine.CurX, Engine.CurY)) {
            Engine.CandidateCount = ListGenerationCandidates(Engine.CurX, Engine.CurY, 0);
        }
        if (Engine.CandidateCount == 0) {
            AdvanceHuntCursor(Engine.CurX, Engine.CurY, dx, dy);
        }
    } while (Engine.CandidateCount == 0 && !(TCell{Engine.CurX, Engine.CurY} == first));
    if (Engine.CandidateCount == 0) {
        Engine.GenerationDone = true;
    } else if (Settings.SammenhaengendeFarver) {
        Engine.PaletteIndex = ColourIndexAt(Engine.CurX, Engine.CurY);
    }
}

}  // namespace

void GenerateStep(Canvas& canvas) {
    // Without a grid (no image begun, or an empty one) there is nothing to carve.
    if (!Engine.PassageGrid.Contains(Engine.CurX, Engine.CurY) ||
        Engine.PassageGrid.Across() != Engine.CellsAcross ||
        Engine.PassageGrid.Down() != Engine.CellsDown) {
        Engine.GenerationDone = true;
        return;
    }
    Engine.CandidateCount =
        ListGenerationCandidates(Engine.CurX, Engine.CurY, Engine.LastDirection);
    if (Engine.CandidateCount > 0) {
        Carve(canvas);
    } else {
        Hunt();
    }
    if (static_cast<std::int64_t>(Engine.CellsAcross) * Engine.CellsDown <= Engine.VisitedCount) {
        Engine.GenerationDone = true;
    }
}

}  // namespace vg
