// The maze engine behind the saver windows' engine interface: one maze, seeded
// from the program's generator when a run of images begins.
#pragma once

#include "config/Settings.h"
#include "engine/Labyrint.h"
#include "mazerun/ImageEngine.h"

namespace vg {

class MazeImageEngine final : public ImageEngine {
  public:
    // `settings` is the record the maze copies at each image; it must outlive this engine.
    explicit MazeImageEngine(const TSettings& settings) : maze_(settings) {}

    void Randomize() override;
    void BeginImageSequence() override;
    void BeginNextImageSequence() override;
    void BeginImage(Canvas& canvas, std::int32_t width, std::int32_t height) override {
        maze_.BeginImage(canvas, width, height);
    }
    void StepImage(Canvas& canvas) override { maze_.StepImage(canvas); }
    bool IsImageDone() override { return maze_.IsImageDone(); }

    const TMaze& Maze() const { return maze_; }

  private:
    TMaze maze_;
};

}  // namespace vg
