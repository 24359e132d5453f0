// A set of bit positions 0..size-1 that finds the next member after, or the
// last member before, any position in a few word operations, however large the
// set: a tree of 64-bit words in which each bit of a level tells whether the
// corresponding word of the level below holds any member.
#pragma once

#include <cstdint>
#include <vector>

namespace vg {

class TSearchBits {
  public:
    static constexpr std::int64_t None = -1;

    // An empty set of `size` positions.
    void Reset(std::int64_t size);

    // Insert, Erase and Member take a position in 0..size-1. The common case, a
    // word of the lowest level that was not empty and does not become empty, stays
    // within that word.
    void Insert(std::int64_t position) {
        std::uint64_t& word = members_[static_cast<std::size_t>(position >> 6)];
        const bool wasEmpty = word == 0;
        word |= BitOf(position);
        if (wasEmpty) {
            MarkWordFilled(position >> 6);
        }
    }
    void Erase(std::int64_t position) {
        std::uint64_t& word = members_[static_cast<std::size_t>(position >> 6)];
        word &= ~BitOf(position);
        if (word == 0) {
            MarkWordEmptied(position >> 6);
        }
    }
    bool Member(std::int64_t position) const {
        return (members_[static_cast<std::size_t>(position >> 6)] & BitOf(position)) != 0;
    }
    // Any position: outside 0..size-1 nothing is a member.
    bool Contains(std::int64_t position) const {
        return position >= 0 && position < size_ && Member(position);
    }

    // The smallest member >= position, or None.
    std::int64_t NextFrom(std::int64_t position) const;
    // The largest member <= position, or None.
    std::int64_t PreviousFrom(std::int64_t position) const;

    std::int64_t Size() const { return size_; }
    // Bytes held by the words of every level.
    std::int64_t MemoryBytes() const;

  private:
    static std::uint64_t BitOf(std::int64_t position) {
        return std::uint64_t{1} << (position & 63);
    }
    // The upper levels after word `index` of the lowest one was filled or emptied.
    void MarkWordFilled(std::int64_t index);
    void MarkWordEmptied(std::int64_t index);

    // Level 0 is members_, level k + 1 is upper_[k]; a word of a level has one bit per word of the
    // level below.
    std::vector<std::uint64_t>& Level(std::size_t k) { return k == 0 ? members_ : upper_[k - 1]; }
    const std::vector<std::uint64_t>& Level(std::size_t k) const {
        return k == 0 ? members_ : upper_[k - 1];
    }
    std::size_t LevelCount() const { return upper_.size() + 1; }

    // Together a tree over the members.
    std::vector<std::uint64_t> members_;
    std::vector<std::vector<std::uint64_t>> upper_;
    std::int64_t size_ = 0;
};

}  // namespace vg
