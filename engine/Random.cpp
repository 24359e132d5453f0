#include "engine/Random.h"

#include <chrono>

namespace vg {

namespace {

TRandom ProgramGenerator;

}  // namespace

void Randomize() {
    // Microseconds of the wall clock; both halves mixed so the seed changes with the time of day.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const auto bits = static_cast<std::uint64_t>(micros);
    ProgramGenerator.SetState(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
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
