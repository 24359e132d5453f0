#include "mazerun/TMazeEngine.h"

#include "engine/Labyrint.h"
#include "engine/Random.h"

namespace vg {

TMazeEngine::TMazeEngine(const TSettings& settings, MazeSeed seed,
                         std::optional<std::int32_t> bitsPerPixel)
    : maze_(std::make_unique<TMaze>(settings)), seed_(seed), bitsPerPixel_(bitsPerPixel) {}

TMazeEngine::~TMazeEngine() = default;

void TMazeEngine::BeginImageSequence() {
    std::uint32_t seed = seed_.Seed;
    switch (seed_.From) {
        case MazeSeed::Source::Clock:
            // The maze then draws from its own generator, starting from the very seed
            // the program's generator got.
            Randomize();
            seed = NextMazeSeed();
            break;
        case MazeSeed::Source::ProgramGenerator:
            seed = NextMazeSeed();
            break;
        case MazeSeed::Source::Given:
            break;
    }
    if (bitsPerPixel_) {
        maze_->BeginImageSequence(seed, *bitsPerPixel_);
    } else {
        maze_->BeginImageSequence(seed);
    }
}

void TMazeEngine::BeginImage(Canvas& canvas, std::int32_t width, std::int32_t height) {
    maze_->BeginImage(canvas, width, height);
}

void TMazeEngine::StepImage(Canvas& canvas) {
    maze_->StepImage(canvas);
}

bool TMazeEngine::IsImageDone() {
    return maze_->IsImageDone();
}

std::vector<std::uint32_t> MazeSeeds(std::optional<std::uint32_t> seed, std::size_t count) {
    if (seed) {
        SetRandomState(*seed);
    } else {
        Randomize();
    }
    std::vector<std::uint32_t> seeds;
    for (std::size_t i = 0; i < count; ++i) {
        seeds.push_back(NextMazeSeed());
    }
    return seeds;
}

}  // namespace vg
