// The passage grid: per cell the direction bits of its carved passages (0 for a
// cell not yet carved), together with the set of open cells, the carved cells
// that still have an uncarved neighbour, where the hunt resumes carving.
//
// Every write goes through Set (grid[x][y] = v and grid[x][y] |= v included),
// which keeps the open set exact, so the hunt finds its cell in a few word
// operations instead of a scan over the grid. Each cell keeps the directions of
// its uncarved neighbours as bits, so carving a cell clears one bit in each
// neighbour and closes those left with none; the cells are surrounded by a
// border one cell wide, so that upkeep needs no bounds tests.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/SearchBits.h"

namespace vg {

struct TCell {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TCell&, const TCell&) = default;
};

// Writes (x, y) into `slot` as one 8-byte store. The candidate lists are read back
// whole right after they are written; a cell written as two 4-byte stores cannot be
// forwarded to that 8-byte read, and the read waits until the stores reach the cache.
inline void StoreCell(TCell& slot, std::int32_t x, std::int32_t y) {
    static_assert(sizeof(TCell) == sizeof(std::uint64_t));
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t packed =
            static_cast<std::uint32_t>(x) |
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) << 32);
        std::memcpy(static_cast<void*>(&slot), &packed, sizeof packed);
    } else {
        slot = TCell{x, y};
    }
}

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

    // Cell (x, y), x in 0..Across() + 1, y in 0..Down() + 1: the cells outside the grid
    // are its border, which reads as carved (Border) and is never written.
    std::uint8_t At(std::int32_t x, std::int32_t y) const { return CellOf(Index(x, y)); }
    // Writes cell (x, y) of the grid; a write outside the grid is ignored.
    void Set(std::int32_t x, std::int32_t y, std::uint8_t value) {
        if (!Contains(x, y)) {
            return;
        }
        const std::int64_t index = Index(x, y);
        std::uint8_t& cell = cells_[static_cast<std::size_t>(index)];
        const bool wasCarved = cell != 0;
        cell = value;
        // Only a change between carved and uncarved can open or close a cell: this
        // one and its neighbours.
        if (wasCarved != (value != 0)) {
            CarvedChanged(x, y, index);
        }
    }

    // What the border around the grid reads as: carved, with no passage of the grid.
    static constexpr std::uint8_t Border = 0x80;

    bool Contains(std::int32_t x, std::int32_t y) const {
        return x >= 1 && x <= across_ && y >= 1 && y <= down_;
    }
    std::int32_t Across() const { return across_; }
    std::int32_t Down() const { return down_; }

    // Opens the passage between two neighbours of the grid: `bits` added to the first
    // cell, `backBits` to the second (as grid[x][y] |= bits does, without looking up
    // either cell twice).
    void Connect(TCell from, TCell to, std::uint8_t bits, std::uint8_t backBits) {
        Add(from, bits);
        Add(to, backBits);
    }
    // Connect for two cells both known to lie inside the grid (the generator's
    // current cell and a neighbour it listed): no bounds tests.
    void ConnectInside(TCell from, TCell to, std::uint8_t bits, std::uint8_t backBits) {
        AddInside(from, bits);
        AddInside(to, backBits);
    }

    // For (x, y) in the grid, the direction bits (up 1, left 2, down 4, right 8) of
    // its neighbours inside the grid that are not carved.
    std::uint8_t UncarvedNeighbours(std::int32_t x, std::int32_t y) const {
        return FreeOf(Index(x, y));
    }

    // Whether (x, y) is carved and has an uncarved neighbour inside the grid.
    bool IsOpen(std::int32_t x, std::int32_t y) const;

    // The first open cell met by the hunt's scan: from `first` along its row by
    // dx to the row's end, then row after row (wrapping) by dy, each from its
    // dx-wise start, and last the cells of first's row before it. None when no
    // cell is open.
    std::optional<TCell> FirstOpenInScan(TCell first, std::int32_t dx, std::int32_t dy) const;

    // Bytes held for the cells, their neighbour bits and the open set.
    std::int64_t MemoryBytes() const;

  private:
    // The cell's index in cells_, which is also its place in the open set (where the
    // border's places are never members).
    std::int64_t Index(std::int32_t x, std::int32_t y) const {
        return static_cast<std::int64_t>(y) * stride_ + x;
    }
    TCell CellAt(std::int64_t index) const {
        return TCell{static_cast<std::int32_t>(index % stride_),
                     static_cast<std::int32_t>(index / stride_)};
    }
    std::uint8_t CellOf(std::int64_t index) const {
        return cells_[static_cast<std::size_t>(index)];
    }
    // The direction bits of a neighbour, as UncarvedNeighbours gives them.
    static constexpr std::uint8_t dirUpBit = 1;
    static constexpr std::uint8_t dirLeftBit = 2;
    static constexpr std::uint8_t dirDownBit = 4;
    static constexpr std::uint8_t dirRightBit = 8;
    static constexpr std::uint8_t AllSides = dirUpBit | dirLeftBit | dirDownBit | dirRightBit;
    std::uint8_t FreeOf(std::int64_t index) const {
        return free_[static_cast<std::size_t>(index)];
    }
    // Whether the cell at `index` (inside the grid) has an uncarved neighbour.
    bool HasUncarvedNeighbour(std::int64_t index) const { return FreeOf(index) != 0; }
    // The neighbour at `index` of a cell just carved no longer has it uncarved on the
    // side `bit`; if that was its last uncarved neighbour, it is no longer open. (An
    // uncarved cell, or the border, is never open; every neighbour's index lies within
    // the bordered grid.)
    void LoseFree(std::int64_t index, std::uint8_t bit) {
        std::uint8_t& free = free_[static_cast<std::size_t>(index)];
        free = static_cast<std::uint8_t>(free & ~bit);
        if (free == 0 && open_.Member(index)) {
            open_.Erase(index);
        }
    }
    // The neighbour (x, y) of a cell just uncarved has it uncarved on the side `bit`:
    // if it is a carved cell of the grid, it is open now.
    void GainFree(std::int32_t x, std::int32_t y, std::uint8_t bit) {
        if (!Contains(x, y)) {
            return;
        }
        const std::int64_t index = Index(x, y);
        free_[static_cast<std::size_t>(index)] =
            static_cast<std::uint8_t>(FreeOf(index) | bit);
        if (CellOf(index) != 0) {
            open_.Insert(index);
        }
    }
    void Add(TCell cell, std::uint8_t bits) {
        if (Contains(cell.X, cell.Y)) {
            AddInside(cell, bits);
        }
    }
    void AddInside(TCell cell, std::uint8_t bits) {
        const std::int64_t index = Index(cell.X, cell.Y);
        std::uint8_t& value = cells_[static_cast<std::size_t>(index)];
        const bool wasCarved = value != 0;
        value = static_cast<std::uint8_t>(value | bits);
        if (!wasCarved && value != 0) {
            CarvedChanged(cell.X, cell.Y, index);
        }
    }
    // The open set's upkeep after cell (x, y) at `index` was carved or uncarved.
    void CarvedChanged(std::int32_t x, std::int32_t y, std::int64_t index);
    void RebuildOpenSet();

    // Row-major, (across + 2) x (down + 2), the outer ring the border.
    std::vector<std::uint8_t> cells_;
    // Per cell of the grid, the direction bits of its neighbours that are not carved
    // (same layout; the border's entries mean nothing).
    std::vector<std::uint8_t> free_;
    TSearchBits open_;
    std::int64_t stride_ = 0;
    std::int32_t across_ = 0;
    std::int32_t down_ = 0;
};

}  // namespace vg
