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

#include "platform/x11/X11Display.h"
#include "platform/x11/X11Monitors.h"
#include "platform/x11/X11Presenter.h"
#include "platform/x11/X11Windows.h"
#include "mazerun/FramePacing.h"
#include "hack/FrameRate.h"
#include "mazerun/MazeScene.h"
#include "mazerun/MouseMove.h"
#include "hack/x11/StopSignals.h"

namespace vg {

namespace {

std::int64_t MonotonicMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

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
          seeds_(MazeSeeds(options.Seed, 16)),
          fpsGc_(XCreateGC(display, window.Id, 0, nullptr)) {
        const int screen = DefaultScreen(display_);
        XSetForeground(display_, fpsGc_, WhitePixel(display_, screen));
        XSetBackground(display_, fpsGc_, BlackPixel(display_, screen));
        Rebuild(window.Width, window.Height);
    }
    ~Hack() { XFreeGC(display_, fpsGc_); }

    int Run(int stopFd) {
        FramePacer pacer(MonotonicMicroseconds());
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
            const std::int64_t now = MonotonicMicroseconds();
            const TDateTime wallNow = Now();
            for (std::int64_t ticks = pacer.TakeTicks(now); ticks > 0; --ticks) {
                scene_->Tick(wallNow);
            }
            if (pacer.TakeFrame(now)) {
                Present(now);
            }
            XFlush(display_);
            pollfd waits[2] = {{ConnectionNumber(display_), POLLIN, 0}, {stopFd, POLLIN, 0}};
            const auto sleep =
                pacer.SleepMilliseconds(MonotonicMicroseconds(), scene_->Animating(wallNow));
            if (poll(waits, 2, static_cast<int>(sleep)) > 0 && (waits[1].revents & POLLIN)) {
                return 0;
            }
        }
    }

  private:
    bool OwnWindow() const {
        return target_ == HackTarget::OwnWindow || target_ == HackTarget::FullScreen;
    }

    // Full screen: the monitor layout of the Skaerme setting; otherwise one maze over all.
    ScreenLayout Layout(int width, int height) const {
        const TRect whole{0, 0, width, height};
        if (target_ != HackTarget::FullScreen) {
            return ScreenLayout{whole, {whole}, {MazeView{0, whole}}, {}};
        }
        std::vector<MonitorInfo> monitors;
        for (const X11Monitor& monitor :
             QueryMonitors(display_, RootWindow(display_, DefaultScreen(display_)))) {
            monitors.push_back(MonitorInfo{monitor.Rect, monitor.Primary});
        }
        return LayOutFullScreenWindow(monitors, settings_.Skaerme, whole);
    }

    // A new picture of the window's size: every maze starts again with its seed, so the
    // window shows what a hack started at this size would show.
    void Rebuild(int width, int height) {
        window_.Width = width;
        window_.Height = height;
        scene_.reset();
        presenter_.reset();
        presenter_ = std::make_unique<X11Presenter>(display_, window_.Id, window_.VisualType,
                                                    window_.Depth, width, height);
        const ScreenLayout layout = Layout(width, height);
        scene_ = std::make_unique<MazeScene>(settings_, layout.MazeAreas, seeds_, window_.Depth,
                                             options_.Steps, layout.Views);
        presenter_->Fill(settings_.Baggrundsfarve);
        for (auto& maze : scene_->Mazes()) {
            maze->Tracked.TakeChanged();
            DrawParts(*maze, TRect{0, 0, maze->Surface.Width(), maze->Surface.Height()});
        }
        presenter_->Show(TRect{0, 0, width, height});
        presenter_->Sync();
    }

    // Converts the parts of the window that show `box` of the maze's surface; returns them.
    std::vector<TRect> DrawParts(SceneMaze& maze, const TRect& box) {
        std::vector<TRect> parts = maze.VisibleParts(box);
        for (const TRect& part : parts) {
            presenter_->Draw(maze.Surface,
                             TRect{part.Left - maze.Area.Left, part.Top - maze.Area.Top,
                                   part.Right - maze.Area.Left, part.Bottom - maze.Area.Top},
                             part.Left, part.Top);
        }
        return parts;
    }

    void Present(std::int64_t now) {
        bool shown = false;
        for (auto& maze : scene_->Mazes()) {
            const TRect box = maze->Tracked.TakeChanged();
            if (box.Right <= box.Left) {
                continue;
            }
            for (const TRect& part : DrawParts(*maze, box)) {
                presenter_->Show(part);
                shown = true;
            }
        }
        if (options_.Fps) {
            fps_.Frame(now, ProcessorSeconds());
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
    std::vector<std::uint32_t> seeds_;
    GC fpsGc_;
    std::unique_ptr<X11Presenter> presenter_;
    std::unique_ptr<MazeScene> scene_;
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
            std::vector<TRect> monitors;
            for (const X11Monitor& monitor : QueryMonitors(display, RootWindow(display, screen))) {
                monitors.push_back(monitor.Rect);
            }
            if (const auto edges = FindEdgeMonitors(monitors); edges && monitors.size() > 1) {
                RequestFullScreenMonitors(display, window.Id, static_cast<long>(edges->Top),
                                          static_cast<long>(edges->Bottom),
                                          static_cast<long>(edges->Left),
                                          static_cast<long>(edges->Right));
            }
            return window;
        }
        case HackTarget::OwnWindow:
            break;
    }
    return CreateOwnWindow(display, screen, TRect{0, 0, 1024, 768}, "Vindelgang", false);
}

}  // namespace

int RunHack(const HackOptions& options, const TSettings& settings) {
    const int stopFd = InstallStopSignals();
    X11Display display(options.Display);
    RecordX11Errors();
    const HackTargetChoice choice = ChooseHackTarget(options, std::getenv("XSCREENSAVER_WINDOW"));
    const X11WindowInfo window = TargetWindow(display.Get(), choice);
    Hack hack(display.Get(), options, settings, window, choice.Target);
    return hack.Run(stopFd);
}

}  // namespace vg
