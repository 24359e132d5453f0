#include "platform/x11/X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>
#include <vector>

namespace vg {

Window VirtualRoot(Display* display, int screen) {
    const Window root = RootWindow(display, screen);
    const Atom vroot = XInternAtom(display, "__SWM_VROOT", False);
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = root;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) != 0) {
        // The search stops at the first child that carries a valid property.
        for (unsigned i = 0; i < count && found == root; ++i) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            // A child without the property also returns Success, with type None and no items, so
            // the result counts only once type, format and item count are checked.
            if (XGetWindowProperty(display, children[i], vroot, 0, 1, False, XA_WINDOW, &type,
                                   &format, &items, &after, &data) == Success &&
                type == XA_WINDOW && format == 32 && items == 1 && data != nullptr) {
                // Xlib delivers format 32 items as C longs, even where a long has 64 bits, so the
                // data can be read as a Window.
                found = *reinterpret_cast<Window*>(data);
            }
            if (data != nullptr) {
                XFree(data);
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
    return found;
}

std::optional<X11WindowInfo> AdoptWindow(Display* display, Window window) {
    XWindowAttributes attributes{};
    // A window that no longer exists also raises a BadWindow error here. RecordX11Errors has to be
    // in force by then, or Xlib's default handler ends the program before nullopt is returned.
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return std::nullopt;
    }
    if (attributes.c_class == InputOnly) {
        X11WindowInfo info{window, attributes.visual, attributes.depth, attributes.width,
                           attributes.height};
        info.InputOnlyWindow = true;
        return info;
    }
    // Added to this connection's own mask, never replacing it.
    XSelectInput(display, window, attributes.your_event_mask | StructureNotifyMask | ExposureMask);
    return X11WindowInfo{window, attributes.visual, attributes.depth, attributes.width,
                         attributes.height};
}

Atom DeleteWindowAtom(Display* display) {
    return XInternAtom(display, "WM_DELETE_WINDOW", False);
}

namespace {

// The blank bitmap is both the shape and the mask; a mask without set bits draws no pixel, so the
// colours don't matter. The pixmap can be freed at once because the server keeps what the cursor
// needs.
Cursor InvisibleCursor(Display* display, Window window) {
    static const char noBits[1] = {0};
    const Pixmap blank = XCreateBitmapFromData(display, window, noBits, 1, 1);
    XColor black{};
    const Cursor cursor = XCreatePixmapCursor(display, blank, blank, &black, &black, 0, 0);
    XFreePixmap(display, blank);
    return cursor;
}

}  // namespace

X11WindowInfo CreateOwnWindow(Display* display, int screen, const TRect& bounds,
                              const std::string& title, OwnWindowKind kind) {
    const bool fullScreen = kind != OwnWindowKind::Ordinary;
    const int width = bounds.Right - bounds.Left;
    const int height = bounds.Bottom - bounds.Top;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.event_mask = StructureNotifyMask | ExposureMask | KeyPressMask;
    unsigned long valueMask = CWBackPixel | CWEventMask;
    if (fullScreen) {
        attributes.event_mask |= ButtonPressMask | PointerMotionMask;
    }
    if (kind == OwnWindowKind::OverrideRedirect) {
        attributes.override_redirect = True;
        valueMask |= CWOverrideRedirect;
    }
    const Window window = XCreateWindow(
        display, RootWindow(display, screen), bounds.Left, bounds.Top, static_cast<unsigned>(width),
        static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent, valueMask,
        &attributes);

    XStoreName(display, window, title.c_str());
    XClassHint classHint{};
    std::string name = "vindelgang";
    std::string className = "Vindelgang";
    classHint.res_name = name.data();
    classHint.res_class = className.data();
    XSetClassHint(display, window, &classHint);
    Atom deleteWindow = DeleteWindowAtom(display);
    XSetWMProtocols(display, window, &deleteWindow, 1);

    if (kind == OwnWindowKind::FullScreen) {
        // Asked for before mapping, as the window-manager conventions want it.
        const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
        const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
        XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&full), 1);
    }
    if (fullScreen) {
        const Cursor cursor = InvisibleCursor(display, window);
        XDefineCursor(display, window, cursor);
        XFreeCursor(display, cursor);
        XSizeHints hints{};
        hints.flags = PPosition | PSize;
        hints.x = bounds.Left;
        hints.y = bounds.Top;
        hints.width = width;
        hints.height = height;
        XSetWMNormalHints(display, window, &hints);
    }
    XMapRaised(display, window);
    XWindowAttributes created{};
    XGetWindowAttributes(display, window, &created);
    return X11WindowInfo{window, created.visual, created.depth, width, height};
}

// The edges are monitor indices, not pixels: for monitors 0 and 1 side by side, top and bottom are
// 0, left is 0 and right is 1. The message goes to the root window with the substructure masks,
// which is where a window manager listens.
void RequestFullScreenMonitors(Display* display, Window window, long top, long bottom, long left,
                               long right) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_FULLSCREEN_MONITORS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = top;
    event.xclient.data.l[1] = bottom;
    event.xclient.data.l[2] = left;
    event.xclient.data.l[3] = right;
    event.xclient.data.l[4] = 1;  // a normal application asks
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// Polls every 10 ms, because XSetInputFocus fails with BadMatch on a window that is not yet
// viewable. After 3 seconds, or once the window is gone, it returns without setting the focus.
void FocusWhenMapped(Display* display, Window window) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) == 0) {
            return;
        }
        if (attributes.map_state == IsViewable) {
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            XRaiseWindow(display, window);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace vg

namespace vg {

namespace {

// The 32-bit items of a property, empty when it is missing or of another type.
std::vector<unsigned long> PropertyItems(Display* display, Window window, Atom property,
                                         Atom type) {
    std::vector<unsigned long> items;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
        actualType == type && format == 32 && data != nullptr) {
        // Xlib hands 32-bit items over as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}

}  // namespace

WindowManagerFeatures QueryWindowManager(Display* display, int screen) {
    WindowManagerFeatures features;
    const Window root = RootWindow(display, screen);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const auto checkWindow = PropertyItems(display, root, check, XA_WINDOW);
    // A window manager that has gone leaves its root property behind: its check window
    // names itself only while it lives.
    if (checkWindow.size() != 1 ||
        PropertyItems(display, static_cast<Window>(checkWindow[0]), check, XA_WINDOW) !=
            checkWindow) {
        return features;
    }
    features.Running = true;
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    const Atom monitors = XInternAtom(display, "_NET_WM_FULLSCREEN_MONITORS", False);
    for (const unsigned long atom :
         PropertyItems(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM)) {
        features.FullScreen = features.FullScreen || atom == fullScreen;
        features.FullScreenMonitors = features.FullScreenMonitors || atom == monitors;
    }
    return features;
}

std::optional<TRect> WindowPlace(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return std::nullopt;
    }
    int x = 0;
    int y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child)) {
        return std::nullopt;
    }
    return TRect{x, y, x + attributes.width, y + attributes.height};
}

bool WaitUntilPlaced(Display* display, Window window, const TRect& rect,
                     std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) == 0) {
            return false;
        }
        if (attributes.map_state == IsViewable && WindowPlace(display, window) == rect) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool GrabKeyboard(Display* display, Window window, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (XGrabKeyboard(display, window, True, GrabModeAsync, GrabModeAsync, CurrentTime) ==
            GrabSuccess) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace vg
