// The pseudo-random generators: a 32-bit linear congruential generator, so that
// every maze can be reproduced from its seed. The program has one generator,
// seeded from the clock; every maze has one of its own, seeded from it.
#pragma once

#include <cstdint>

namespace vg {

// S := S * 134775813 + 1 (mod 2^32), then (S * n) >> 32.
class TRandom {
  public:
    explicit TRandom(std::uint32_t state = 0) : state_(state) {}

    // A uniform integer in 0..n-1. The state advances on every call; n < 1 gives 0.
    std::int32_t Next(std::int32_t n) {
        state_ = state_ * 134775813u + 1u;
        if (n < 1) {
            return 0;
        }
        return static_cast<std::int32_t>(
            (static_cast<std::uint64_t>(state_) * static_cast<std::uint64_t>(n)) >> 32);
    }

    std::uint32_t State() const { return state_; }
    void SetState(std::uint32_t state) { state_ = state; }

  private:
    std::uint32_t state_;
};

// The program-wide generator.

// Seeds the generator from the clock.
void Randomize();

// The generator's state, and setting it directly.
std::uint32_t RandomState();
void SetRandomState(std::uint32_t state);

// A seed for a maze: the generator's current state, after which the generator
// advances once. A maze seeded right after Randomize therefore draws exactly the
// numbers the program's generator would have drawn, and the next maze seeded
// gets a different seed that is still fixed by the program's seed.
std::uint32_t NextMazeSeed();

}  // namespace vg
