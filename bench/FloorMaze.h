// The floor for whole-image costs: the least work that draws a maze on the
// same grid into the same 24-bit surface. A plain randomised depth-first carve
// and a breadth-first solve; every carved cell painted as its box (walls and
// interior) and every passage as one rectangle, then the route in the solve
// colour. No hunt, no palettes, no animation steps.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/RasterCanvas.h"

namespace vg {

class FloorMaze {
  public:
    // cell and wall in pixels, as the settings' cell size and wall thickness.
    FloorMaze(std::int32_t cell, std::int32_t wall) : cell_(cell), wall_(wall) {}

    // Carves, solves and paints one maze filling the canvas.
    void DrawImage(RasterCanvas& canvas, std::uint32_t seed);

    std::int32_t CellsAcross() const { return across_; }
    std::int32_t CellsDown() const { return down_; }
    // Length of the last route, in cells (start and goal included).
    std::int64_t RouteLength() const { return routeLength_; }

  private:
    void Carve(RasterCanvas& canvas, std::uint32_t seed);
    void Solve(RasterCanvas& canvas);
    void PaintCell(RasterCanvas& canvas, std::int32_t index, TColor colour);
    void PaintPassage(RasterCanvas& canvas, std::int32_t from, std::int32_t to, TColor colour);

    std::int32_t cell_;
    std::int32_t wall_;
    std::int32_t across_ = 0;
    std::int32_t down_ = 0;
    std::int64_t routeLength_ = 0;
    // Per cell, row-major from (0, 0): passage bits (1 up, 2 left, 4 down, 8 right).
    std::vector<std::uint8_t> passages_;
    std::vector<std::int32_t> work_;  // the carve's stack, then the solve's parents
};

}  // namespace vg
