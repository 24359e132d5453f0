#include <gtest/gtest.h>

#include "hack/HackOptions.h"

namespace vg {
namespace {

TEST(HackOptions, FlagsWithOneOrTwoDashesAndTheirValues) {
    const HackOptions options =
        ParseHackOptions({"-root", "--window-id", "0x1a00003", "-settings", "/tmp/v.ini",
                          "--seed=42", "--steps", "7", "-fps", "--display", ":3"});
    EXPECT_TRUE(options.Root);
    EXPECT_EQ(options.WindowId, 0x1a00003u);
    EXPECT_EQ(options.SettingsFile, "/tmp/v.ini");
    EXPECT_EQ(options.Seed, 42u);
    EXPECT_EQ(options.Steps, 7);
    EXPECT_TRUE(options.Fps);
    EXPECT_EQ(options.Display, ":3");
    EXPECT_FALSE(options.FullScreen);
}

TEST(HackOptions, NoArgumentsMeansOwnWindowDefaults) {
    const HackOptions options = ParseHackOptions({});
    EXPECT_FALSE(options.Root || options.FullScreen || options.Fps || options.Help);
    EXPECT_FALSE(options.WindowId || options.Seed || options.Steps);
    EXPECT_TRUE(options.SettingsFile.empty());
}

TEST(HackOptions, DaemonFlagsThatDoNotApplyAreAccepted) {
    const HackOptions options =
        ParseHackOptions({"--root", "-mono", "--install", "-noinstall", "-visual", "default",
                          "--visual=best", "-pair", "-no-fps", "-geometry", "800x600+0+0"});
    EXPECT_TRUE(options.Root);
    EXPECT_FALSE(options.Fps);
}

TEST(HackOptions, HelpAndVersion) {
    EXPECT_TRUE(ParseHackOptions({"--help"}).Help);
    EXPECT_TRUE(ParseHackOptions({"-h"}).Help);
    EXPECT_TRUE(ParseHackOptions({"-version"}).Version);
}

TEST(HackOptions, BadCommandLinesNameTheProblem) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"root"}, "unexpected argument 'root'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--window-id"}, "--window-id needs a value"},
        {{"--window-id", "0"}, "--window-id: '0' is not a window id"},
        {{"--window-id", "0xZZ"}, "--window-id: '0xZZ' is not a window id"},
        {{"--window-id", "-5"}, "--window-id: '-5' is not a window id"},
        {{"--seed", "4294967296"}, "--seed: '4294967296' is not a number from 0 to 4294967295"},
        {{"--seed", "-1"}, "--seed: '-1' is not a number from 0 to 4294967295"},
        {{"--seed", ""}, "--seed: '' is not a number from 0 to 4294967295"},
        {{"--steps", "ten"}, "--steps: 'ten' is not a number of steps"},
        {{"--settings", ""}, "--settings needs a file name"},
        {{"--root=yes"}, "--root takes no value"},
        {{"--visual"}, "--visual needs a value"},
        // An empty name is no option's (a number option's off name is empty too).
        {{"--", "3"}, "unknown option '--'"},
        {{"--=5"}, "unknown option '--=5'"},
        {{"-=-4"}, "unknown option '-=-4'"},
        {{"-="}, "unknown option '-='"},
    };
    for (const Case& c : cases) {
        try {
            ParseHackOptions(c.arguments);
            ADD_FAILURE() << "accepted: " << c.arguments.front();
        } catch (const HackUsageError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(HackOptions, WindowIdsInHexOrDecimal) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> id;
    };
    const Case cases[] = {
        {"0x1a00003", 0x1a00003u},   {"0X1A00003", 0x1a00003u},     {"27262979", 27262979u},
        {"0xffffffff", 0xffffffffu}, {"0x100000000", std::nullopt}, {"4294967296", std::nullopt},
        {"0", std::nullopt},         {"0x0", std::nullopt},         {"", std::nullopt},
        {"0x", std::nullopt},        {"12ab", std::nullopt},        {" 12", std::nullopt},
        {"0x-1", std::nullopt},      {"+12", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseWindowId(c.text), c.id) << "'" << c.text << "'";
    }
}

TEST(HackTarget, WindowIdWinsOverRootAndRootTakesTheDaemonsWindow) {
    struct Case {
        std::vector<std::string> arguments;
        const char* environment;  // XSCREENSAVER_WINDOW, nullptr when unset
        HackTarget target;
        std::uint32_t window;
    };
    const Case cases[] = {
        // The daemon's settings program adds --window-id to a command line with --root.
        {{"--root", "--window-id", "0x500"}, "0x600", HackTarget::ForeignWindow, 0x500},
        {{"--window-id", "0x500", "--root"}, nullptr, HackTarget::ForeignWindow, 0x500},
        {{"--root"}, "0x600", HackTarget::ForeignWindow, 0x600},
        {{"--root"}, nullptr, HackTarget::RootWindow, 0},
        {{"--root"}, "garbage", HackTarget::RootWindow, 0},
        {{"--root", "--fullscreen"}, nullptr, HackTarget::RootWindow, 0},
        // MATE's saver passes the window in the environment only.
        {{}, "1536", HackTarget::ForeignWindow, 1536},
        {{}, nullptr, HackTarget::OwnWindow, 0},
        {{}, "", HackTarget::OwnWindow, 0},
        {{"--fullscreen"}, nullptr, HackTarget::FullScreen, 0},
        {{"--fullscreen"}, "0x600", HackTarget::FullScreen, 0},
    };
    for (const Case& c : cases) {
        const HackTargetChoice choice =
            ChooseHackTarget(ParseHackOptions(c.arguments), c.environment);
        EXPECT_EQ(choice.Target, c.target) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(choice.Window, c.window) << ::testing::PrintToString(c.arguments);
    }
}

// Native Wayland draws full screen only: in a Wayland session by itself, elsewhere when
// asked; a daemon's or another program's window, and --x11, stay with X11.
TEST(HackTarget, FullScreenGoesNativeOnWaylandUnlessX11IsAsked) {
    struct Case {
        std::vector<std::string> arguments;
        const char* waylandDisplay;
        bool wayland;
    };
    const Case cases[] = {
        {{"--fullscreen"}, "wayland-1", true},
        {{"--fullscreen"}, nullptr, false},
        {{"--fullscreen"}, "", false},
        {{"--fullscreen", "--x11"}, "wayland-1", false},
        {{"--wayland"}, nullptr, true},
        {{"--fullscreen", "--wayland"}, "", true},
        {{"--root"}, "wayland-1", false},
        {{"--window-id", "0x400001"}, "wayland-1", false},
        {{"--root", "--wayland"}, "wayland-1", false},
        {{}, "wayland-1", false},
    };
    for (const Case& c : cases) {
        const HackOptions options = ParseHackOptions(c.arguments);
        EXPECT_EQ(UseWaylandHost(options, ChooseHackTarget(options, nullptr), c.waylandDisplay),
                  c.wayland)
            << ::testing::PrintToString(c.arguments) << " WAYLAND_DISPLAY "
            << (c.waylandDisplay != nullptr ? c.waylandDisplay : "(unset)");
    }
}

TEST(HackUsage, StepsSayWhichMazeStopsAsTheyDo) {
    // Each maze's first image stops (tests/hack/HackMazesTest.cpp shows the pictures).
    EXPECT_NE(HackUsage().find("--steps N        stop each maze after N steps of its first image"),
              std::string::npos);
}

}  // namespace
}  // namespace vg
