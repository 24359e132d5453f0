#include "engine/SearchBits.h"

#include <bit>

namespace vg {

namespace {

constexpr std::int64_t WordsFor(std::int64_t bits) {
    return (bits + 63) / 64;
}

std::uint64_t BitOf(std::int64_t position) {
    return std::uint64_t{1} << (position & 63);
}

}  // namespace

void TSearchBits::Reset(std::int64_t size) {
    size_ = size < 0 ? 0 : size;
    // The levels' memory is kept for the next set of a similar size.
    std::size_t k = 0;
    std::int64_t words = WordsFor(size_);
    for (;; ++k) {
        if (k == levels_.size()) {
            levels_.emplace_back();
        }
        levels_[k].assign(static_cast<std::size_t>(words), 0);
        if (words <= 1) {
            break;
        }
        words = WordsFor(words);
    }
    levels_.resize(k + 1);
}

void TSearchBits::Insert(std::int64_t position) {
    for (auto& level : levels_) {
        std::uint64_t& word = level[static_cast<std::size_t>(position >> 6)];
        const bool wasEmpty = word == 0;
        word |= BitOf(position);
        if (!wasEmpty) {
            return;
        }
        position >>= 6;
    }
}

void TSearchBits::Erase(std::int64_t position) {
    for (auto& level : levels_) {
        std::uint64_t& word = level[static_cast<std::size_t>(position >> 6)];
        word &= ~BitOf(position);
        if (word != 0) {
            return;
        }
        position >>= 6;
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
        const auto& level = levels_[k];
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
        if (++k == levels_.size()) {
            return None;
        }
        position = index + 1;
    }
    // ...then down, always to the lowest member below.
    while (k > 0) {
        --k;
        position = position * 64 + std::countr_zero(levels_[k][static_cast<std::size_t>(position)]);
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
        const auto& level = levels_[k];
        const std::int64_t index = position >> 6;
        const int shift = static_cast<int>(63 - (position & 63));
        const std::uint64_t bits =
            level[static_cast<std::size_t>(index)] & (~std::uint64_t{0} >> shift);
        if (bits != 0) {
            position = index * 64 + 63 - std::countl_zero(bits);
            break;
        }
        if (index == 0 || ++k == levels_.size()) {
            return None;
        }
        position = index - 1;
    }
    while (k > 0) {
        --k;
        position =
            position * 64 + 63 - std::countl_zero(levels_[k][static_cast<std::size_t>(position)]);
    }
    return position;
}

std::int64_t TSearchBits::MemoryBytes() const {
    std::int64_t bytes = 0;
    for (const auto& level : levels_) {
        bytes += static_cast<std::int64_t>(level.size() * sizeof(std::uint64_t));
    }
    return bytes;
}

}  // namespace vg
