#include "hack/x11/HackRun.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <vector>

#include "hack/FrameRate.h"
#include "hack/HackMazes.h"
#include "hack/MonitorSurfaces.h"
#include "hack/x11/StopSignals.h"
#include "mazerun/MouseMove.h"
#include "mazerun/PacedDriver.h"
#include "mazerun/TMazeEngine.h"
#include "platform/x11/X11Display.h"
#include "platform/x11/X11Monitors.h"
#include "platform/x11/X11Presenter.h"
#include "platform/Rect.h"
#include "platform/x11/X11Windows.h"

namespace vg {

namespace {

double ProcessorSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

std::string HexWindow(unsigned long window) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

// The windows of a full-screen run: one per monitor, each full screen on its monitor.
// Where the window manager can be told which monitor (_NET_WM_FULLSCREEN_MONITORS) it is;
// elsewhere the window is placed on its monitor before it asks for the full-screen state,
// which window managers give on the monitor a window lies on. A window that does not end
// up on its monitor (no window manager, or one that put it elsewhere) is made again
// outside the window manager's reach, with the keyboard grabbed.
class FullScreenWindows {
  public:
    explicit FullScreenWindows(Display* display) : display_(display) {}

    std::vector<X11WindowInfo> Create() {
        const int screen = DefaultScreen(display_);
        const Window root = RootWindow(display_, screen);
        std::vector<MonitorInfo> monitors;
        for (const X11Monitor& monitor : QueryMonitors(display_, root)) {
            monitors.push_back(MonitorInfo{monitor.Rect, monitor.Primary});
        }
        const TRect screenRect{0, 0, DisplayWidth(display_, screen),
                               DisplayHeight(display_, screen)};
        const std::vector<MonitorSurfacePlan> plans = PlanMonitorSurfaces(monitors, screenRect);
        const WindowManagerFeatures manager = QueryWindowManager(display_, screen);

        std::vector<X11WindowInfo> windows;
        for (const MonitorSurfacePlan& plan : plans) {
            windows.push_back(CreateOwnWindow(display_, screen, plan.Rect, "Vindelgang",
                                              manager.FullScreen ? OwnWindowKind::FullScreen
                                                                 : OwnWindowKind::OverrideRedirect));
            if (manager.FullScreenMonitors && !monitors.empty()) {
                const long index = static_cast<long>(plan.Index);
                RequestFullScreenMonitors(display_, windows.back().Id, index, index, index, index);
            }
        }
        for (std::size_t i = 0; i < windows.size(); ++i) {
            if (manager.FullScreen &&
                !WaitUntilPlaced(display_, windows[i].Id, plans[i].Rect, PlacePatience)) {
                XDestroyWindow(display_, windows[i].Id);
                windows[i] = CreateOwnWindow(display_, screen, plans[i].Rect, "Vindelgang",
                                             OwnWindowKind::OverrideRedirect);
            }
        }
        // The keyboard: focus for managed windows (so a key ends the run), a grab where no
        // window manager gives focus.
        bool grabbed = false;
        for (const X11WindowInfo& window : windows) {
            XWindowAttributes attributes{};
            XGetWindowAttributes(display_, window.Id, &attributes);
            if (attributes.override_redirect) {
                WaitUntilPlaced(display_, window.Id,
                                TRect{attributes.x, attributes.y, attributes.x + attributes.width,
                                      attributes.y + attributes.height},
                                PlacePatience);
                if (!grabbed) {
                    grabbed = GrabKeyboard(display_, window.Id, PlacePatience);
                }
            }
        }
        if (!grabbed) {
            FocusWhenMapped(display_, windows.front().Id);
        }
        return windows;
    }

    void Destroy(const std::vector<X11WindowInfo>& windows) {
        XUngrabKeyboard(display_, CurrentTime);
        for (const X11WindowInfo& window : windows) {
            XDestroyWindow(display_, window.Id);
        }
    }

  private:
    // How long a window manager may take to put a window in its place; a busy machine's
    // window manager can be slow, and only the fallback follows when it is exceeded.
    static constexpr std::chrono::milliseconds PlacePatience{5000};
    Display* display_;
};

// While --fps shows the meter, the longest sleep, so that it is brought up to date.
constexpr std::int64_t FpsSleepMilliseconds = 1000;

// One window the hack draws into and where it is: for its own full-screen windows their
// real place on the screen, for any other window its own area from (0, 0).
struct ShownWindow {
    X11WindowInfo Info;
    TRect Place;
    std::unique_ptr<X11Presenter> Presenter;
    TRect Exposed{};
};

class Hack {
  public:
    Hack(Display* display, const HackOptions& options, const TSettings& settings,
         const std::vector<X11WindowInfo>& windows, HackTarget target)
        : display_(display),
          options_(options),
          settings_(settings),
          target_(target),
          deleteWindow_(DeleteWindowAtom(display)),
          fpsGc_(XCreateGC(display, windows.front().Id, 0, nullptr)),
          // The first seed chosen once, so a new layout starts the same mazes again.
          driver_(clock_, settings,
                  HackMazeOptions(MazeSeeds(options.Seed, 1).front(), windows.front().Depth,
                                  options.Steps)) {
        const int screen = DefaultScreen(display_);
        XSetForeground(display_, fpsGc_, WhitePixel(display_, screen));
        XSetBackground(display_, fpsGc_, BlackPixel(display_, screen));
        if (target_ == HackTarget::FullScreen) {
            randrEvents_ = WatchMonitorChanges(display_, RootWindow(display_, screen));
        }
        Adopt(windows);
        Rebuild();
    }
    ~Hack() { XFreeGC(display_, fpsGc_); }

    int Run() {
        while (true) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (!Handle(event)) {
                    return 0;
                }
            }
            if (AnyWindowGone()) {
                return 0;
            }
            if (monitorsChanged_) {
                monitorsChanged_ = false;
                MonitorsChanged();
            }
            const PacedFrame frame = driver_.Frame();
            if (frame.Ran) {
                Present(frame.Parts);
            }
            // Events and errors that a round trip (the frame's XSync, any reply) has read
            // into Xlib's queue are no longer on the connection, where poll() would see
            // them: answered now, or a key, a pointer move or the window's loss would wait
            // out the sleep, a whole pause.
            if (XEventsQueued(display_, QueuedAfterFlush) > 0) {
                continue;
            }
            if (AnyWindowGone()) {
                return 0;
            }
            // The stop signals end the process from their handler (StopSignals.h).
            pollfd wait = {ConnectionNumber(display_), POLLIN, 0};
            std::optional<std::int64_t> sleep = frame.SleepMilliseconds;
            if (options_.Fps) {
                sleep = std::min(sleep.value_or(FpsSleepMilliseconds), FpsSleepMilliseconds);
            }
            const int timeout =
                sleep ? static_cast<int>(std::min<std::int64_t>(*sleep, 1 << 30)) : -1;
            poll(&wait, 1, timeout);
        }
    }

  private:
    // Whether drawing into one of the windows failed because it is gone.
    bool AnyWindowGone() {
        for (const ShownWindow& window : windows_) {
            if (TakeWindowGoneError(window.Info.Id)) {
                return true;
            }
        }
        return false;
    }

    bool OwnWindow() const {
        return target_ == HackTarget::OwnWindow || target_ == HackTarget::FullScreen;
    }

    void Adopt(const std::vector<X11WindowInfo>& windows) {
        windows_.clear();
        for (const X11WindowInfo& info : windows) {
            ShownWindow shown{info, TRect{0, 0, info.Width, info.Height}, nullptr};
            if (target_ == HackTarget::FullScreen) {
                shown.Place = WindowPlace(display_, info.Id).value_or(shown.Place);
            }
            windows_.push_back(std::move(shown));
        }
    }

    // Full screen: the monitor layout of the Skaerme setting over the screen; otherwise
    // one maze over the whole window.
    ScreenLayout Layout() const {
        if (target_ != HackTarget::FullScreen) {
            const TRect& place = windows_.front().Place;
            return SingleAreaLayout(place.Right - place.Left, place.Bottom - place.Top);
        }
        const int screen = DefaultScreen(display_);
        std::vector<MonitorInfo> monitors;
        for (const X11Monitor& monitor : QueryMonitors(display_, RootWindow(display_, screen))) {
            monitors.push_back(MonitorInfo{monitor.Rect, monitor.Primary});
        }
        return LayOutFullScreenWindow(
            monitors, settings_.Skaerme,
            TRect{0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)});
    }

    // New mazes for the windows' sizes and the monitors: every maze starts again with its
    // seed, so the windows show what a hack started now would show.
    void Rebuild() {
        for (ShownWindow& window : windows_) {
            window.Presenter.reset();
        }
        driver_.Start(Layout());
        for (ShownWindow& window : windows_) {
            Repaint(window);
        }
    }

    // The whole window from the mazes' surfaces, in an image of its present size.
    void Repaint(ShownWindow& window) {
        const int width = window.Place.Right - window.Place.Left;
        const int height = window.Place.Bottom - window.Place.Top;
        if (!window.Presenter || window.Presenter->Width() != width ||
            window.Presenter->Height() != height) {
            window.Presenter.reset();
            window.Presenter = std::make_unique<X11Presenter>(
                display_, window.Info.Id, window.Info.VisualType, window.Info.Depth, width, height);
        }
        window.Presenter->Fill(settings_.Baggrundsfarve);
        for (const ChangedPart& part : driver_.WholeWindow()) {
            if (const auto on = PartOn(part.Window, window.Place)) {
                Draw(window, part.Maze, *on);
            }
        }
        window.Presenter->Show(TRect{0, 0, width, height});
        window.Presenter->Sync();
    }

    // The monitors changed (RandR said so): new windows on the new monitors and new
    // mazes laid out over them, as the Windows saver does when the display changes.
    void MonitorsChanged() {
        std::vector<X11WindowInfo> old;
        for (const ShownWindow& window : windows_) {
            old.push_back(window.Info);
        }
        for (ShownWindow& window : windows_) {
            window.Presenter.reset();
        }
        FullScreenWindows maker(display_);
        maker.Destroy(old);
        Adopt(maker.Create());
        Rebuild();
    }

    // Converts the piece of maze `i` that the window shows into the window's image.
    void Draw(ShownWindow& window, std::size_t i, const PartOnSurface& on) {
        const TRect box = driver_.Mazes().SurfacePart(i, on.Layout);
        window.Presenter->Draw(driver_.Surface(i), box, on.Surface.Left, on.Surface.Top);
    }

    // Only what changed is converted and sent: a frame's parts, not the box around them.
    void Present(const std::vector<ChangedPart>& parts) {
        bool shown = false;
        for (const ChangedPart& part : parts) {
            for (ShownWindow& window : windows_) {
                if (const auto on = PartOn(part.Window, window.Place)) {
                    Draw(window, part.Maze, *on);
                    window.Presenter->Show(on->Surface);
                    shown = true;
                }
            }
        }
        if (options_.Fps) {
            fps_.Frame(clock_.Microseconds(), ProcessorSeconds());
            if (fps_.TakeChanged() || shown) {
                DrawFrameRate();
            }
        }
        if (shown) {
            for (ShownWindow& window : windows_) {
                if (window.Presenter->SharedMemory()) {
                    window.Presenter->Sync();
                }
            }
        }
    }

    void DrawFrameRate() {
        const std::string& text = fps_.Text();
        const ShownWindow& window = windows_.front();
        if (!text.empty()) {
            XDrawImageString(display_, window.Info.Id, fpsGc_, 6,
                             window.Place.Bottom - window.Place.Top - 8, text.c_str(),
                             static_cast<int>(text.size()));
        }
    }

    ShownWindow* Find(Window id) {
        for (ShownWindow& window : windows_) {
            if (window.Info.Id == id) {
                return &window;
            }
        }
        return nullptr;
    }

    // A window moved or resized: a window over a monitor shows what lies where it now is;
    // any other window gets new mazes of its new size.
    void Configured(ShownWindow& window, const XConfigureEvent& event) {
        if (target_ == HackTarget::FullScreen) {
            const auto place = WindowPlace(display_, window.Info.Id);
            if (place && *place != window.Place) {
                window.Place = *place;
                Repaint(window);
            }
            return;
        }
        if (event.width != window.Place.Right || event.height != window.Place.Bottom) {
            window.Place = TRect{0, 0, event.width, event.height};
            Rebuild();
        }
    }

    // False when the run is over.
    bool Handle(XEvent& event) {
        if (IsMonitorChange(randrEvents_, event)) {
            monitorsChanged_ = true;
            return true;
        }
        switch (event.type) {
            case Expose:
                if (ShownWindow* window = Find(event.xexpose.window)) {
                    window->Exposed = Union(
                        window->Exposed,
                        TRect{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                              event.xexpose.y + event.xexpose.height});
                    if (event.xexpose.count == 0) {
                        window->Presenter->Show(window->Exposed);
                        window->Exposed = TRect{};
                        if (options_.Fps && window == &windows_.front()) {
                            DrawFrameRate();
                        }
                    }
                }
                return true;
            case ConfigureNotify:
                if (ShownWindow* window = Find(event.xconfigure.window)) {
                    Configured(*window, event.xconfigure);
                }
                return true;
            case DestroyNotify:
                // Windows the hack replaced itself are no longer in the list.
                return Find(event.xdestroywindow.window) == nullptr;
            case ClientMessage:
                return !(OwnWindow() &&
                         static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_);
            case KeyPress: {
                if (target_ == HackTarget::FullScreen) {
                    return false;
                }
                const KeySym key = XLookupKeysym(&event.xkey, 0);
                return !(target_ == HackTarget::OwnWindow &&
                         (key == XK_q || key == XK_Q || key == XK_Escape));
            }
            case ButtonPress:
                return target_ != HackTarget::FullScreen;
            case MotionNotify:
                return !(target_ == HackTarget::FullScreen &&
                         MouseMoveCloses(anchor_, grace_, event.xmotion.x_root,
                                         event.xmotion.y_root, Now()));
            default:
                return true;
        }
    }

    Display* display_;
    const HackOptions& options_;
    const TSettings& settings_;
    HackTarget target_;
    Atom deleteWindow_;
    GC fpsGc_;
    SteadyClock clock_;
    PacedDriver driver_;
    int randrEvents_ = -1;
    bool monitorsChanged_ = false;
    std::vector<ShownWindow> windows_;
    FrameRateMeter fps_;
    MouseAnchor anchor_;
    MouseGrace grace_;
};

std::vector<X11WindowInfo> TargetWindows(Display* display, const HackTargetChoice& choice) {
    const int screen = DefaultScreen(display);
    switch (choice.Target) {
        case HackTarget::ForeignWindow:
        case HackTarget::RootWindow: {
            const Window id = choice.Target == HackTarget::RootWindow ? VirtualRoot(display, screen)
                                                                      : choice.Window;
            const auto adopted = AdoptWindow(display, id);
            if (!adopted) {
                throw std::runtime_error("window " + HexWindow(id) + " does not exist");
            }
            // Nothing drawn into it would ever show, and the hack would draw for ever.
            if (adopted->InputOnlyWindow) {
                throw std::runtime_error("window " + HexWindow(id) +
                                         " is an InputOnly window, which shows no drawing");
            }
            return {*adopted};
        }
        case HackTarget::FullScreen:
            return FullScreenWindows(display).Create();
        case HackTarget::OwnWindow:
            break;
    }
    return {CreateOwnWindow(display, screen, TRect{0, 0, 1024, 768}, "Vindelgang",
                            OwnWindowKind::Ordinary)};
}

}  // namespace

int RunHack(const HackOptions& options, const TSettings& settings) {
    X11Display display(options.Display);
    RecordX11Errors();
    const HackTargetChoice choice = ChooseHackTarget(options, std::getenv("XSCREENSAVER_WINDOW"));
    const std::vector<X11WindowInfo> windows = TargetWindows(display.Get(), choice);
    Hack hack(display.Get(), options, settings, windows, choice.Target);
    return hack.Run();
}

}  // namespace vg
