// The command line of `vindelgang`, the Linux screen-saver hack, and the choice of
// the window it draws into. The X11 screen-saver daemons start hacks with the
// collection's conventions: flags with one or two dashes, `--root` with the window
// in XSCREENSAVER_WINDOW, and `--window-id` for a preview pane.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/Settings.h"

namespace vg {

// A setting given on the command line (--speed 3, --no-solve, ...): for this run it takes
// the place of the settings file's value, as if the file held that line.
struct THackSettingOverride {
    std::string_view Key;  // the key, as the settings table spells it
    std::int32_t Value;
};

struct HackOptions {
    bool Root = false;                      // --root
    std::optional<std::uint32_t> WindowId;  // --window-id ID (hex with 0x, or decimal)
    bool FullScreen = false;                // --fullscreen
    std::string SettingsFile;               // --settings FILE; empty: the user's own file
    std::optional<std::uint32_t> Seed;      // --seed N
    std::optional<std::int64_t> Steps;      // --steps N: each maze's first image stops there
    bool Fps = false;                       // --fps
    std::string Display;                    // --display NAME; empty: $DISPLAY
    bool Wayland = false;                   // --wayland: full screen natively on Wayland
    bool X11 = false;                       // --x11: full screen through X11 even on Wayland
    bool WaylandWindows = false;            // --wayland-windows: no layer-shell surfaces
    bool Idle = false;                      // --idle: start the saver when the session idles
    std::optional<std::int32_t> IdleAfterSeconds;  // --idle-after SECONDS instead of the settings'
    bool Verbose = false;                   // --verbose: say which settings file was read

    // --speed N, --no-solve, ...: in command-line order, so a later one wins.
    std::vector<THackSettingOverride> Overrides;
    bool PrintSettings = false;  // --print-settings
    bool Help = false;
    bool Version = false;
};

// A bad command line; the message is one line naming the problem.
class HackUsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Parses the arguments (program name excluded). Throws HackUsageError.
HackOptions ParseHackOptions(const std::vector<std::string>& arguments);

// A window id as the daemons write it: "0x" and hex digits, or decimal digits.
// Nothing for anything else, for 0 (no window) and for values beyond 32 bits.
std::optional<std::uint32_t> ParseWindowId(std::string_view text);

// Where the hack draws.
enum class HackTarget {
    ForeignWindow,  // a window of another program (--window-id, or --root with XSCREENSAVER_WINDOW)
    RootWindow,     // --root without XSCREENSAVER_WINDOW: the virtual root, else the root
    OwnWindow,      // no flag: a resizable window of its own
    FullScreen,     // --fullscreen: its own window over every monitor
};

struct HackTargetChoice {
    HackTarget Target = HackTarget::OwnWindow;
    std::uint32_t Window = 0;  // for ForeignWindow
};

// --window-id wins over --root (the daemon's settings program adds it to a command
// line that still holds --root), and both over --fullscreen. `screensaverWindow` is
// the value of XSCREENSAVER_WINDOW, or nullptr when it is not set; with --root an
// unusable value counts as unset. MATE's saver passes only XSCREENSAVER_WINDOW, so
// without any flag that variable alone selects the window too.
HackTargetChoice ChooseHackTarget(const HackOptions& options, const char* screensaverWindow);

// Whether the run is drawn natively on Wayland: full screen (not in a daemon's or another
// program's window) with --wayland, or in a Wayland session (`waylandDisplay`, the value
// of WAYLAND_DISPLAY, set and not empty) unless --x11 says otherwise.
bool UseWaylandHost(const HackOptions& options, const HackTargetChoice& choice,
                    const char* waylandDisplay);

// The text of --help.
std::string HackUsage();

// The settings after the command line's overrides, each kept within its setting's
// range (checked when parsing).
void ApplySettingOverrides(const HackOptions& options, TSettings& settings);

// The settings section the hack draws with, as the settings file would hold it
// (--print-settings).
std::string SettingsSectionText(const TSettings& settings);

// One option that overrides a setting: a number within its setting's range
// (OffName empty), or a switch, --Name for 1 and --OffName for 0.
struct THackSettingOption {
    std::string_view Name;
    std::string_view OffName;
    std::string_view Key;
    std::string_view Help;  // what it sets, for --help
};

// Every such option, in the order --help lists them.
std::vector<THackSettingOption> HackSettingOptions();

}  // namespace vg
