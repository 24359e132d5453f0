// The maze engine as a maze run drives it: the four operations of the image cycle,
// behind an interface so that the runs' pacing can be checked with a stand-in engine.
#pragma once

#include <cstdint>

#include "platform/Canvas.h"

namespace vg {

class ImageEngine {
  public:
    virtual ~ImageEngine() = default;
    // A run of images begins: the palette chosen, the maze seeded as the engine was
    // told when it was made, and the image counted as done so that the first tick
    // begins one.
    virtual void BeginImageSequence() = 0;
    virtual void BeginImage(Canvas& canvas, std::int32_t width, std::int32_t height) = 0;
    virtual void StepImage(Canvas& canvas) = 0;
    virtual bool IsImageDone() = 0;
};

}  // namespace vg
