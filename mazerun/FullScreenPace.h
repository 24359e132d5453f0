// The Windows full-screen window's pace: 1000 ticks a second, as on every other host, in
// frames of at most 60 a second whose ticks take at most half of a frame's time, from the
// same tick pacer as the paced driver (which the window does not use as a whole: its
// mazes draw on its own GDI surfaces, on the local clock, shown after every fourth step).
// The window keeps its idle processing: each idle pass either runs the frame that is due or
// waits for it, and the wait ends early when input or any other message arrives, so a key
// or a mouse movement still ends the saver at once.
//
// Without it the window ticked as fast as its message loop ran: several thousand ticks a
// second under Wine, far more on a current PC, so a default maze appeared in a fraction of
// a second with a processor busy, and Hastighed meant something else on every machine.
#pragma once

#include <cstdint>
#include <functional>

#include "mazerun/TickPacer.h"

namespace vg {

// What the next idle pass is to do.
struct IdlePass {
    bool FrameDue = false;               // run the frame of ticks now
    std::uint32_t WaitMilliseconds = 0;  // otherwise: wait this long (or for a message)
};

class FullScreenPace {
  public:
    explicit FullScreenPace(MonotonicClock& clock) : pacer_(clock) {}

    IdlePass Next();
    // The ticks that are due (the first frame runs one), tick() for each while the frame's
    // share of time lasts. Returns the number of ticks run.
    std::int64_t RunFrame(const std::function<void()>& tick);
    // Whether a step may still be taken: always outside a frame; within one while its
    // share of time lasts, so that a speed the machine cannot keep up with slows the maze,
    // not the response to the user.
    bool MayStep();

  private:
    TickPacer pacer_;
    bool inFrame_ = false;
};

}  // namespace vg
