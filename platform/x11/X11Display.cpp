/*
 * Opens and closes the X connection and keeps protocol errors in process-wide flags. RecordError
 * sets the flags as Xlib reads errors from the server, and the Take functions hand them out and
 * clear them, so a caller needs a round trip such as XSync before asking.
 */
#include "platform/x11/X11Display.h"

#include <stdexcept>

namespace vg {

namespace {

// Xlib calls the handler without a user pointer, so the record is process-wide.
bool g_anyError = false;
unsigned long g_goneWindow = 0;
bool g_windowGone = false;

int RecordError(Display*, XErrorEvent* error) {
    g_anyError = true;
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        g_windowGone = true;
        g_goneWindow = error->resourceid;
    }
    return 0;
}

}  // namespace

X11Display::X11Display(const std::string& name)
    : display_(XOpenDisplay(name.empty() ? nullptr : name.c_str())) {
    if (display_ == nullptr) {
        // With an empty name Xlib tried $DISPLAY, and XDisplayName(nullptr) returns that name for
        // the message.
        const char* shown = name.empty() ? XDisplayName(nullptr) : name.c_str();
        throw std::runtime_error(std::string("cannot open display '") + (shown ? shown : "") + "'");
    }
}

X11Display::~X11Display() {
    XCloseDisplay(display_);
}

void RecordX11Errors() {
    XSetErrorHandler(RecordError);
}

bool TakeWindowGoneError(unsigned long window) {
    const bool gone = g_windowGone && g_goneWindow == window;
    if (gone) {
        g_windowGone = false;
    }
    return gone;
}

bool TakeAnyX11Error() {
    const bool any = g_anyError;
    g_anyError = false;
    return any;
}

}  // namespace vg
