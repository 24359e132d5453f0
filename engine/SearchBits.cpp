#include "engine/SearchBits.h"

#include <bit>

namespace vg {

namespace {

constexpr std::int64_t WordsFor(std::int64_t bits) {
    return (bits + 63) / 64;
}

}  // namespace

void TSearchBits::Reset(std::int64_t size) {
    size_ = size < 0 ? 0 : size;
    // The levels' memory is kept for the next set of a similar size.
    std::int64_t words = WordsFor(size_);
    members_.assign(static_cast<std::size_t>(words), 0);
    std::size_t k = 0;
    while (words > 1) {
        words = WordsFor(words);
        if (k == upper_.size()) {
            upper_.emplace_back();
        }
        upper_[k].assign(static_cast<std::size_t>(words), 0);
        ++k;
    }
    upper_.resize(k);
}

void TSearchBits::MarkWordFilled(std::int64_t index) {
    for (auto& level : upper_) {
        std::uint64_t& word = level[static_cast<std::size_t>(index >> 6)];
        const bool wasEmpty = word == 0;
        word |= BitOf(index);
        if (!wasEmpty) {
            return;
        }
        index >>= 6;
    }
}

void TSearchBits::MarkWordEmptied(std::int64_t index) {
    for (auto& level : upper_) {
        std::uint64_t& word = level[static_cast<std::size_t>(index >> 6)];
        word &= ~BitOf(index);
        if (word != 0) {
            return;
        }
        index >>= 6;
    }
}

std::int64_t TSearchBits::NextFrom(std::int64_t position) const {
    if (position < 0) {
        position = 0;
    }
    if (position >= size_) {
        return None;
    }
    // Up the tree until a word holds a member at or after the position...
    std::size_t k = 0;
    for (;;) {
        const auto& level = Level(k);
        const std::int64_t index = position >> 6;
        if (index >= static_cast<std::int64_t>(level.size())) {
            return None;
        }
        const std::uint64_t bits =
            level[static_cast<std::size_t>(index)] & (~std::uint64_t{0} << (position & 63));
        if (bits != 0) {
            position = index * 64 + std::countr_zero(bits);
            break;
        }
        if (++k == LevelCount()) {
            return None;
        }
        position = index + 1;
    }
    // ...then down, always to the lowest member below.
    while (k > 0) {
        --k;
        position = position * 64 + std::countr_zero(Level(k)[static_cast<std::size_t>(position)]);
    }
    return position;
}

std::int64_t TSearchBits::PreviousFrom(std::int64_t position) const {
    if (position < 0 || size_ == 0) {
        return None;
    }
    if (position >= size_) {
        position = size_ - 1;
    }
    std::size_t k = 0;
    for (;;) {
        const auto& level = Level(k);
        const std::int64_t index = position >> 6;
        const int shift = static_cast<int>(63 - (position & 63));
        const std::uint64_t bits =
            level[static_cast<std::size_t>(index)] & (~std::uint64_t{0} >> shift);
        if (bits != 0) {
            position = index * 64 + 63 - std::countl_zero(bits);
            break;
        }
        if (index == 0 || ++k == LevelCount()) {
            return None;
        }
        position = index - 1;
    }
    while (k > 0) {
        --k;
        position =
            position * 64 + 63 - std::countl_zero(Level(k)[static_cast<std::size_t>(position)]);
    }
    return position;
}

std::int64_t TSearchBits::MemoryBytes() const {
    std::int64_t bytes = static_cast<std::int64_t>(members_.size() * sizeof(std::uint64_t));
    for (const auto& level : upper_) {
        bytes += static_cast<std::int64_t>(level.size() * sizeof(std::uint64_t));
    }
    return bytes;
}

}  // namespace vg
