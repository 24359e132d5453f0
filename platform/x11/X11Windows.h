// The windows the hack draws into: another program's (the daemon's or a preview
// pane's), the root, or one of its own, and the few Xlib calls each needs.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/Canvas.h"

namespace vg {

struct X11WindowInfo {
    Window Id = 0;
    Visual* VisualType = nullptr;
    int Depth = 0;
    int Width = 0;
    int Height = 0;
    // An InputOnly window takes events but shows nothing drawn into it.
    bool InputOnlyWindow = false;
};

// The window that desktop environments draw their wallpaper into when they have one
// (__SWM_VROOT on a child of the root), else the root window itself.
Window VirtualRoot(Display* display, int screen);

// Takes a window made by another program: its visual, depth and size, and the
// StructureNotify and Exposure events added to whatever this connection selected.
// Nothing when the window does not exist. An InputOnly window is given with
// InputOnlyWindow set and no events selected.
std::optional<X11WindowInfo> AdoptWindow(Display* display, Window window);

enum class OwnWindowKind {
    Ordinary,          // a window whose close box sends WM_DELETE_WINDOW
    FullScreen,        // asks the window manager for the full-screen state
    OverrideRedirect,  // no window manager touches it: it stays exactly at its bounds
};

// A window of the hack's own at `bounds`, in the screen's default visual, mapped. The
// full-screen kinds hide the pointer and listen to the pointer too.
X11WindowInfo CreateOwnWindow(Display* display, int screen, const TRect& bounds,
                              const std::string& title, OwnWindowKind kind);

// What the running window manager offers (the EWMH conventions): nothing when none runs.
struct WindowManagerFeatures {
    bool Running = false;
    bool FullScreen = false;          // _NET_WM_STATE_FULLSCREEN
    bool FullScreenMonitors = false;  // _NET_WM_FULLSCREEN_MONITORS
};
WindowManagerFeatures QueryWindowManager(Display* display, int screen);

// Where the window really is: its rectangle in root coordinates, whatever frame its
// window manager put around it. Nothing when the window does not exist.
std::optional<TRect> WindowPlace(Display* display, Window window);

// Waits until the window is mapped and lies exactly on `rect`, or `timeout` passes.
bool WaitUntilPlaced(Display* display, Window window, const TRect& rect,
                     std::chrono::milliseconds timeout);

// Takes the keyboard for `window` (which must be viewable), trying again until `timeout`
// passes, as another program may hold it for a moment.
bool GrabKeyboard(Display* display, Window window, std::chrono::milliseconds timeout);

// Waits (a few seconds at most) until the window is mapped, then gives it the
// keyboard focus, so that a key ends the full-screen run without a window manager too.
void FocusWhenMapped(Display* display, Window window);

// Asks the window manager to make the full-screen window cover the monitors whose edges
// are given (their Xinerama indices, which follow RandR's order), instead of the one
// monitor it lies on. Without a window manager nothing happens.
void RequestFullScreenMonitors(Display* display, Window window, long top, long bottom, long left,
                               long right);

// The atom of WM_DELETE_WINDOW.
Atom DeleteWindowAtom(Display* display);

}  // namespace vg
