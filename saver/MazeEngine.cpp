/*
 * Forwards the ImageEngine calls to the engine's free functions; the adapter has no fields, so an
 * image's progress lives behind those functions and is shared by all who draw through
 * MazeEngine().
 */
#include "engine/Labyrint.h"
#include "engine/Random.h"
#include "saver/ImageEngine.h"

namespace vg {

namespace {

class LabyrintEngine final : public ImageEngine {
  public:
    void Randomize() override { vg::Randomize(); }
    void BeginImageSequence() override { vg::BeginImageSequence(); }
    // Later sequences begin exactly as the first does.
    void BeginNextImageSequence() override { vg::BeginImageSequence(); }
    void BeginImage(Canvas& canvas, std::int32_t width, std::int32_t height) override {
        vg::BeginImage(canvas, width, height);
    }
    void StepImage(Canvas& canvas) override { vg::StepImage(canvas); }
    bool IsImageDone() override { return vg::IsImageDone(); }
};

}  // namespace

ImageEngine& MazeEngine() {
    static LabyrintEngine engine;
    return engine;
}

}  // namespace vg
