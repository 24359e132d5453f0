// The passage grid: per cell the direction bits of its carved passages (0 for a
// cell not yet carved), together with the set of open cells, the carved cells
// that still have an uncarved neighbour, where the hunt resumes carving.
//
// Every write goes through Set (grid[x][y] = v and grid[x][y] |= v included),
// which keeps the open set exact, so the hunt finds its cell in a few word
// operations instead of a scan over the grid.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/SearchBits.h"

namespace vg {

struct TCell {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TCell&, const TCell&) = default;
};

class TPassageGrid {
  public:
    // One cell as grid[x][y]: reads as its value, writes through Set.
    class Ref {
      public:
        Ref(TPassageGrid& grid, std::int32_t x, std::int32_t y) : grid_(grid), x_(x), y_(y) {}
        operator std::uint8_t() const { return grid_.At(x_, y_); }
        Ref& operator=(std::uint8_t value) {
            grid_.Set(x_, y_, value);
            return *this;
        }
        Ref& operator=(const Ref& other) { return *this = static_cast<std::uint8_t>(other); }
        Ref& operator|=(std::uint8_t bits) {
            grid_.Set(x_, y_, static_cast<std::uint8_t>(grid_.At(x_, y_) | bits));
            return *this;
        }

      private:
        TPassageGrid& grid_;
        std::int32_t x_;
        std::int32_t y_;
    };
    class Column {
      public:
        Column(TPassageGrid& grid, std::int32_t x) : grid_(grid), x_(x) {}
        Ref operator[](std::int32_t y) const { return Ref(grid_, x_, y); }

      private:
        TPassageGrid& grid_;
        std::int32_t x_;
    };
    class ConstColumn {
      public:
        ConstColumn(const TPassageGrid& grid, std::int32_t x) : grid_(grid), x_(x) {}
        std::uint8_t operator[](std::int32_t y) const { return grid_.At(x_, y); }

      private:
        const TPassageGrid& grid_;
        std::int32_t x_;
    };

    // Replaces the content by across x down cells of value fill, as
    // TCellGrid::Allocate does (same limits, same errors, empty afterwards on error).
    void Allocate(std::int32_t across, std::int32_t down, std::uint8_t fill);
    void Release();

    Column operator[](std::int32_t x) { return Column(*this, x); }
    ConstColumn operator[](std::int32_t x) const { return ConstColumn(*this, x); }

    // Cell (x, y), x in 0..Across(), y in 0..Down() (row and column 0 exist and are not used).
    std::uint8_t At(std::int32_t x, std::int32_t y) const { return cells_[Index(x, y)]; }
    void Set(std::int32_t x, std::int32_t y, std::uint8_t value);

    bool Contains(std::int32_t x, std::int32_t y) const {
        return x >= 1 && x <= across_ && y >= 1 && y <= down_;
    }
    std::int32_t Across() const { return across_; }
    std::int32_t Down() const { return down_; }

    // Whether (x, y) is carved and has an uncarved neighbour inside the grid.
    bool IsOpen(std::int32_t x, std::int32_t y) const;

    // The first open cell met by the hunt's scan: from `first` along its row by
    // dx to the row's end, then row after row (wrapping) by dy, each from its
    // dx-wise start, and last the cells of first's row before it. None when no
    // cell is open.
    std::optional<TCell> FirstOpenInScan(TCell first, std::int32_t dx, std::int32_t dy) const;

    // Bytes held for the cells and the open set.
    std::int64_t MemoryBytes() const;

  private:
    std::size_t Index(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(static_cast<std::int64_t>(y) * stride_ + x);
    }
    // The cell's place in the open set: row-major from (1, 1).
    std::int64_t Position(std::int32_t x, std::int32_t y) const {
        return static_cast<std::int64_t>(y - 1) * across_ + (x - 1);
    }
    TCell CellAt(std::int64_t position) const {
        return TCell{static_cast<std::int32_t>(position % across_) + 1,
                     static_cast<std::int32_t>(position / across_) + 1};
    }
    bool HasUncarvedNeighbour(std::int32_t x, std::int32_t y) const;
    void Refresh(std::int32_t x, std::int32_t y);
    void RebuildOpenSet();

    // Row-major, (across + 1) x (down + 1).
    std::vector<std::uint8_t> cells_;
    TSearchBits open_;
    std::int64_t stride_ = 0;
    std::int32_t across_ = 0;
    std::int32_t down_ = 0;
};

}  // namespace vg
