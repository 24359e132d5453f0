/*
 * Keeps the set of open cells in step with the cell values and answers the hunt's scan from that
 * set. Allocate sizes both stores together; after that, Set writes a cell and corrects the set for
 * it and its four neighbours. The two number cells differently: cells_ includes the unused row and
 * column 0, while the set counts from (1, 1) without them. In the set's numbering a row is one
 * unbroken run, so FirstOpenInScan needs only a few searches forward or backward.
 */
#include "engine/PassageGrid.h"

#include "engine/Labyrint.h"

namespace vg {

void TPassageGrid::Allocate(std::int32_t across, std::int32_t down, std::uint8_t fill) {
    Release();
    // Takes both sizes by reference and turns a negative grid into 0 x 0, so it must run before
    // they are used below. A 3 x 2 grid gets 12 entries, stride 4 and 6 set positions.
    const std::int64_t entries = CellGridEntries(across, down);
    const std::int64_t stride = static_cast<std::int64_t>(across) + 1;
    try {
        cells_.assign(static_cast<std::size_t>(entries), fill);
        open_.Reset(static_cast<std::int64_t>(across) * down);
    } catch (...) {
        // The set's allocation can fail after cells_ has been filled, so both are emptied
        // together.
        Release();
        throw;
    }
    stride_ = stride;
    across_ = across;
    down_ = down;
    if (fill != 0) {
        RebuildOpenSet();
    }
}

void TPassageGrid::Release() {
    across_ = 0;
    down_ = 0;
    stride_ = 0;
    cells_.clear();
    open_.Reset(0);
}

void TPassageGrid::Set(std::int32_t x, std::int32_t y, std::uint8_t value) {
    std::uint8_t& cell = cells_[Index(x, y)];
    const bool wasCarved = cell != 0;
    cell = value;
    // Only a change between carved and uncarved can open or close a cell: this
    // one and its neighbours.
    if (wasCarved == (value != 0) || !Contains(x, y)) {
        return;
    }
    // A newly carved cell cannot be in the set yet, so it is inserted without Refresh's lookup.
    // The new value is already stored, as the neighbour checks below read it.
    if (value == 0) {
        Refresh(x, y);
    } else if (HasUncarvedNeighbour(x, y)) {
        open_.Insert(Position(x, y));
    }
    Refresh(x - 1, y);
    Refresh(x, y - 1);
    Refresh(x, y + 1);
    Refresh(x + 1, y);
}

// The edge tests matter: row and column 0 normally hold 0 and would otherwise count as uncarved
// neighbours.
bool TPassageGrid::HasUncarvedNeighbour(std::int32_t x, std::int32_t y) const {
    return (x > 1 && At(x - 1, y) == 0) || (y > 1 && At(x, y - 1) == 0) ||
           (y < down_ && At(x, y + 1) == 0) || (x < across_ && At(x + 1, y) == 0);
}

bool TPassageGrid::IsOpen(std::int32_t x, std::int32_t y) const {
    return Contains(x, y) && At(x, y) != 0 && HasUncarvedNeighbour(x, y);
}

void TPassageGrid::Refresh(std::int32_t x, std::int32_t y) {
    if (!Contains(x, y)) {
        return;
    }
    const std::int64_t position = Position(x, y);
    // The common case, a neighbour carved next to an open cell, needs only the
    // open cells checked.
    if (open_.Contains(position)) {
        if (At(x, y) == 0 || !HasUncarvedNeighbour(x, y)) {
            open_.Erase(position);
        }
    } else if (At(x, y) != 0 && HasUncarvedNeighbour(x, y)) {
        open_.Insert(position);
    }
}

void TPassageGrid::RebuildOpenSet() {
    open_.Reset(static_cast<std::int64_t>(across_) * down_);
    for (std::int32_t y = 1; y <= down_; ++y) {
        for (std::int32_t x = 1; x <= across_; ++x) {
            if (IsOpen(x, y)) {
                open_.Insert(Position(x, y));
            }
        }
    }
}

std::optional<TCell> TPassageGrid::FirstOpenInScan(TCell first, std::int32_t dx,
                                                   std::int32_t dy) const {
    // Also catches an empty grid, before across_ serves as a divisor.
    if (!Contains(first.X, first.Y)) {
        return std::nullopt;
    }
    const std::int64_t none = TSearchBits::None;
    const std::int64_t start = Position(first.X, first.Y);
    const std::int64_t rowStart = Position(1, first.Y);
    const std::int64_t rowEnd = Position(across_, first.Y);
    const std::int64_t last = open_.Size() - 1;
    auto found = [&](std::int64_t position) { return std::optional<TCell>(CellAt(position)); };

    // First's row, from first onward in the direction of dx.
    if (dx > 0) {
        // The search runs on into later rows, so a hit counts only up to rowEnd.
        const std::int64_t p = open_.NextFrom(start);
        if (p != none && p <= rowEnd) {
            return found(p);
        }
    } else {
        const std::int64_t p = open_.PreviousFrom(start);
        if (p != none && p >= rowStart) {
            return found(p);
        }
    }

    // The other rows in the order of dy: the nearest row with an open cell,
    // then its first open cell in the direction of dx.
    std::int64_t p = none;
    if (dy > 0) {
        p = open_.NextFrom(rowEnd + 1);
        if (p == none) {
            // Wraps to the top; a hit in first's own row is left for the last stage.
            p = open_.NextFrom(0);
            p = p < rowStart ? p : none;
        }
    } else {
        p = open_.PreviousFrom(rowStart - 1);
        if (p == none) {
            p = open_.PreviousFrom(last);
            p = p > rowEnd ? p : none;
        }
    }
    if (p != none) {
        const std::int64_t rowOfP = p / across_;
        // When dx and dy point opposite ways, the nearest hit lies at the wrong end of its row.
        // With 4 across, first (3, 2), dx 1 and dy -1, the search back from position 3 may hit 3
        // although 1 is open too; searching again from 0 gives 1, cell (2, 1).
        if (dx > 0 && dy < 0) {
            p = open_.NextFrom(rowOfP * across_);
        } else if (dx < 0 && dy > 0) {
            p = open_.PreviousFrom(rowOfP * across_ + across_ - 1);
        }
        return found(p);
    }

    // First's row, the cells before first in the direction of dx.
    if (dx > 0) {
        p = open_.NextFrom(rowStart);
        if (p != none && p < start) {
            return found(p);
        }
    } else {
        p = open_.PreviousFrom(rowEnd);
        if (p != none && p > start) {
            return found(p);
        }
    }
    return std::nullopt;
}

std::int64_t TPassageGrid::MemoryBytes() const {
    return static_cast<std::int64_t>(cells_.size()) + open_.MemoryBytes();
}

}  // namespace vg
