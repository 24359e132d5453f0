// `vindelgang --idle`: waits for the session to idle, runs the full-screen saver (this
// same program) until input ends it, and waits again, for as long as the session lasts.
#pragma once

#include "hack/HackOptions.h"

namespace vg {

// Returns only when the idle source goes (the session ended): status 0. Throws
// std::runtime_error when there is no idle source.
int RunIdle(const HackOptions& options);

}  // namespace vg
