// The run loop: draw while the driver asks, rebuild when the outputs change, and wait on
// the connection between frames.
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "hack/wayland/WaylandHost.h"

namespace vg {

// Waits for the surfaces' first sizes, then loops until ended_ is set, settling closed surfaces,
// rebuilding, drawing and sleeping in that order. Event handlers run inside Wait and mostly set
// flags that the next turn acts on. A failed connection leaves the loop as an exception from
// Broken.
int WaylandHost::Run() {
    WaitUntilConfigured();
    while (!ended_) {
        if (closed_) {
            EndIfClosedForGood();
        }
        if (layoutChanged_ && AllConfigured()) {
            layoutChanged_ = false;
            Rebuild();
        }
        std::optional<std::int64_t> sleep;
        if (drawing_) {
            const PacedFrame frame = driver_.Frame();
            if (frame.Ran) {
                Present(frame.Parts);
            }
            sleep = frame.SleepMilliseconds;
        }
        if (layoutChanged_ && AllConfigured()) {
            sleep = 0;
        }
        // Without a sleep time, as when nothing is drawn yet, -1 blocks until an event comes. The
        // cap keeps the cast within int.
        Wait(sleep ? static_cast<int>(std::min<std::int64_t>(*sleep, 1 << 30)) : -1);
    }
    wl_display_flush(display_);
    return 0;
}

// Sends what is queued and handles what comes, waiting at most `milliseconds` (-1:
// until something comes).
void WaylandHost::Wait(int milliseconds) {
    // A read can be prepared only while the queue is empty, so pending events are handled first.
    // Once prepared, it must be either read or cancelled.
    while (wl_display_prepare_read(display_) != 0) {
        Dispatched(wl_display_dispatch_pending(display_));
    }
    // EAGAIN means the socket is full for now; what is left goes out with a later flush.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display_);
        Broken();
    }
    pollfd wait = {wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&wait, 1, milliseconds) > 0 && (wait.revents & POLLIN) != 0) {
        if (wl_display_read_events(display_) < 0) {
            Broken();
        }
    } else {
        wl_display_cancel_read(display_);
        if ((wait.revents & (POLLERR | POLLHUP)) != 0) {
            Broken();
        }
    }
    Dispatched(wl_display_dispatch_pending(display_));
}

void WaylandHost::Dispatched(int result) {
    if (result < 0) {
        Broken();
    }
}

void WaylandHost::Broken() {
    const int error = wl_display_get_error(display_);
    throw std::runtime_error(std::string("the Wayland connection broke: ") +
                             std::strerror(error != 0 ? error : EPIPE));
}

}  // namespace vg
