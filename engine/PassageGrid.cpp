#include "engine/PassageGrid.h"

#include "engine/Labyrint.h"

namespace vg {

void TPassageGrid::Allocate(std::int32_t across, std::int32_t down, std::uint8_t fill) {
    Release();
    // The same limit as every cell grid, though this one holds a border besides.
    CellGridEntries(across, down);
    const std::int64_t stride = static_cast<std::int64_t>(across) + 2;
    const std::int64_t entries = stride * (static_cast<std::int64_t>(down) + 2);
    if (static_cast<std::uint64_t>(entries) > cells_.max_size()) {
        throw CellGridTooLarge(across, down);
    }
    try {
        cells_.assign(static_cast<std::size_t>(entries), fill);
        free_.assign(static_cast<std::size_t>(entries), fill == 0 ? AllSides : 0);
        open_.Reset(entries);
    } catch (...) {
        Release();
        throw;
    }
    stride_ = stride;
    across_ = across;
    down_ = down;
    for (std::int64_t x = 0; x < stride; ++x) {
        cells_[static_cast<std::size_t>(x)] = Border;
        cells_[static_cast<std::size_t>(entries - stride + x)] = Border;
    }
    for (std::int64_t y = 1; y <= down; ++y) {
        cells_[static_cast<std::size_t>(y * stride)] = Border;
        cells_[static_cast<std::size_t>(y * stride + stride - 1)] = Border;
    }
    if (fill == 0) {
        // Every neighbour inside the grid is uncarved: all four sides but those on the
        // grid's edges.
        for (std::int64_t x = 1; x <= across; ++x) {
            free_[static_cast<std::size_t>(stride + x)] &= static_cast<std::uint8_t>(~dirUpBit);
            free_[static_cast<std::size_t>(down * stride + x)] &=
                static_cast<std::uint8_t>(~dirDownBit);
        }
        for (std::int64_t y = 1; y <= down; ++y) {
            free_[static_cast<std::size_t>(y * stride + 1)] &= static_cast<std::uint8_t>(~dirLeftBit);
            free_[static_cast<std::size_t>(y * stride + across)] &=
                static_cast<std::uint8_t>(~dirRightBit);
        }
    } else {
        RebuildOpenSet();
    }
}

void TPassageGrid::Release() {
    across_ = 0;
    down_ = 0;
    stride_ = 0;
    cells_.clear();
    free_.clear();
    open_.Reset(0);
}

void TPassageGrid::CarvedChanged(std::int32_t x, std::int32_t y, std::int64_t index) {
    if (CellOf(index) != 0) {
        // Each neighbour loses the uncarved neighbour on this side; one that was open
        // and has none left is open no more. (The border's masks are never read.)
        LoseFree(index - stride_, dirDownBit);
        LoseFree(index - 1, dirRightBit);
        LoseFree(index + stride_, dirUpBit);
        LoseFree(index + 1, dirLeftBit);
        if (FreeOf(index) != 0) {
            open_.Insert(index);
        }
        return;
    }
    // Uncarved again (only tests do this): not open itself, and every neighbour in the
    // grid has an uncarved one more, so every carved one is open.
    open_.Erase(index);
    GainFree(x, y - 1, dirDownBit);
    GainFree(x - 1, y, dirRightBit);
    GainFree(x, y + 1, dirUpBit);
    GainFree(x + 1, y, dirLeftBit);
}

bool TPassageGrid::IsOpen(std::int32_t x, std::int32_t y) const {
    return Contains(x, y) && At(x, y) != 0 && HasUncarvedNeighbour(Index(x, y));
}

void TPassageGrid::RebuildOpenSet() {
    open_.Reset(static_cast<std::int64_t>(cells_.size()));
    for (std::int32_t y = 1; y <= down_; ++y) {
        for (std::int32_t x = 1; x <= across_; ++x) {
            if (IsOpen(x, y)) {
                open_.Insert(Index(x, y));
            }
        }
    }
}

std::optional<TCell> TPassageGrid::FirstOpenInScan(TCell first, std::int32_t dx,
                                                   std::int32_t dy) const {
    if (!Contains(first.X, first.Y)) {
        return std::nullopt;
    }
    const std::int64_t none = TSearchBits::None;
    // Places of the open set are the cells' indices; the border is never a member.
    const std::int64_t start = Index(first.X, first.Y);
    const std::int64_t rowStart = Index(1, first.Y);
    const std::int64_t rowEnd = Index(across_, first.Y);
    const std::int64_t last = open_.Size() - 1;
    auto found = [&](std::int64_t position) { return std::optional<TCell>(CellAt(position)); };

    // First's row, from first onward in the direction of dx.
    if (dx > 0) {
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
        const std::int64_t rowOfP = p / stride_;
        if (dx > 0 && dy < 0) {
            p = open_.NextFrom(rowOfP * stride_);
        } else if (dx < 0 && dy > 0) {
            p = open_.PreviousFrom(rowOfP * stride_ + stride_ - 1);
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
    return static_cast<std::int64_t>(cells_.size() + free_.size()) + open_.MemoryBytes();
}

}  // namespace vg
