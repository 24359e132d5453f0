// The invariant of every finished maze: its passages form a spanning tree of the grid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Labyrint.h"

namespace vg::test {

// What is wrong with the passages of `maze` as a spanning tree, or "" when nothing is:
// the passage bits of neighbours agree, no passage leads out of the grid, there are
// cells - 1 passages and every cell can be reached from (1, 1).
inline std::string SpanningTreeFault(const TMaze& maze) {
    const std::int32_t w = maze.CellsAcross;
    const std::int32_t h = maze.CellsDown;
    const auto at = [&](std::int32_t x, std::int32_t y) { return maze.PassageGrid[x][y]; };
    const auto where = [](std::int32_t x, std::int32_t y) {
        return " at " + std::to_string(x) + "," + std::to_string(y);
    };
    std::int64_t passages = 0;
    for (std::int32_t x = 1; x <= w; ++x) {
        for (std::int32_t y = 1; y <= h; ++y) {
            const std::uint8_t p = at(x, y);
            if ((p & ~0x0F) != 0)
                return "unknown passage bits" + where(x, y);
            if (((p & dirRight) != 0) != (x < w && (at(x + 1, y) & dirLeft) != 0) ||
                ((p & dirDown) != 0) != (y < h && (at(x, y + 1) & dirUp) != 0))
                return "a passage open on one side only" + where(x, y);
            if ((x == 1 && (p & dirLeft) != 0) || (y == 1 && (p & dirUp) != 0))
                return "a passage out of the grid" + where(x, y);
            passages += ((p & dirRight) != 0) + ((p & dirDown) != 0);
        }
    }
    const std::int64_t cells = static_cast<std::int64_t>(w) * h;
    if (passages != cells - 1)
        return std::to_string(passages) + " passages between " + std::to_string(cells) + " cells";
    // A graph with cells - 1 edges is a tree exactly when a search from one cell reaches all.
    const auto index = [&](std::int32_t x, std::int32_t y) {
        return static_cast<std::size_t>(x - 1) * static_cast<std::size_t>(h) +
               static_cast<std::size_t>(y - 1);
    };
    std::vector<char> seen(static_cast<std::size_t>(cells), 0);
    std::vector<TCell> stack{{1, 1}};
    seen[index(1, 1)] = 1;
    std::int64_t reached = 0;
    const auto visit = [&](std::int32_t x, std::int32_t y) {
        if (!seen[index(x, y)]) {
            seen[index(x, y)] = 1;
            stack.push_back({x, y});
        }
    };
    while (!stack.empty()) {
        const TCell c = stack.back();
        stack.pop_back();
        ++reached;
        const std::uint8_t p = at(c.X, c.Y);
        if (p & dirLeft)
            visit(c.X - 1, c.Y);
        if (p & dirUp)
            visit(c.X, c.Y - 1);
        if (p & dirDown)
            visit(c.X, c.Y + 1);
        if (p & dirRight)
            visit(c.X + 1, c.Y);
    }
    if (reached != cells)
        return std::to_string(cells - reached) + " cells not reached from 1,1";
    return {};
}

}  // namespace vg::test
