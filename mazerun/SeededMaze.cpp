#include "mazerun/SeededMaze.h"

#include "engine/Labyrint.h"
#include "engine/Random.h"

namespace vg {

SeededMaze::SeededMaze(const TSettings& settings, std::uint32_t seed, std::int32_t bitsPerPixel)
    : maze_(std::make_unique<TMaze>(settings)), seed_(seed), bitsPerPixel_(bitsPerPixel) {}

SeededMaze::~SeededMaze() = default;

void SeededMaze::BeginImageSequence() {
    maze_->BeginImageSequence(seed_, bitsPerPixel_);
}

void SeededMaze::BeginImage(Canvas& canvas, std::int32_t width, std::int32_t height) {
    maze_->BeginImage(canvas, width, height);
}

void SeededMaze::StepImage(Canvas& canvas) {
    maze_->StepImage(canvas);
}

bool SeededMaze::IsImageDone() {
    return maze_->IsImageDone();
}

}  // namespace vg
