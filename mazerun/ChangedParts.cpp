/*
 * Gathers the changed boxes of a surface and gives them back as a short list of rectangles that do
 * not overlap. The surface is cut into square tiles; Add clips a box and widens the bounding box
 * of each tile it touches, while dirty_ lists the touched tiles so that Take need not scan the
 * rest. A change of the full surface replaces this bookkeeping with one flag. Take joins
 * neighbouring tiles and leaves everything empty for the next round.
 */
#include "mazerun/ChangedParts.h"

#include <algorithm>

namespace vg {

namespace {

// Also true for a default TRect, which is how a tile without changes is marked.
bool NoPixels(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

}  // namespace

// Negative sizes count as 0, and the division rounds up so a partial tile at the right or bottom
// edge still gets its entry.
ChangedParts::ChangedParts(std::int32_t width, std::int32_t height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      columns_((width_ + TileSize - 1) / TileSize),
      rows_((height_ + TileSize - 1) / TileSize),
      tiles_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {}

void ChangedParts::Add(const TRect& box) {
    // Clipping keeps the tile indexes below within tiles_; a box wholly outside comes out inverted
    // or empty and is dropped.
    const TRect r{std::max(box.Left, 0), std::max(box.Top, 0), std::min(box.Right, width_),
                  std::min(box.Bottom, height_)};
    if (NoPixels(r) || whole_) {
        return;
    }
    if (r.Left == 0 && r.Top == 0 && r.Right == width_ && r.Bottom == height_) {
        // An image begun on a cleared surface: everything else is inside it.
        for (const std::uint32_t tile : dirty_) {
            // Must be emptied along with dirty_: a box left behind would keep Add from listing
            // this tile again.
            tiles_[tile] = TRect{};
        }
        dirty_.clear();
        whole_ = true;
        return;
    }
    // Right and Bottom are exclusive, so a box ending exactly at TileSize stays in column 0.
    const std::int32_t lastColumn = (r.Right - 1) / TileSize;
    const std::int32_t lastRow = (r.Bottom - 1) / TileSize;
    for (std::int32_t row = r.Top / TileSize; row <= lastRow; ++row) {
        const std::int32_t top = std::max(r.Top, row * TileSize);
        const std::int32_t bottom = std::min(r.Bottom, (row + 1) * TileSize);
        for (std::int32_t column = r.Left / TileSize; column <= lastColumn; ++column) {
            const std::int32_t left = std::max(r.Left, column * TileSize);
            const std::int32_t right = std::min(r.Right, (column + 1) * TileSize);
            const auto index = static_cast<std::uint32_t>(row * columns_ + column);
            TRect& tile = tiles_[index];
            if (NoPixels(tile)) {
                tile = TRect{left, top, right, bottom};
                dirty_.push_back(index);
            } else {
                tile = TRect{std::min(tile.Left, left), std::min(tile.Top, top),
                             std::max(tile.Right, right), std::max(tile.Bottom, bottom)};
            }
        }
    }
}

std::vector<TRect> ChangedParts::Take() {
    std::vector<TRect> parts;
    if (whole_) {
        whole_ = false;
        parts.push_back(TRect{0, 0, width_, height_});
        return parts;
    }
    // Index order is row by row, left to right, so tiles that can join follow each other.
    std::sort(dirty_.begin(), dirty_.end());
    std::uint32_t previous = 0;
    for (const std::uint32_t index : dirty_) {
        const TRect tile = tiles_[index];
        tiles_[index] = TRect{};
        // A tile whose box meets the box of the tile to its left (which ends at their
        // common edge) joins that tile's part: a change that crosses tiles stays one part.
        if (!parts.empty() && index == previous + 1 && index % static_cast<std::uint32_t>(columns_) != 0 &&
            parts.back().Right == tile.Left && tile.Left % TileSize == 0) {
            TRect& part = parts.back();
            // Heights 10 to 20 and 15 to 40 join as 10 to 40, so a part may include unchanged
            // pixels.
            part.Top = std::min(part.Top, tile.Top);
            part.Bottom = std::max(part.Bottom, tile.Bottom);
            part.Right = tile.Right;
        } else {
            parts.push_back(tile);
        }
        previous = index;
    }
    dirty_.clear();
    return parts;
}

}  // namespace vg
