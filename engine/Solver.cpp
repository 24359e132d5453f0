// The visible solver: a randomised depth-first walk from (1, 1) to the
// bottom-right cell that leaves exactly its route in the solve colour.
#include <algorithm>
#include <limits>

#include "config/Settings.h"
#include "engine/Labyrint.h"

namespace vg {

void TMaze::CountVisit(std::int32_t x, std::int32_t y) {
    std::uint8_t& count = SolveGrid[x][y];
    // Counts never pass 4 in a carved maze; saturate rather than wrap to 0.
    if (count < std::numeric_limits<std::uint8_t>::max()) {
        ++count;
    }
}

TColor TMaze::MazeColour(std::int32_t x, std::int32_t y) const {
    if (!Settings.MultiFarver) {
        return Settings.ForgrundFelt;
    }
    const std::int32_t index = ColourIndexAt(x, y);
    // An index recorded while multi-colour mode was off may lie past the palette.
    if (index < 0 || index >= PaletteCapacity) {
        return Palette[0];
    }
    return Palette[static_cast<std::size_t>(index)];
}

void TMaze::BeginSolve(MazeCanvas& canvas) {
    SolveStart = TCell{1, 1};
    SolveGoal = TCell{CellsAcross, CellsDown};
    if (!SolveGridClear || SolveGrid.Across() != CellsAcross || SolveGrid.Down() != CellsDown) {
        SolveGrid.Allocate(CellsAcross, CellsDown, 0);
    }
    SolveGridClear = false;
    CurX = SolveStart.X;
    CurY = SolveStart.Y;
    LastDirection = 0;
    Retreating = false;
    if (!SolveGrid.Contains(CurX, CurY) || !PassageGrid.Contains(SolveGoal.X, SolveGoal.Y)) {
        // No cell to walk on: nothing to solve.
        SolveDone = true;
        return;
    }
    CountVisit(CurX, CurY);
    DrawSolveCell(canvas, CurX, CurY, Settings.LoesFarve);
    SolveDone = false;
}

std::int32_t TMaze::ListSolveCandidates(std::int32_t x, std::int32_t y, std::int32_t from) {
    std::int32_t count = 0;
    if (!PassageGrid.Contains(x, y)) {
        return 0;
    }
    const std::uint8_t passages = PassageGrid.At(x, y);
    // A neighbour through an open passage, unless it is where the walk came
    // from (the move from it would go the way `from` went) or a dead end.
    // (The cheapest tests first: most neighbours are behind a wall.)
    auto consider = [&](std::int32_t i, std::int32_t j, std::int32_t way, std::int32_t back) {
        if ((passages & way) == 0 || back == from) {
            return;
        }
        if (i < 1 || i > CellsAcross || j < 1 || j > CellsDown || !SolveGrid.Contains(i, j) ||
            SolveGrid[i][j] == DeadMark) {
            return;
        }
        StoreCell(Candidates[static_cast<std::size_t>(count)], i, j);
        ++count;
    };
    // Left, up, down, right: the order of the neighbours by column, then by row.
    if (IsGridCell(x, y) && SolveGrid.Across() == CellsAcross && SolveGrid.Down() == CellsDown) {
        // The usual case, grids of the maze's size: of each neighbour only the bound
        // on its own side can fail.
        auto near = [&](bool inside, std::int32_t i, std::int32_t j, std::int32_t way,
                        std::int32_t back) {
            if ((passages & way) != 0 && back != from && inside && SolveGrid[i][j] != DeadMark) {
                StoreCell(Candidates[static_cast<std::size_t>(count)], i, j);
                ++count;
            }
        };
        near(x > 1, x - 1, y, dirLeft, dirRight);
        near(y > 1, x, y - 1, dirUp, dirDown);
        near(y < CellsDown, x, y + 1, dirDown, dirUp);
        near(x < CellsAcross, x + 1, y, dirRight, dirLeft);
        return count;
    }
    consider(x - 1, y, dirLeft, dirRight);
    consider(x, y - 1, dirUp, dirDown);
    consider(x, y + 1, dirDown, dirUp);
    consider(x + 1, y, dirRight, dirLeft);
    return count;
}

void TMaze::KeepLeastVisited() {
    if (CandidateCount <= 1) {
        return;  // one candidate is the least visited of one
    }
    std::int32_t least = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t k = 0; k < CandidateCount; ++k) {
        const TCell c = Candidates[static_cast<std::size_t>(k)];
        least = std::min<std::int32_t>(least, SolveGrid[c.X][c.Y]);
    }
    std::int32_t kept = 0;
    for (std::int32_t k = 0; k < CandidateCount; ++k) {
        const TCell c = Candidates[static_cast<std::size_t>(k)];
        if (SolveGrid[c.X][c.Y] == least) {
            // In place: kept never runs ahead of k, so the listed order is kept.
            Candidates[static_cast<std::size_t>(kept)] = c;
            ++kept;
        }
    }
    CandidateCount = kept;
}

void TMaze::SolveStep(MazeCanvas& canvas) {
    if (!SolveGrid.Contains(CurX, CurY)) {
        SolveDone = true;
        return;
    }
    CandidateCount = ListSolveCandidates(CurX, CurY, LastDirection);
    if (CandidateCount == 0) {
        // A dead end: mark it, and look for any way at all, back included.
        Retreating = true;
        CountVisit(CurX, CurY);
        DrawSolveCell(canvas, CurX, CurY, Settings.LoesFarve);
        LastDirection = 0;
        CandidateCount = ListSolveCandidates(CurX, CurY, 0);
        if (CandidateCount == 0) {
            SolveDone = true;
        }
    } else {
        if (CandidateCount > 1 || (TCell{CurX, CurY} == SolveStart)) {
            Retreating = false;
        }
        // Backing out of a dead end gives the cell and the passage behind it back
        // their maze colour (looked up once for both).
        const TColor mazeColour = Retreating ? MazeColour(CurX, CurY) : TColor{};
        if (Retreating) {
            SolveGrid[CurX][CurY] = DeadMark;
            DrawSolveCell(canvas, CurX, CurY, mazeColour);
        }
        KeepLeastVisited();
        const TCell next = Candidates[static_cast<std::size_t>(Random(CandidateCount))];
        LastDirection = DirectionBetween(CurX, CurY, next.X, next.Y);
        CountVisit(next.X, next.Y);
        DrawSolveCell(canvas, next.X, next.Y, Settings.LoesFarve);
        const TColor passage = Retreating ? mazeColour : Settings.LoesFarve;
        DrawPassage(canvas, CurX, CurY, next.X, next.Y, passage);
        CurX = next.X;
        CurY = next.Y;
    }
    if ((TCell{CurX, CurY} == SolveGoal)) {
        SolveDone = true;
    }
}

}  // namespace vg
