// What changed on a surface over a frame, as a few rectangles instead of the one box that
// holds them all: a host converts and sends only these pixels. A frame's steps are spread
// over the surface (a walk, then a hunt somewhere else, then the solver), so their
// enclosing box is often many times the pixels painted, or the whole surface.
//
// The surface is cut into square tiles; each tile keeps the box of what changed inside it,
// and neighbouring tiles of a row whose boxes meet are given out as one part. So a part is
// never larger than its tiles, the number of parts stays bounded by the tiles, and adding
// a step's box costs a few compares per tile it touches.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Canvas.h"

namespace vg {

class ChangedParts {
  public:
    // Tiles of this many pixels a side: large enough that a cell's box touches only a
    // few, small enough that two changes far apart in one tile waste little.
    static constexpr std::int32_t TileSize = 32;

    // For a surface of width x height pixels from its top-left corner.
    ChangedParts(std::int32_t width, std::int32_t height);

    // Adds a changed box (clipped to the surface); an empty box adds nothing.
    void Add(const TRect& box);
    // The parts changed since the last call, in rows from the top, disjoint, each within
    // the surface; none when nothing changed. Starts afresh afterwards.
    std::vector<TRect> Take();
    bool Empty() const { return dirty_.empty() && !whole_; }

  private:
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t columns_;
    std::int32_t rows_;
    bool whole_ = false;                 // the whole surface changed: one part
    std::vector<TRect> tiles_;           // what changed in each tile; empty when nothing
    std::vector<std::uint32_t> dirty_;   // the tiles that changed, as they were marked
};

}  // namespace vg
