#include "hack/x11/HackRun.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>

#include "hack/FrameRate.h"
#include "hack/HackMazes.h"
#include "hack/x11/StopSignals.h"
#include "mazerun/MouseMove.h"
#include "mazerun/TMazeEngine.h"
#include "mazerun/TickPacer.h"
#include "platform/x11/X11Display.h"
#include "platform/x11/X11Monitors.h"
#include "platform/x11/X11Presenter.h"
#include "platform/x11/X11Windows.h"

namespace vg {

namespace {

double ProcessorSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

TRect Union(const TRect& a, const TRect& b) {
    if (a.Right <= a.Left || a.Bottom <= a.Top) {
        return b;
    }
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}

std::string HexWindow(unsigned long window) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

// A full-screen window asks the window manager to stretch it over every monitor, not only
// the one it lies on.
void RequestEveryMonitor(Display* display, Window window) {
    std::vector<TRect> monitors;
    for (const X11Monitor& monitor :
         QueryMonitors(display, RootWindow(display, DefaultScreen(display)))) {
        monitors.push_back(monitor.Rect);
    }
    if (const auto edges = FindEdgeMonitors(monitors); edges && monitors.size() > 1) {
        RequestFullScreenMonitors(display, window, static_cast<long>(edges->Top),
                                  static_cast<long>(edges->Bottom), static_cast<long>(edges->Left),
                                  static_cast<long>(edges->Right));
    }
}

// While --fps shows the meter, the longest sleep, so that it is brought up to date.
constexpr std::int64_t FpsSleepMilliseconds = 1000;

class Hack {
  public:
    Hack(Display* display, const HackOptions& options, const TSettings& settings,
         X11WindowInfo window, HackTarget target)
        : display_(display),
          options_(options),
          settings_(settings),
          window_(window),
          target_(target),
          deleteWindow_(DeleteWindowAtom(display)),
          firstSeed_(MazeSeeds(options.Seed, 1).front()),
          fpsGc_(XCreateGC(display, window.Id, 0, nullptr)),
          pacer_(clock_) {
        const int screen = DefaultScreen(display_);
        XSetForeground(display_, fpsGc_, WhitePixel(display_, screen));
        XSetBackground(display_, fpsGc_, BlackPixel(display_, screen));
        if (target_ == HackTarget::FullScreen) {
            randrEvents_ = WatchMonitorChanges(display_, RootWindow(display_, screen));
        }
        Rebuild(window.Width, window.Height);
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
            if (TakeWindowGoneError(window_.Id)) {
                return 0;
            }
            if (monitorsChanged_) {
                monitorsChanged_ = false;
                MonitorsChanged();
            }
            if (pacer_.FrameDue()) {
                pacer_.RunFrame(
                    [this](MazeTime time) {
                        PacedTick tick(time, pacer_);
                        mazes_->Tick(tick);
                    },
                    [this] { Present(); });
            }
            // Events and errors that a round trip (the frame's XSync, any reply) has read
            // into Xlib's queue are no longer on the connection, where poll() would see
            // them: answered now, or a key, a pointer move or the window's loss would wait
            // out the sleep, a whole pause.
            if (XEventsQueued(display_, QueuedAfterFlush) > 0) {
                continue;
            }
            if (TakeWindowGoneError(window_.Id)) {
                return 0;
            }
            // The stop signals end the process from their handler (StopSignals.h).
            pollfd wait = {ConnectionNumber(display_), POLLIN, 0};
            std::optional<std::int64_t> sleep =
                pacer_.SleepMilliseconds(mazes_->Next(pacer_.LastTickTime()));
            if (options_.Fps) {
                sleep = std::min(sleep.value_or(FpsSleepMilliseconds), FpsSleepMilliseconds);
            }
            const int timeout =
                sleep ? static_cast<int>(std::min<std::int64_t>(*sleep, 1 << 30)) : -1;
            poll(&wait, 1, timeout);
        }
    }

  private:
    bool OwnWindow() const {
        return target_ == HackTarget::OwnWindow || target_ == HackTarget::FullScreen;
    }

    // Full screen: the monitor layout of the Skaerme setting; otherwise one maze over all.
    ScreenLayout Layout(int width, int height) const {
        if (target_ != HackTarget::FullScreen) {
            return SingleAreaLayout(width, height);
        }
        std::vector<MonitorInfo> monitors;
        for (const X11Monitor& monitor :
             QueryMonitors(display_, RootWindow(display_, DefaultScreen(display_)))) {
            monitors.push_back(MonitorInfo{monitor.Rect, monitor.Primary});
        }
        return LayOutFullScreenWindow(monitors, settings_.Skaerme, TRect{0, 0, width, height});
    }

    // New mazes for the window's size and monitors: every maze starts again with its seed,
    // so the window shows what a hack started now would show.
    void Rebuild(int width, int height) {
        window_.Width = width;
        window_.Height = height;
        mazes_.reset();
        presenter_.reset();
        presenter_ = std::make_unique<X11Presenter>(display_, window_.Id, window_.VisualType,
                                                    window_.Depth, width, height);
        mazes_ = MakeHackMazes(Layout(width, height), settings_, firstSeed_, window_.Depth,
                               options_.Steps);
        mazes_->BeginSequences();
        presenter_->Fill(settings_.Baggrundsfarve);
        for (std::size_t i = 0; i < mazes_->Size(); ++i) {
            for (const TRect& view : mazes_->Views(i)) {
                Draw(i, view);
            }
        }
        mazes_->ForgetChanges();
        presenter_->Show(TRect{0, 0, width, height});
        presenter_->Sync();
    }

    // The monitors changed (RandR said so): a window over the whole screen follows the
    // screen's size, and new mazes are laid out over the new monitors, as the Windows
    // saver does when the display changes.
    void MonitorsChanged() {
        const int screen = DefaultScreen(display_);
        const int width = DisplayWidth(display_, screen);
        const int height = DisplayHeight(display_, screen);
        if (width != window_.Width || height != window_.Height) {
            XResizeWindow(display_, window_.Id, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
        }
        RequestEveryMonitor(display_, window_.Id);
        Rebuild(window_.Width, window_.Height);
    }

    // Converts the part `part` of the window, which maze `i` shows, into the image.
    void Draw(std::size_t i, const TRect& part) {
        const TRect box = mazes_->SurfacePart(i, part);
        presenter_->Draw(*mazes_->RasterSurface(i), box, part.Left, part.Top);
    }

    void Present() {
        bool shown = false;
        for (std::size_t i = 0; i < mazes_->Size(); ++i) {
            for (const TRect& part : mazes_->TakeChangedParts(i)) {
                Draw(i, part);
                presenter_->Show(part);
                shown = true;
            }
        }
        if (options_.Fps) {
            fps_.Frame(clock_.Microseconds(), ProcessorSeconds());
            if (fps_.TakeChanged() || shown) {
                DrawFrameRate();
            }
        }
        if (shown && presenter_->SharedMemory()) {
            presenter_->Sync();
        }
    }

    void DrawFrameRate() {
        const std::string& text = fps_.Text();
        if (!text.empty()) {
            XDrawImageString(display_, window_.Id, fpsGc_, 6, window_.Height - 8, text.c_str(),
                             static_cast<int>(text.size()));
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
                if (event.xexpose.window == window_.Id) {
                    exposed_ = Union(exposed_, TRect{event.xexpose.x, event.xexpose.y,
                                                     event.xexpose.x + event.xexpose.width,
                                                     event.xexpose.y + event.xexpose.height});
                    if (event.xexpose.count == 0) {
                        presenter_->Show(exposed_);
                        exposed_ = TRect{};
                        if (options_.Fps) {
                            DrawFrameRate();
                        }
                    }
                }
                return true;
            case ConfigureNotify:
                if (event.xconfigure.window == window_.Id &&
                    (event.xconfigure.width != window_.Width ||
                     event.xconfigure.height != window_.Height)) {
                    Rebuild(event.xconfigure.width, event.xconfigure.height);
                }
                return true;
            case DestroyNotify:
                return event.xdestroywindow.window != window_.Id;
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
    X11WindowInfo window_;
    HackTarget target_;
    Atom deleteWindow_;
    std::uint32_t firstSeed_;  // chosen once, so a new layout starts the same mazes again
    GC fpsGc_;
    SteadyClock clock_;
    TickPacer pacer_;
    int randrEvents_ = -1;
    bool monitorsChanged_ = false;
    std::unique_ptr<X11Presenter> presenter_;
    std::unique_ptr<MazeRunSet> mazes_;
    TRect exposed_{};
    FrameRateMeter fps_;
    MouseAnchor anchor_;
    MouseGrace grace_;
};

X11WindowInfo TargetWindow(Display* display, const HackTargetChoice& choice) {
    const int screen = DefaultScreen(display);
    const TRect screenRect{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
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
            return *adopted;
        }
        case HackTarget::FullScreen: {
            const X11WindowInfo window =
                CreateOwnWindow(display, screen, screenRect, "Vindelgang", true);
            FocusWhenMapped(display, window.Id);
            RequestEveryMonitor(display, window.Id);
            return window;
        }
        case HackTarget::OwnWindow:
            break;
    }
    return CreateOwnWindow(display, screen, TRect{0, 0, 1024, 768}, "Vindelgang", false);
}

}  // namespace

int RunHack(const HackOptions& options, const TSettings& settings) {
    X11Display display(options.Display);
    RecordX11Errors();
    const HackTargetChoice choice = ChooseHackTarget(options, std::getenv("XSCREENSAVER_WINDOW"));
    const X11WindowInfo window = TargetWindow(display.Get(), choice);
    Hack hack(display.Get(), options, settings, window, choice.Target);
    return hack.Run();
}

}  // namespace vg
