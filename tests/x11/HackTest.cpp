// The hack run for real in a virtual X server: drawing into windows that the test
// makes, as the screen-saver daemons and their preview panes do.
// GoogleTest first: Xlib defines None as a macro, which clashes with a name of GoogleTest.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "tests/x11/X11TestSupport.h"

namespace vg::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr auto Patience = seconds(30);  // against hangs only

class HackTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_ = new VirtualX("1024x768x24"); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        char folder[] = "/tmp/vg-hack-test-XXXXXX";
        scratch_ = mkdtemp(folder);
    }
    void TearDown() override { fs::remove_all(scratch_); }

    Display* X() { return server_->Connection(); }
    // The hack on the test's display; `environment` as Child takes it.
    std::unique_ptr<Child> StartHack(const std::vector<std::string>& arguments,
                                     std::vector<std::string> environment = {}) {
        std::vector<std::string> args = {VG_HACK};
        args.insert(args.end(), arguments.begin(), arguments.end());
        // The test's own settings come first, so that a case can set XSCREENSAVER_WINDOW.
        environment.insert(environment.begin(),
                           {"DISPLAY=" + server_->Name(), "XSCREENSAVER_WINDOW",
                            "XDG_CONFIG_HOME=" + scratch_ + "/config"});
        return std::make_unique<Child>(args, environment, scratch_ + "/stderr.txt");
    }
    std::string Stderr() {
        std::ifstream in(scratch_ + "/stderr.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void ExpectPicture(Window window, const Picture& expected) {
        const Picture shown = WaitForPicture(X(), window, expected, Patience);
        const long differences = Differences(shown, expected);
        EXPECT_EQ(differences, 0) << "pixels differing from the render tool's";
        if (differences != 0) {
            // Kept for a look: the test's scratch folder goes, /tmp stays.
            const std::string name = "/tmp/vg-hack-test-" + std::to_string(getpid());
            WritePpm(shown, name + "-shown.ppm");
            WritePpm(expected, name + "-expected.ppm");
            ADD_FAILURE() << "pictures kept in " << name
                          << "-{shown,expected}.ppm; hack said: " << Stderr();
        }
    }

    static VirtualX* server_;
    std::string scratch_;
};

VirtualX* HackTest::server_ = nullptr;

TEST_F(HackTest, DrawsTheRenderToolsPictureIntoAnotherProgramsWindow) {
    // Every way the daemons hand over a window; the hack must draw exactly the picture of
    // vindelgang-render for the same seed, size and step count.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;  // {W} stands for the window
        bool windowInEnvironment;
    };
    const Case cases[] = {
        {"--window-id in hex", {"--window-id", "{W}"}, false},
        {"-window-id in decimal", {"-window-id", "{D}"}, false},
        {"--root with XSCREENSAVER_WINDOW", {"--root"}, true},
        {"XSCREENSAVER_WINDOW alone", {}, true},
    };
    const Picture expected = Render("--seed 11 --size 320x240 --steps 300", scratch_);
    int place = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Window window = MakeWindow(X(), place % 2 * 400, place / 2 * 300, 320, 240);
        ++place;
        std::vector<std::string> arguments;
        for (const std::string& a : c.arguments) {
            arguments.push_back(a == "{W}" ? Hex(window) : a == "{D}" ? std::to_string(window) : a);
        }
        arguments.insert(arguments.end(), {"--seed", "11", "--steps", "300"});
        std::vector<std::string> environment;
        if (c.windowInEnvironment) {
            environment.push_back("XSCREENSAVER_WINDOW=" + Hex(window));
        }
        auto hack = StartHack(arguments, environment);
        ExpectPicture(window, expected);
        EXPECT_TRUE(hack->Running());
        hack->Signal(SIGTERM);
        EXPECT_EQ(hack->Wait(Patience), 0);
        XDestroyWindow(X(), window);
    }
}

TEST_F(HackTest, WindowIdWinsOverRoot) {
    // The daemon's settings program adds --window-id to a command line that holds --root.
    const Window preview = MakeWindow(X(), 0, 0, 320, 240);
    const Window daemons = MakeWindow(X(), 400, 0, 320, 240);
    const Picture blank = Capture(X(), daemons);
    auto hack = StartHack({"--root", "--seed", "11", "--steps", "300", "--window-id", Hex(preview)},
                          {"XSCREENSAVER_WINDOW=" + Hex(daemons)});
    ExpectPicture(preview, Render("--seed 11 --size 320x240 --steps 300", scratch_));
    EXPECT_EQ(Differences(Capture(X(), daemons), blank), 0);
}

TEST_F(HackTest, AResizeGivesANewMazeOfTheNewSize) {
    const Window window = MakeWindow(X(), 0, 0, 320, 240);
    auto hack = StartHack({"--window-id", Hex(window), "--seed", "5", "--steps", "200"});
    ExpectPicture(window, Render("--seed 5 --size 320x240 --steps 200", scratch_));
    XResizeWindow(X(), window, 450, 250);
    XSync(X(), False);
    ExpectPicture(window, Render("--seed 5 --size 450x250 --steps 200", scratch_));
    // Down to a small preview pane.
    XResizeWindow(X(), window, 120, 90);
    XSync(X(), False);
    ExpectPicture(window, Render("--seed 5 --size 120x90 --steps 200", scratch_));
}

TEST_F(HackTest, RepaintsWhatAnotherWindowUncovers) {
    const Window window = MakeWindow(X(), 0, 0, 320, 240);
    auto hack = StartHack({"--window-id", Hex(window), "--seed", "11", "--steps", "300"});
    const Picture expected = Render("--seed 11 --size 320x240 --steps 300", scratch_);
    ExpectPicture(window, expected);
    // A window over it and gone again: the server clears the uncovered part (no backing
    // store) and sends Expose; the picture comes back from the hack's own surface.
    const Window cover = MakeWindow(X(), 40, 30, 200, 150);
    XDestroyWindow(X(), cover);
    XSync(X(), False);
    ExpectPicture(window, expected);
}

TEST_F(HackTest, EndsWithStatusZeroWhenItsWindowIsDestroyed) {
    const Window window = MakeWindow(X(), 0, 0, 320, 240);
    auto hack = StartHack({"--window-id", Hex(window)});
    ASSERT_TRUE(WaitForDrawing(X(), window, Patience));
    XDestroyWindow(X(), window);
    XSync(X(), False);
    EXPECT_EQ(hack->Wait(Patience), 0);
    EXPECT_EQ(Stderr(), "");
}

TEST_F(HackTest, StopSignalsEndItAtOnce) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const Window window = MakeWindow(X(), 0, 0, 320, 240);
        auto hack = StartHack({"--window-id", Hex(window)});
        ASSERT_TRUE(WaitForDrawing(X(), window, Patience));
        hack->Signal(signal);
        EXPECT_EQ(hack->Wait(Patience), 0);
        XDestroyWindow(X(), window);
    }
}

TEST_F(HackTest, AfterStopAndContinueItGoesOn) {
    const Window window = MakeWindow(X(), 0, 0, 320, 240);
    auto hack = StartHack({"--window-id", Hex(window), "--seed", "3"});
    ASSERT_TRUE(WaitForDrawing(X(), window, Patience));
    hack->Signal(SIGSTOP);
    std::this_thread::sleep_for(milliseconds(300));
    hack->Signal(SIGCONT);
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_TRUE(hack->Running());
    hack->Signal(SIGTERM);
    EXPECT_EQ(hack->Wait(Patience), 0);
}

TEST_F(HackTest, ReadsTheUsersSettingsWithoutXdgConfigHome) {
    // MATE's saver passes no XDG_CONFIG_HOME: the file is found under ~/.config.
    const std::string home = scratch_ + "/home";
    fs::create_directories(home + "/.config/vindelgang");
    const std::string ini = home + "/.config/vindelgang/Vindelgang.ini";
    std::ofstream(ini) << "[Vindelgang]\r\nFeltSizeVandret=7\r\nFeltSizeLodret=9\r\n"
                          "VaegTykkelse=1\r\nBaggrundsfarve=clNavy\r\nHastighed=3\r\n";
    const Window window = MakeWindow(X(), 0, 0, 300, 200);
    std::vector<std::string> args = {VG_HACK, "--root", "--seed", "9", "--steps", "500"};
    Child hack(args,
               {"DISPLAY=" + server_->Name(), "HOME=" + home, "XDG_CONFIG_HOME",
                "XSCREENSAVER_WINDOW=" + Hex(window)},
               scratch_ + "/stderr.txt");
    ExpectPicture(window,
                  Render("--seed 9 --size 300x200 --steps 500 --settings " + ini, scratch_));
}

TEST_F(HackTest, ASettingsFileThatCannotBeReadLeavesTheDefaults) {
    const std::string ini = scratch_ + "/bad.ini";
    std::ofstream(ini) << "[Vindelgang]\r\nFeltSizeVandret=7\r\nLoesFarve=red\r\n";
    const Window window = MakeWindow(X(), 0, 0, 320, 240);
    auto hack = StartHack(
        {"--window-id", Hex(window), "--settings", ini, "--seed", "11", "--steps", "300"});
    ExpectPicture(window, Render("--seed 11 --size 320x240 --steps 300", scratch_));
    EXPECT_EQ(Stderr(), "vindelgang: " + ini +
                            ": 'red' is not a valid integer value; drawing with the default "
                            "settings\n");
}

// An InputOnly window shows nothing drawn into it: the hack says so and ends, rather
// than draw unseen for ever.
TEST_F(HackTest, AnInputOnlyWindowIsRefusedWithItsReason) {
    const Window window = XCreateWindow(X(), DefaultRootWindow(X()), 0, 0, 200, 100, 0, 0,
                                        InputOnly, CopyFromParent, 0, nullptr);
    XMapWindow(X(), window);
    XSync(X(), False);
    auto hack = StartHack({"--window-id", Hex(window)});
    EXPECT_EQ(hack->Wait(Patience), 1);
    EXPECT_EQ(Stderr(), "vindelgang: window " + Hex(window) +
                            " is an InputOnly window, which shows no drawing\n");
    XDestroyWindow(X(), window);
}

TEST_F(HackTest, BadCommandLinesEndWithStatusTwoAndOneLine) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--frobnicate"}, {"--window-id", "zero"}, {"--seed"}}) {
        auto hack = StartHack(arguments);
        EXPECT_EQ(hack->Wait(Patience), 2) << arguments[0];
        const std::string err = Stderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST_F(HackTest, OwnWindowEndsOnQ) {
    auto hack = StartHack({"--seed", "4"});
    // The window of its own: 1024 x 768, named Vindelgang; no window manager here, so the
    // keyboard follows the pointer, which lies inside it.
    ASSERT_TRUE(WaitForDrawing(X(), DefaultRootWindow(X()), Patience));
    EXPECT_EQ(RunToEnd({"/usr/bin/xdotool", "key", "q"}, {"DISPLAY=" + server_->Name()}), 0);
    EXPECT_EQ(hack->Wait(Patience), 0);
}

TEST(HackVisuals, SixteenBitScreenAndEveryWayOfSendingTheImage) {
    struct Case {
        const char* name;
        std::string screen;
        std::vector<std::string> options;
        int redBits, greenBits, blueBits;
        std::vector<std::string> environment;
        std::string host;  // before the display's ":N"
    };
    // Where memory cannot be handed to the server as a descriptor, a System V segment.
    const std::vector<std::string> systemV = {std::string("LD_PRELOAD=") + VG_STOP_AFTER_CALL,
                                              "VG_TEST_NO_MEMFD=1"};
    const Case cases[] = {
        {"depth 16", "800x600x16", {}, 5, 6, 5, {}, ""},
        {"System V segment", "800x600x24", {}, 8, 8, 8, systemV, ""},
        {"depth 16, System V segment", "800x600x16", {}, 5, 6, 5, systemV, ""},
        // Without MIT-SHM the picture goes by XPutImage.
        {"no shared memory", "800x600x24", {"-extension", "MIT-SHM"}, 8, 8, 8, {}, ""},
        {"depth 16, no shared memory", "800x600x16", {"-extension", "MIT-SHM"}, 5, 6, 5, {}, ""},
        // As from another machine: no descriptor to hand over, a segment refused.
        {"over TCP", "800x600x24", {"-listen", "tcp"}, 8, 8, 8, {}, "localhost"},
    };
    char folder[] = "/tmp/vg-hack-test-XXXXXX";
    const std::string scratch = mkdtemp(folder);
    const Picture rendered = Render("--seed 11 --size 320x240 --steps 300", scratch);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualX server(c.screen, c.options);
        const Window window = MakeWindow(server.Connection(), 0, 0, 320, 240);
        std::vector<std::string> environment = c.environment;
        environment.push_back("DISPLAY=" + c.host + server.Name());
        Child hack({VG_HACK, "--window-id", Hex(window), "--seed", "11", "--steps", "300"},
                   environment);
        const Picture expected = Quantised(rendered, c.redBits, c.greenBits, c.blueBits);
        const Picture shown = WaitForPicture(server.Connection(), window, expected, Patience);
        EXPECT_EQ(Differences(shown, expected), 0);
    }
    fs::remove_all(scratch);
}

TEST_F(HackTest, ThirtyTwoBitVisualWindow) {
    XVisualInfo wanted{};
    wanted.depth = 32;
    wanted.c_class = TrueColor;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(X(), VisualDepthMask | VisualClassMask, &wanted, &count);
    if (found == nullptr || count == 0) {
        GTEST_SKIP() << "no depth-32 visual on this server";
    }
    const Window window = MakeWindow(X(), 0, 0, 320, 240, found[0].visual, 32);
    XFree(found);
    auto hack = StartHack({"--window-id", Hex(window), "--seed", "11", "--steps", "300"});
    ExpectPicture(window, Render("--seed 11 --size 320x240 --steps 300", scratch_));
}

}  // namespace
}  // namespace vg::test

namespace vg::test {
namespace {

// Full screen over two RandR monitors of different sizes on one 1600 x 600 screen (the
// primary one takes the place of Xvfb's own monitor, "screen"): each
// monitor shows a maze of its own size (the first with the given seed, the second with the
// one that follows it), the rest of the screen the background; a key, a button or moving the
// mouse ends the run.
TEST(HackFullScreen, OneMazePerMonitorUntilAKeyAButtonOrTheMouse) {
    VirtualX server("1600x600x24");
    const std::vector<std::string> display = {"DISPLAY=" + server.Name()};
    ASSERT_EQ(
        RunToEnd({"/usr/bin/xrandr", "--setmonitor", "*left", "1000/265x600/159+0+0", "screen"},
                 display),
        0);
    ASSERT_EQ(
        RunToEnd({"/usr/bin/xrandr", "--setmonitor", "right", "600/159x400/106+1000+0", "none"},
                 display),
        0);
    char folder[] = "/tmp/vg-hack-test-XXXXXX";
    const std::string scratch = mkdtemp(folder);
    const std::uint32_t second = 21u * 134775813u + 1u;
    const Picture left = Render("--seed 21 --size 1000x600 --steps 400", scratch);
    const Picture right =
        Render("--seed " + std::to_string(second) + " --size 600x400 --steps 400", scratch);
    const Picture below{600, 200, std::vector<std::uint8_t>(600 * 200 * 3, 0)};  // black

    struct Case {
        const char* name;
        std::vector<std::string> input;  // xdotool's arguments
    };
    const Case cases[] = {
        {"a key", {"key", "space"}},
        {"a button", {"click", "1"}},
        // The first move only anchors; the next, 3 pixels or more away on both axes, ends it.
        {"the mouse", {"mousemove", "300", "300", "sleep", "0.1", "mousemove", "310", "305"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Child hack({VG_HACK, "--fullscreen", "--seed", "21", "--steps", "400"}, display);
        const Window root = DefaultRootWindow(server.Connection());
        Picture shown;
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        do {
            std::this_thread::sleep_for(milliseconds(50));
            shown = Capture(server.Connection(), root);
        } while ((Differences(Crop(shown, 0, 0, 1000, 600), left) != 0 ||
                  Differences(Crop(shown, 1000, 0, 600, 400), right) != 0) &&
                 std::chrono::steady_clock::now() < deadline);
        EXPECT_EQ(Differences(Crop(shown, 0, 0, 1000, 600), left), 0);
        EXPECT_EQ(Differences(Crop(shown, 1000, 0, 600, 400), right), 0);
        EXPECT_EQ(Differences(Crop(shown, 1000, 400, 600, 200), below), 0);
        EXPECT_TRUE(hack.Running());

        std::vector<std::string> xdotool = {"/usr/bin/xdotool"};
        xdotool.insert(xdotool.end(), c.input.begin(), c.input.end());
        EXPECT_EQ(RunToEnd(xdotool, display), 0);
        EXPECT_EQ(hack.Wait(Patience), 0);
    }
    fs::remove_all(scratch);
}

// The other monitor modes of the Skaerme setting, on the same two monitors: one maze over
// the monitors' bounding box, shown where a monitor is (1), and the primary only (2).
TEST(HackFullScreen, MonitorModesFromTheSettings) {
    VirtualX server("1600x600x24");
    const std::vector<std::string> display = {"DISPLAY=" + server.Name()};
    ASSERT_EQ(
        RunToEnd({"/usr/bin/xrandr", "--setmonitor", "*left", "1000/265x600/159+0+0", "screen"},
                 display),
        0);
    ASSERT_EQ(
        RunToEnd({"/usr/bin/xrandr", "--setmonitor", "right", "600/159x400/106+1000+0", "none"},
                 display),
        0);
    char folder[] = "/tmp/vg-hack-test-XXXXXX";
    const std::string scratch = mkdtemp(folder);
    const Picture spanned = Render("--seed 21 --size 1600x600 --steps 600", scratch);
    const Picture primary = Render("--seed 21 --size 1000x600 --steps 600", scratch);
    const Picture black{600, 400, std::vector<std::uint8_t>(600 * 400 * 3, 0)};
    struct Case {
        int skaerme;
        Picture left, right;
    };
    const Case cases[] = {
        {1, Crop(spanned, 0, 0, 1000, 600), Crop(spanned, 1000, 0, 600, 400)},
        {2, primary, black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Skaerme " + std::to_string(c.skaerme));
        const std::string ini = scratch + "/modes.ini";
        std::ofstream(ini) << "[Vindelgang]\r\nSkaerme=" << c.skaerme << "\r\n";
        Child hack({VG_HACK, "--fullscreen", "--settings", ini, "--seed", "21", "--steps", "600"},
                   display);
        const Window root = DefaultRootWindow(server.Connection());
        Picture shown;
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        do {
            std::this_thread::sleep_for(milliseconds(50));
            shown = Capture(server.Connection(), root);
        } while ((Differences(Crop(shown, 0, 0, 1000, 600), c.left) != 0 ||
                  Differences(Crop(shown, 1000, 0, 600, 400), c.right) != 0) &&
                 std::chrono::steady_clock::now() < deadline);
        EXPECT_EQ(Differences(Crop(shown, 0, 0, 1000, 600), c.left), 0);
        EXPECT_EQ(Differences(Crop(shown, 1000, 0, 600, 400), c.right), 0);
        EXPECT_EQ(Differences(Crop(shown, 1000, 400, 600, 200), Crop(black, 0, 0, 600, 200)), 0);
        EXPECT_EQ(RunToEnd({"/usr/bin/xdotool", "key", "Escape"}, display), 0);
        EXPECT_EQ(hack.Wait(Patience), 0);
    }
    fs::remove_all(scratch);
}

}  // namespace
}  // namespace vg::test

namespace vg::test {
namespace {

// A monitor change that leaves the screen's size alone: the monitors rearranged, then the
// output set to another mode of the same size, for which RandR tells its clients that the
// screen changed (a monitor plugged in or out does the same). The hack lays its mazes out
// anew over the monitors, each starting again with its seed.
TEST(HackFullScreen, AMonitorChangeGivesNewMazesOnTheNewMonitors) {
    VirtualX server("1600x600x24");
    const std::vector<std::string> display = {"DISPLAY=" + server.Name()};
    const auto xrandr = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "/usr/bin/xrandr");
        return RunToEnd(arguments, display);
    };
    ASSERT_EQ(xrandr({"--setmonitor", "*left", "1000/265x600/159+0+0", "screen"}), 0);
    ASSERT_EQ(xrandr({"--setmonitor", "right", "600/159x400/106+1000+0", "none"}), 0);
    char folder[] = "/tmp/vg-hack-test-XXXXXX";
    const std::string scratch = mkdtemp(folder);
    const std::uint32_t second = 21u * 134775813u + 1u;
    const Picture left = Render("--seed 21 --size 1000x600 --steps 400", scratch);
    const Picture right =
        Render("--seed " + std::to_string(second) + " --size 600x400 --steps 400", scratch);
    const Picture lower =
        Render("--seed " + std::to_string(second) + " --size 600x200 --steps 400", scratch);
    const Picture black{600, 400, std::vector<std::uint8_t>(600 * 400 * 3, 0)};

    Child hack({VG_HACK, "--fullscreen", "--seed", "21", "--steps", "400"}, display);
    const Window root = DefaultRootWindow(server.Connection());
    const auto waitFor = [&](const Picture& top, const Picture& bottom, int bottomHeight) {
        Picture shown;
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        do {
            std::this_thread::sleep_for(milliseconds(50));
            shown = Capture(server.Connection(), root);
        } while (
            (Differences(Crop(shown, 0, 0, 1000, 600), left) != 0 ||
             Differences(Crop(shown, 1000, 0, 600, 600 - bottomHeight), top) != 0 ||
             Differences(Crop(shown, 1000, 600 - bottomHeight, 600, bottomHeight), bottom) != 0) &&
            std::chrono::steady_clock::now() < deadline);
        EXPECT_EQ(Differences(Crop(shown, 0, 0, 1000, 600), left), 0);
        EXPECT_EQ(Differences(Crop(shown, 1000, 0, 600, 600 - bottomHeight), top), 0);
        EXPECT_EQ(Differences(Crop(shown, 1000, 600 - bottomHeight, 600, bottomHeight), bottom), 0);
    };
    waitFor(right, Crop(black, 0, 0, 600, 200), 200);

    // The right monitor goes; one below it comes, 600 x 200 at the screen's bottom right.
    ASSERT_EQ(xrandr({"--delmonitor", "right"}), 0);
    ASSERT_EQ(xrandr({"--setmonitor", "lower", "600/159x200/53+1000+400", "none"}), 0);
    ASSERT_EQ(xrandr({"--newmode", "vg1600", "50", "1600", "1601", "1602", "1603", "600", "601",
                      "602", "603"}),
              0);
    ASSERT_EQ(xrandr({"--addmode", "screen", "vg1600"}), 0);
    ASSERT_EQ(xrandr({"--output", "screen", "--mode", "vg1600"}), 0);
    waitFor(Crop(black, 0, 0, 600, 400), lower, 200);
    EXPECT_TRUE(hack.Running());
    EXPECT_EQ(RunToEnd({"/usr/bin/xdotool", "key", "Escape"}, display), 0);
    EXPECT_EQ(hack.Wait(Patience), 0);
    fs::remove_all(scratch);
}

}  // namespace
}  // namespace vg::test

namespace vg::test {
namespace {

// `vindelgang --idle` on X11: once the screen-saver extension tells that the session has
// been idle long enough, the full-screen saver shows the render tool's maze; a key ends
// the saver but not the runner, and the next idle time starts it again.
TEST(HackIdle, StartsTheSaverWhenIdleAndAgainAfterAKeyEndedIt) {
    VirtualX server("800x600x24");
    const std::vector<std::string> display = {"DISPLAY=" + server.Name(), "WAYLAND_DISPLAY"};
    char folder[] = "/tmp/vg-hack-test-XXXXXX";
    const std::string scratch = mkdtemp(folder);
    const Picture maze = Render("--seed 21 --size 800x600 --steps 400", scratch);
    const Window root = DefaultRootWindow(server.Connection());
    const auto saverShown = [&] {
        return RunToEnd({"/usr/bin/xdotool", "search", "--class", "Vindelgang"}, display) == 0;
    };
    const auto waitUntil = [&](const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds(20));
        }
        return condition();
    };

    // The idle time must be longer than the test takes to see the saver gone.
    Child runner({VG_HACK, "--idle", "--idle-after", "4", "--seed", "21", "--steps", "400"},
                 display);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_TRUE(waitUntil(
            [&] { return Differences(Capture(server.Connection(), root), maze) == 0; }));
        EXPECT_EQ(RunToEnd({"/usr/bin/xdotool", "key", "space"}, display), 0);
        EXPECT_TRUE(waitUntil([&] { return !saverShown(); }));
        EXPECT_TRUE(runner.Running());
    }
    runner.Signal(SIGTERM);
    EXPECT_TRUE(runner.Wait(Patience).has_value());
    // The saver goes with the runner.
    EXPECT_TRUE(waitUntil([&] { return !saverShown(); }));
    fs::remove_all(scratch);
}

}  // namespace
}  // namespace vg::test
