/*
 * Lists the monitors and recognises RandR's change events. The server assigns RandR's event
 * numbers at run time, so IsMonitorChange needs the event base that WatchMonitorChanges returned
 * on the same connection.
 */
#include "platform/x11/X11Monitors.h"

#include <X11/extensions/Xrandr.h>

namespace vg {

std::vector<X11Monitor> QueryMonitors(Display* display, Window root) {
    std::vector<X11Monitor> monitors;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // XRRGetMonitors needs RandR 1.5: 1.4 ends here with an empty list, 1.5 and 2.0 go on.
    if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
        !XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 5)) {
        return monitors;
    }
    int count = 0;
    XRRMonitorInfo* info = XRRGetMonitors(display, root, True, &count);
    for (int i = 0; info != nullptr && i < count; ++i) {
        // RandR gives a position and a size, TRect holds edges: x 1920 with width 1280 becomes
        // Right 3200.
        monitors.push_back(X11Monitor{
            TRect{info[i].x, info[i].y, info[i].x + info[i].width, info[i].y + info[i].height},
            info[i].primary != 0});
    }
    if (info != nullptr) {
        XRRFreeMonitors(info);
    }
    return monitors;
}

int WatchMonitorChanges(Display* display, Window root) {
    int eventBase = 0;
    int errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) {
        return -1;
    }
    XRRSelectInput(display, root,
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    return eventBase;
}

bool IsMonitorChange(int eventBase, XEvent& event) {
    if (eventBase < 0 ||
        (event.type != eventBase + RRScreenChangeNotify && event.type != eventBase + RRNotify)) {
        return false;
    }
    XRRUpdateConfiguration(&event);
    return true;
}

}  // namespace vg
