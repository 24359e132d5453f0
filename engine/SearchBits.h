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

    void Insert(std::int64_t position);
    void Erase(std::int64_t position);
    bool Contains(std::int64_t position) const {
        return position >= 0 && position < size_ &&
               (levels_[0][static_cast<std::size_t>(position >> 6)] >> (position & 63) & 1) != 0;
    }

    // The smallest member >= position, or None.
    std::int64_t NextFrom(std::int64_t position) const;
    // The largest member <= position, or None.
    std::int64_t PreviousFrom(std::int64_t position) const;

    std::int64_t Size() const { return size_; }
    // Bytes held by the words of every level.
    std::int64_t MemoryBytes() const;

  private:
    // levels_[0] holds the members; levels_[k + 1] has one bit per word of levels_[k].
    std::vector<std::vector<std::uint64_t>> levels_;
    std::int64_t size_ = 0;
};

}  // namespace vg
