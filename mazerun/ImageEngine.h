// The maze engine as the saver windows drive it: the four operations of the image
// cycle and the clock seeding, behind an interface so that the windows' pacing can
// be checked with a stand-in engine.
#pragma once

#include <cstdint>

#include "platform/Canvas.h"

namespace vg {

class ImageEngine {
  public:
    virtual ~ImageEngine() = default;
    virtual void Randomize() = 0;
    virtual void BeginImageSequence() = 0;
    // As BeginImageSequence, but seeded with the program generator's next maze seed
    // instead of the clock: for the mazes that run beside the first.
    virtual void BeginNextImageSequence() = 0;
    virtual void BeginImage(Canvas& canvas, std::int32_t width, std::int32_t height) = 0;
    virtual void StepImage(Canvas& canvas) = 0;
    virtual bool IsImageDone() = 0;
};

}  // namespace vg
