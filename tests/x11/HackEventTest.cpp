// The hack answers an event at once whenever it comes: also when a round trip of its
// own (the XSync after a frame) has already read the event into Xlib's queue, while
// another client holds a server grab, and while it sleeps through a long pause.
// GoogleTest first: Xlib defines None as a macro, which clashes with a name of GoogleTest.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/x11/X11TestSupport.h"

namespace vg::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

// Against hangs only. A hack that misses the event sleeps for the hour's pause.
constexpr auto Patience = seconds(30);

// Big cells and the top speed: the first frame finishes the maze, and an hour's pause
// follows it, so that a missed event waits far longer than any busy machine could.
constexpr const char* PausingSettings =
    "[Vindelgang]\r\nPauseMin=60\r\nPauseSek=0\r\nFeltSizeVandret=100\r\nFeltSizeLodret=100\r\n"
    "Hastighed=6\r\nLoesLabyrint=0\r\n";

enum class Target { ForeignWindow, OwnWindow, FullScreen };
enum class Happening { WindowDestroyed, QKey, AKey, MouseButton, PointerMoves };
enum class Moment {
    StartSync,  // the hack stopped just before the round trip that ends its start
    Syncs,      // an event comes in every round trip of the hack's; the happening in the pause
    SyncsGrab,  // the same, each round trip held up by another client's server grab
    Paused,     // the hack asleep in the pause
};

const char* NameOf(Happening happening) {
    switch (happening) {
        case Happening::WindowDestroyed: return "window destroyed";
        case Happening::QKey: return "key q";
        case Happening::AKey: return "key a";
        case Happening::MouseButton: return "button";
        case Happening::PointerMoves: return "pointer moves";
    }
    return "";
}

const char* NameOf(Moment moment) {
    switch (moment) {
        case Moment::StartSync: return "at the start's sync";
        case Moment::Syncs: return "after events at every sync";
        case Moment::SyncsGrab: return "after events at every sync under another client's grab";
        case Moment::Paused: return "while paused";
    }
    return "";
}

// Whether the process sleeps in poll() for at least a minute (the pause), from the
// system call it is blocked in and its arguments.
bool SleepsInPause(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    std::string number;
    std::string fds;
    std::string count;
    std::string timeout;
    if (!(file >> number >> fds >> count >> timeout) || number != "7") {  // poll
        return false;
    }
    // The argument is the int's register: its low 32 bits, -1 (for ever) included.
    const auto asleepFor = static_cast<std::int32_t>(std::stoull(timeout, nullptr, 16));
    return asleepFor >= 60'000;
}

// The top-level window named "Vindelgang" that the hack made, or 0.
Window HacksWindow(Display* display) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && found == 0; ++i) {
            char* name = nullptr;
            if (XFetchName(display, children[i], &name) && name != nullptr) {
                if (std::string(name) == "Vindelgang") {
                    found = children[i];
                }
                XFree(name);
            }
        }
        XFree(children);
    }
    return found;
}

Window WaitForHacksWindow(Display* display) {
    const auto deadline = Clock::now() + Patience;
    while (Clock::now() < deadline) {
        if (const Window found = HacksWindow(display); found != 0) {
            return found;
        }
        std::this_thread::sleep_for(milliseconds(5));
    }
    return 0;
}

// An event that asks for nothing but a repaint, made to come in during a round trip.
void SendExpose(Display* display, Window window) {
    XEvent event{};
    event.type = Expose;
    event.xexpose.window = window;
    event.xexpose.width = 10;
    event.xexpose.height = 10;
    XSendEvent(display, window, False, ExposureMask, &event);
}

// Sends the event as the server would deliver it to the clients that selected it.
void Send(Display* display, Window window, Happening happening) {
    const Window root = DefaultRootWindow(display);
    XEvent event{};
    long mask = 0;
    switch (happening) {
        case Happening::WindowDestroyed:
            XDestroyWindow(display, window);
            return;
        case Happening::QKey:
        case Happening::AKey:
            event.type = KeyPress;
            event.xkey.window = window;
            event.xkey.root = root;
            event.xkey.same_screen = True;
            event.xkey.keycode =
                XKeysymToKeycode(display, happening == Happening::QKey ? XK_q : XK_a);
            mask = KeyPressMask;
            break;
        case Happening::MouseButton:
            event.type = ButtonPress;
            event.xbutton.window = window;
            event.xbutton.root = root;
            event.xbutton.same_screen = True;
            event.xbutton.button = Button1;
            mask = ButtonPressMask;
            break;
        case Happening::PointerMoves:
            // Far apart, and more than the moves that a first stir of the mouse may spend.
            for (int move = 0; move < 12; ++move) {
                XEvent motion{};
                motion.type = MotionNotify;
                motion.xmotion.window = window;
                motion.xmotion.root = root;
                motion.xmotion.same_screen = True;
                motion.xmotion.x_root = motion.xmotion.x = move % 2 == 0 ? 10 : 300;
                motion.xmotion.y_root = motion.xmotion.y = move % 2 == 0 ? 10 : 200;
                XSendEvent(display, window, False, PointerMotionMask, &motion);
            }
            return;
    }
    XSendEvent(display, window, False, mask, &event);
}

class HackEventTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_ = new VirtualX("640x480x24"); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        char folder[] = "/tmp/vg-hack-event-test-XXXXXX";
        scratch_ = mkdtemp(folder);
        settings_ = scratch_ + "/pause.ini";
        std::ofstream(settings_) << PausingSettings;
    }
    void TearDown() override { fs::remove_all(scratch_); }

    Display* X() { return server_->Connection(); }

    // One run: the hack started on `target`, `happening` made at `moment`; the hack must
    // end with status 0.
    void RunOnce(Target target, Happening happening, Moment moment) {
        Window window = 0;
        std::vector<std::string> arguments = {VG_HACK, "--settings", settings_, "--seed", "4"};
        if (target == Target::ForeignWindow) {
            window = MakeWindow(X(), 0, 0, 320, 240);
            arguments.insert(arguments.end(), {"--window-id", Hex(window)});
        } else if (target == Target::FullScreen) {
            arguments.push_back("--fullscreen");
        }
        const std::string report = scratch_ + "/sleeps.txt";
        fs::remove(report);
        std::vector<std::string> environment = {
            "DISPLAY=" + server_->Name(), "XSCREENSAVER_WINDOW",
            std::string("LD_PRELOAD=") + VG_STOP_AFTER_CALL, "VG_TEST_SLEEP_REPORT=" + report};
        if (moment != Moment::Paused) {
            environment.push_back(std::string("VG_TEST_STOP_BEFORE=XSync#") +
                                  (moment == Moment::StartSync ? "1" : "*"));
        }
        Child hack(arguments, environment, scratch_ + "/stderr.txt");
        if (moment == Moment::StartSync) {
            ASSERT_TRUE(hack.WaitStopped(Patience)) << "the hack never came to its sync";
        } else {
            // Each round trip of the hack's up to the pause takes in an event that came
            // while it waited for the reply (before the reply, under the grab).
            const auto deadline = Clock::now() + Patience;
            while (!SleepsInPause(hack.Pid())) {
                ASSERT_TRUE(hack.Running() && Clock::now() < deadline) << "the hack never paused";
                if (hack.WaitStopped(milliseconds(1))) {
                    if (window == 0) {
                        window = WaitForHacksWindow(X());
                        ASSERT_NE(window, 0u) << "the hack's window never showed";
                    }
                    if (moment == Moment::SyncsGrab) {
                        XGrabServer(X());
                        XSync(X(), False);
                        hack.Signal(SIGCONT);
                        SendExpose(X(), window);
                        XSync(X(), False);
                        XUngrabServer(X());
                    } else {
                        SendExpose(X(), window);
                        XSync(X(), False);
                        hack.Signal(SIGCONT);
                    }
                    XSync(X(), False);
                }
            }
            std::ifstream sleeps(report);
            const std::string slept(std::istreambuf_iterator<char>(sleeps), {});
            EXPECT_EQ(slept, "") << "the hack went to sleep with events unanswered";
        }
        if (window == 0) {
            window = WaitForHacksWindow(X());
            ASSERT_NE(window, 0u) << "the hack's window never showed";
        }
        Send(X(), window, happening);
        XSync(X(), False);
        if (moment == Moment::StartSync) {
            hack.Signal(SIGCONT);
        }
        // Its way out has round trips too (closing the display): let it go on at each.
        std::optional<int> status;
        const auto end = Clock::now() + Patience;
        while (!(status = hack.Wait(milliseconds(0))) && Clock::now() < end) {
            if (hack.WaitStopped(milliseconds(1))) {
                hack.Signal(SIGCONT);
            }
        }
        EXPECT_EQ(status, 0) << "the hack did not answer the event";
        if (!status) {
            hack.Signal(SIGKILL);
            hack.Wait(Patience);
        }
        if (target == Target::ForeignWindow && happening != Happening::WindowDestroyed) {
            XDestroyWindow(X(), window);
        }
        XSync(X(), False);
        // The server takes down a window of the hack's own when it sees the hack's
        // connection close; the next run must not find this one.
        const auto deadline = Clock::now() + Patience;
        while (target != Target::ForeignWindow && HacksWindow(X()) != 0 &&
               Clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds(5));
        }
    }

    static VirtualX* server_;
    std::string scratch_;
    std::string settings_;
};

VirtualX* HackEventTest::server_ = nullptr;

TEST_F(HackEventTest, AnEventEndsTheRunAtOnceWheneverItComes) {
    struct Case {
        Target target;
        Happening happening;
    };
    const Case cases[] = {
        {Target::ForeignWindow, Happening::WindowDestroyed},
        {Target::OwnWindow, Happening::WindowDestroyed},
        {Target::OwnWindow, Happening::QKey},
        {Target::FullScreen, Happening::AKey},
        {Target::FullScreen, Happening::MouseButton},
        {Target::FullScreen, Happening::PointerMoves},
    };
    const Moment moments[] = {Moment::StartSync, Moment::Syncs, Moment::SyncsGrab,
                              Moment::Paused};
    // Many times in a row: each must end at once, not most.
    constexpr int Rounds = 4;
    for (int round = 0; round < Rounds; ++round) {
        for (const Case& c : cases) {
            for (Moment moment : moments) {
                const std::string target = c.target == Target::ForeignWindow ? "another window"
                                           : c.target == Target::OwnWindow   ? "own window"
                                                                             : "full screen";
                SCOPED_TRACE(target + ", " + NameOf(c.happening) + ", " + NameOf(moment) +
                             ", round " + std::to_string(round + 1));
                RunOnce(c.target, c.happening, moment);
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vg::test
