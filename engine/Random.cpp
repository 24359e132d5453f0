/*
 * Wraps one file-local generator in free functions, so their callers all draw from and advance the
 * same state, which is 0 until Randomize or SetRandomState replaces it.
 */
#include "engine/Random.h"

#include <chrono>
#include <optional>

namespace vg {

namespace {

TRandom ProgramGenerator;
std::optional<std::uint32_t> FixedSeed;

}  // namespace

std::int32_t Random(std::int32_t n) {
    return ProgramGenerator.Next(n);
}

void Randomize() {
    if (FixedSeed) {
        ProgramGenerator.SetState(*FixedSeed);
        return;
    }
    // Microseconds of the wall clock; both halves mixed so the seed changes with the time of day.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const auto bits = static_cast<std::uint64_t>(micros);
    ProgramGenerator.SetState(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
}

void FixRandomSeed(std::uint32_t seed) {
    // Takes effect at the next Randomize; the current state stays as it is.
    FixedSeed = seed;
}

void UnfixRandomSeed() {
    FixedSeed.reset();
}

std::uint32_t RandomState() {
    return ProgramGenerator.State();
}

void SetRandomState(std::uint32_t state) {
    ProgramGenerator.SetState(state);
}

std::uint32_t NextMazeSeed() {
    const std::uint32_t seed = ProgramGenerator.State();
    // Called only to advance the state, as Next(1) can return nothing but 0; without it the next
    // maze would get the same seed.
    ProgramGenerator.Next(1);
    return seed;
}

}  // namespace vg
