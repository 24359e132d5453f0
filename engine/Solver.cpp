// The visible solver: a randomised depth-first walk from (1, 1) to the
// bottom-right cell that leaves exactly its route in the solve colour.
#include <algorithm>
#include <limits>

#include "config/Settings.h"
#include "engine/Labyrint.h"
#include "engine/Random.h"

namespace vg {

namespace {

bool IsSolveStart(std::int32_t x, std::int32_t y) {
    return x == Engine.SolveStart.X && y == Engine.SolveStart.Y;
}

bool IsSolveGoal(std::int32_t x, std::int32_t y) {
    return x == Engine.SolveGoal.X && y == Engine.SolveGoal.Y;
}

void CountVisit(std::int32_t x, std::int32_t y) {
    std::uint8_t& count = Engine.SolveGrid[x][y];
    // Counts never pass 4 in a carved maze; saturate rather than wrap to 0.
    if (count < std::numeric_limits<std::uint8_t>::max()) {
        ++count;
    }
}

}  // namespace

TColor MazeColour(std::int32_t x, std::int32_t y) {
    if (!Settings.MultiFarver) {
        return Settings.ForgrundFelt;
    }
    const std::int32_t index = ColourIndexAt(x, y);
    // An index recorded while multi-colour mode was off may lie past the palette.
    if (index < 0 || index >= PaletteCapacity) {
        return Engine.Palette[0];
    }
    return Engine.Palette[static_cast<std::size_t>(index)];
}

void BeginSolve(Canvas& canvas) {
    Engine.SolveStart = TCell{1, 1};
    Engine.SolveGoal = TCell{Engine.CellsAcross, Engine.CellsDown};
    Engine.SolveGrid.Allocate(Engine.CellsAcross, Engine.CellsDown, 0);
    Engine.CurX = Engine.SolveStart.X;
    Engine.CurY = Engine.SolveStart.Y;
    Engine.LastDirection = 0;
    Engine.Retreating = false;
    if (!Engine.SolveGrid.Contains(Engine.CurX, Engine.CurY) ||
        !Engine.PassageGrid.Contains(Engine.SolveGoal.X, Engine.SolveGoal.Y)) {
        // No cell to walk on: nothing to solve.
        Engine.SolveDone = true;
        return;
    }
    CountVisit(Engine.CurX, Engine.CurY);
    DrawSolveCell(canvas, Engine.CurX, Engine.CurY, Settings.LoesFarve);
    Engine.SolveDone = false;
}

std::int32_t ListSolveCandidates(std::int32_t x, std::int32_t y, std::int32_t from) {
    std::int32_t count = 0;
    if (!Engine.PassageGrid.Contains(x, y)) {
        return 0;
    }
    for (std::int32_t i = x - 1; i <= x + 1; ++i) {
        for (std::int32_t j = y - 1; j <= y + 1; ++j) {
            if (i < 1 || i > Engine.CellsAcross || j < 1 || j > Engine.CellsDown ||
                !Engine.SolveGrid.Contains(i, j)) {
                continue;
            }
            if ((i != x && j != y) || (i == x && j == y)) {
                continue;
            }
            if (DirectionBetween(i, j, x, y) == from) {
                continue;
            }
            if ((Engine.PassageGrid[x][y] & DirectionBetween(x, y, i, j)) == 0) {
                continue;
            }
            if (Engine.SolveGrid[i][j] == DeadMark) {
                continue;
            }
            Engine.Candidates[static_cast<std::size_t>(count)] = TCell{i, j};
            ++count;
        }
    }
    return count;
}

void KeepLeastVisited() {
    std::int32_t least = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t k = 0; k < Engine.CandidateCount; ++k) {
        const TCell c = Engine.Candidates[static_cast<std::size_t>(k)];
        least = std::min<std::int32_t>(least, Engine.SolveGrid[c.X][c.Y]);
    }
    std::int32_t kept = 0;
    for (std::int32_t k = 0; k < Engine.CandidateCount; ++k) {
        const TCell c = Engine.Candidates[static_cast<std::size_t>(k)];
        if (Engine.SolveGrid[c.X][c.Y] == least) {
            // In place: kept never runs ahead of k, so the listed order is kept.
            Engine.Candidates[static_cast<std::size_t>(kept)] = c;
            ++kept;
        }
    }
    Engine.CandidateCount = kept;
}

void SolveStep(Canvas& canvas) {
    if (!Engine.SolveGrid.Contains(Engine.CurX, Engine.CurY)) {
        Engine.SolveDone = true;
        return;
    }
    Engine.CandidateCount = ListSolveCandidates(Engine.CurX, Engine.CurY, Engine.LastDirection);
    if (Engine.CandidateCount == 0) {
        // A dead end: mark it, and look for any way at all, back included.
        Engine.Retreating = true;
        CountVisit(Engine.CurX, Engine.CurY);
        DrawSolveCell(canvas, Engine.CurX, Engine.CurY, Settings.LoesFarve);
        Engine.LastDirection = 0;
        Engine.CandidateCount = ListSolveCandidates(Engine.CurX, Engine.CurY, 0);
        if (Engine.CandidateCount == 0) {
            Engine.SolveDone = true;
        }
    } else {
        if (Engine.CandidateCount > 1 || IsSolveStart(Engine.CurX, Engine.CurY)) {
            Engine.Retreating = false;
        }
        if (Engine.Retreating) {
            Engine.SolveGrid[Engine.CurX][Engine.CurY] = DeadMark;
            DrawSolveCell(canvas, Engine.CurX, Engine.CurY, MazeColour(Engine.CurX, Engine.CurY));
        }
        KeepLeastVisited();
        const TCell next =
            Engine.Candidates[static_cast<std::size_t>(Random(Engine.CandidateCount))];
        Engine.LastDirection = DirectionBetween(Engine.CurX, Engine.CurY, next.X, next.Y);
        CountVisit(next.X, next.Y);
        DrawSolveCell(canvas, next.X, next.Y, Settings.LoesFarve);
        const TColor passage =
            Engine.Retreating ? MazeColour(Engine.CurX, Engine.CurY) : Settings.LoesFarve;
        DrawPassage(canvas, Engine.CurX, Engine.CurY, next.X, next.Y, passage);
        Engine.CurX = next.X;
        Engine.CurY = next.Y;
    }
    if (IsSolveGoal(Engine.CurX, Engine.CurY)) {
        Engine.SolveDone = true;
    }
}

}  // namespace vg
