// The program-wide pseudo-random generator: a 32-bit linear congruential
// generator, so that every maze can be reproduced from its seed.
#pragma once

#include <cstdint>

namespace vg {

// A uniform integer in 0..n-1. The state advances on every call; n < 1 gives 0.
std::int32_t Random(std::int32_t n);

// Seeds the generator from the clock, or with the fixed seed once FixRandomSeed was called.
void Randomize();

// From now on Randomize sets exactly this state instead of reading the clock.
void FixRandomSeed(std::uint32_t seed);

// Back to seeding from the clock (for tests that fixed a seed).
void UnfixRandomSeed();

// The generator's state, and setting it directly.
std::uint32_t RandomState();
void SetRandomState(std::uint32_t state);

}  // namespace vg
