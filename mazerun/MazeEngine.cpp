#include "mazerun/MazeEngine.h"

#include "engine/Random.h"

namespace vg {

void MazeImageEngine::Randomize() {
    vg::Randomize();
}

void MazeImageEngine::BeginImageSequence() {
    // The program's generator is seeded here, as a run of images always began; the
    // maze then draws from its own generator, starting from that very seed.
    vg::Randomize();
    maze_.BeginImageSequence(NextMazeSeed());
}

void MazeImageEngine::BeginNextImageSequence() {
    maze_.BeginImageSequence(NextMazeSeed());
}

}  // namespace vg
