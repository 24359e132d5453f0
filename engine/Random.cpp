#include "engine/Random.h"

#include <chrono>
#include <optional>

namespace vg {

namespace {

std::uint32_t State = 0;
std::optional<std::uint32_t> FixedSeed;

}  // namespace

std::int32_t Random(std::int32_t n) {
    State = State * 134775813u + 1u;
    if (n < 1) {
        return 0;
    }
    return static_cast<std::int32_t>(
        (static_cast<std::uint64_t>(State) * static_cast<std::uint64_t>(n)) >> 32);
}

void Randomize() {
    if (FixedSeed) {
        State = *FixedSeed;
        return;
    }
    // Microseconds of the wall clock; both halves mixed so the seed changes with the time of day.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const auto bits = static_cast<std::uint64_t>(micros);
    State = static_cast<std::uint32_t>(bits ^ (bits >> 32));
}

void FixRandomSeed(std::uint32_t seed) {
    FixedSeed = seed;
}

void UnfixRandomSeed() {
    FixedSeed.reset();
}

std::uint32_t RandomState() {
    return State;
}

void SetRandomState(std::uint32_t state) {
    State = state;
}

}  // namespace vg
