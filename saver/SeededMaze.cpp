/*
 * Starts a maze from a given seed: BeginImageSequence loads settings, depth and seed into state
 * shared by the whole program, and the other calls only forward to the engine.
 */
#include "saver/SeededMaze.h"

#include "engine/Labyrint.h"
#include "engine/Random.h"

namespace vg {

namespace {

// Read when the depth is queried, so the sequence begun last decides it.
std::int32_t g_bitsPerPixel = 32;

}  // namespace

SeededMaze::SeededMaze(const TSettings& settings, std::uint32_t seed, std::int32_t bitsPerPixel)
    : settings_(settings), seed_(seed), bitsPerPixel_(bitsPerPixel) {}

void SeededMaze::BeginImageSequence() {
    // The engine draws with the program's one settings record and generator.
    Settings = settings_;
    g_bitsPerPixel = bitsPerPixel_;
    SetDisplayDepthQuery([] { return g_bitsPerPixel; });
    FixRandomSeed(seed_);
    vg::BeginImageSequence();
    UnfixRandomSeed();
}

void SeededMaze::BeginImage(Canvas& canvas, std::int32_t width, std::int32_t height) {
    vg::BeginImage(canvas, width, height);
}

void SeededMaze::StepImage(Canvas& canvas) {
    vg::StepImage(canvas);
}

bool SeededMaze::IsImageDone() {
    return vg::IsImageDone();
}

std::vector<std::uint32_t> MazeSeeds(std::optional<std::uint32_t> seed, std::size_t count) {
    if (seed) {
        SetRandomState(*seed);
    } else {
        Randomize();
    }
    std::vector<std::uint32_t> seeds;
    for (std::size_t i = 0; i < count; ++i) {
        // Taken before the draw: with seed 7 the first entry is 7 itself, and Random(1) only
        // advances the state for the next.
        seeds.push_back(RandomState());
        Random(1);
    }
    return seeds;
}

}  // namespace vg
