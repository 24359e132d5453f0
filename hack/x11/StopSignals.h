// SIGTERM, SIGINT and SIGHUP end the hack at once, whatever it is doing: waiting for
// the next frame, drawing, or blocked in Xlib while another client grabs the server.
// Nothing is left to tidy up by then: the server frees the connection's windows and
// images, and the shared image memory goes with the last process that maps it.
#pragma once

namespace vg {

// Installs the handlers; called first thing, before the connection to the server.
void InstallStopSignals();

}  // namespace vg
