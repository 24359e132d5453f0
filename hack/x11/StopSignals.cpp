#include "hack/x11/StopSignals.h"

#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace vg {

namespace {

// _exit is safe in a handler and ends the process whatever the main loop is in; a
// flag or a self-pipe would wait until the loop looks, which a server grab can put
// off for as long as the other client likes.
void OnStopSignal(int) {
    _exit(0);
}

}  // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace vg
