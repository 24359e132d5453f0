// SIGTERM, SIGINT and SIGHUP turned into a readable file descriptor, so that the
// hack's wait for X events ends the moment the daemon asks it to stop.
#pragma once

namespace vg {

// Installs the handlers; returns the descriptor that becomes readable on a signal.
int InstallStopSignals();

}  // namespace vg
