// The connection to the X server, and how X protocol errors are met: recorded for
// the program to look at instead of ending it, as Xlib's default handler would
// (drawing into a window that another program has just destroyed is normal for a
// screen-saver hack).
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace vg {

class X11Display {
  public:
    // Opens `name` (empty: $DISPLAY); throws std::runtime_error naming the display.
    explicit X11Display(const std::string& name);
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    Display* Get() const { return display_; }
    int ConnectionFd() const { return ConnectionNumber(display_); }

  private:
    Display* display_;
};

// Installs the recording handler (once per process).
void RecordX11Errors();
// Whether an error about `window` (BadWindow or BadDrawable) came since the last call.
bool TakeWindowGoneError(unsigned long window);
// Whether any error came since the last call (for requests that may fail, like XShmAttach).
bool TakeAnyX11Error();

}  // namespace vg
