// Setup mode's start: the setup dialog as the main form and the message loop.
#pragma once

namespace vg::win32 {

void RunSetupMode();

}  // namespace vg::win32
