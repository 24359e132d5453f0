#include "hack/HackOptions.h"

#include <algorithm>
#include <charconv>

#include "config/IniFile.h"
#include "config/SettingsFile.h"
#include "config/SettingRanges.h"

namespace vg {

namespace {

// Flags of the daemons and of the X toolkit that mean nothing here; accepted so that
// a command line written for another hack still starts this one.
constexpr std::string_view IgnoredFlags[] = {"mono", "install", "noinstall", "window",
                                             "pair", "no-fps",  "sync",      "no-sync"};
constexpr std::string_view IgnoredFlagsWithValue[] = {"visual",     "geometry",   "bg",  "fg",
                                                      "background", "foreground", "xrm", "name"};

bool IsOneOf(std::string_view name, const auto& names) {
    for (std::string_view n : names) {
        if (n == name) {
            return true;
        }
    }
    return false;
}

// The settings that matter on Linux, as the daemon's settings dialog offers them
// (vindelgang.xml). Ranges come from the settings dialog's controls.
constexpr THackSettingOption SettingOptions[] = {
    {"speed", "", "Hastighed", "speed, slow to fast"},
    {"cell-width", "", "FeltSizeVandret", "cell width in pixels"},
    {"cell-height", "", "FeltSizeLodret", "cell height in pixels"},
    {"wall", "", "VaegTykkelse", "wall thickness in pixels"},
    {"pause-minutes", "", "PauseMin", "pause after a maze, minutes"},
    {"pause-seconds", "", "PauseSek", "pause after a maze, seconds"},
    {"bending", "", "Krumning", "bending, curved to straight"},
    {"colour-step", "", "FarveStep", "colour step, small to large"},
    {"solve", "no-solve", "LoesLabyrint", "solve the maze, or not"},
    {"keep-previous", "no-keep-previous", "BeholdForrige", "the next maze over the last, or not"},
    {"multi-coloured", "single-colour", "MultiFarver", "many colours, or the chosen one"},
    {"colours", "greys", "VisFarverNotGraa", "colours, or greys"},
    {"continuous-colours", "no-continuous-colours", "SammenhaengendeFarver",
     "colours run together, or not"},
    {"maze-background", "no-maze-background", "TegnLabyrintBaggrund",
     "draw the maze background, or not"},
};

// The values an option takes: a switch 0 or 1, a number its setting's range.
struct ValueRange {
    std::int32_t Min = 0;
    std::int32_t Max = 0;
};

ValueRange RangeOf(const THackSettingOption& option) {
    if (!option.OffName.empty()) {
        return {0, 1};
    }
    // Every number option edits a setting that has a range; a unit test holds to that.
    const TSettingRange* range = FindSettingRange(option.Key);
    return range != nullptr ? ValueRange{range->Min, range->Max} : ValueRange{};
}

// A decimal number with an optional minus sign, within `range`.
std::optional<std::int32_t> ParseInRange(std::string_view text, ValueRange range) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || text.front() == '+') {
        return std::nullopt;
    }
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < range.Min || value > range.Max) {
        return std::nullopt;
    }
    return value;
}

template <typename T>
std::optional<T> ParseDecimal(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    if (text.empty() || text.front() == '-' || text.front() == '+') {
        return std::nullopt;
    }
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::uint32_t> ParseWindowId(std::string_view text) {
    std::uint32_t value = 0;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hex) {
        const std::string_view digits = text.substr(2);
        const char* end = digits.data() + digits.size();
        const auto [stop, error] = std::from_chars(digits.data(), end, value, 16);
        if (error != std::errc() || stop != end || digits.front() == '-' || digits.front() == '+') {
            return std::nullopt;
        }
    } else if (const auto decimal = ParseDecimal<std::uint32_t>(text)) {
        value = *decimal;
    } else {
        return std::nullopt;
    }
    if (value == 0) {
        return std::nullopt;
    }
    return value;
}

HackOptions ParseHackOptions(const std::vector<std::string>& arguments) {
    HackOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string_view name = argument;
        if (name.size() < 2 || name[0] != '-') {
            throw HackUsageError("unexpected argument '" + argument + "'");
        }
        name.remove_prefix(name.starts_with("--") ? 2 : 1);
        std::optional<std::string> inlineValue;
        if (const auto equals = name.find('='); equals != std::string_view::npos) {
            inlineValue = std::string(name.substr(equals + 1));
            name = name.substr(0, equals);
        }
        const std::string flag = "--" + std::string(name);
        auto value = [&]() -> std::string {
            if (inlineValue) {
                return *inlineValue;
            }
            if (i + 1 >= arguments.size()) {
                throw HackUsageError(flag + " needs a value");
            }
            return arguments[++i];
        };
        auto noValue = [&] {
            if (inlineValue) {
                throw HackUsageError(flag + " takes no value");
            }
        };
        if (name == "root") {
            noValue();
            options.Root = true;
        } else if (name == "window-id") {
            const std::string text = value();
            options.WindowId = ParseWindowId(text);
            if (!options.WindowId) {
                throw HackUsageError("--window-id: '" + text + "' is not a window id");
            }
        } else if (name == "fullscreen") {
            noValue();
            options.FullScreen = true;
        } else if (name == "settings") {
            options.SettingsFile = value();
            if (options.SettingsFile.empty()) {
                throw HackUsageError("--settings needs a file name");
            }
        } else if (name == "seed") {
            const std::string text = value();
            options.Seed = ParseDecimal<std::uint32_t>(text);
            if (!options.Seed) {
                throw HackUsageError("--seed: '" + text + "' is not a number from 0 to 4294967295");
            }
        } else if (name == "steps") {
            const std::string text = value();
            options.Steps = ParseDecimal<std::int64_t>(text);
            if (!options.Steps) {
                throw HackUsageError("--steps: '" + text + "' is not a number of steps");
            }
        } else if (name == "fps") {
            noValue();
            options.Fps = true;
        } else if (name == "display") {
            options.Display = value();
        } else if (name == "wayland") {
            noValue();
            options.Wayland = true;
            options.FullScreen = true;
        } else if (name == "x11") {
            noValue();
            options.X11 = true;
        } else if (name == "print-settings") {
            noValue();
            options.PrintSettings = true;
        } else if (const auto* setting =
                       std::find_if(std::begin(SettingOptions), std::end(SettingOptions),
                                    [&](const THackSettingOption& o) {
                                        return o.Name == name || o.OffName == name;
                                    });
                   setting != std::end(SettingOptions)) {
            if (!setting->OffName.empty()) {
                noValue();
                options.Overrides.push_back({setting->Key, name == setting->Name ? 1 : 0});
            } else {
                const ValueRange range = RangeOf(*setting);
                const std::string text = value();
                const auto number = ParseInRange(text, range);
                if (!number) {
                    throw HackUsageError(flag + ": '" + text + "' is not a number from " +
                                         std::to_string(range.Min) + " to " +
                                         std::to_string(range.Max));
                }
                options.Overrides.push_back({setting->Key, *number});
            }
        } else if (name == "help" || name == "h") {
            options.Help = true;
        } else if (name == "version") {
            options.Version = true;
        } else if (IsOneOf(name, IgnoredFlags)) {
            noValue();
        } else if (IsOneOf(name, IgnoredFlagsWithValue)) {
            value();
        } else {
            throw HackUsageError("unknown option '" + argument + "'");
        }
    }
    return options;
}

HackTargetChoice ChooseHackTarget(const HackOptions& options, const char* screensaverWindow) {
    // A plain number rather than an optional: GCC 12 sees the optional's value as
    // possibly uninitialised here.
    std::uint32_t fromEnvironment = 0;
    if (screensaverWindow != nullptr) {
        fromEnvironment = ParseWindowId(screensaverWindow).value_or(0);
    }
    if (options.WindowId) {
        return {HackTarget::ForeignWindow, *options.WindowId};
    }
    if (options.Root) {
        if (fromEnvironment != 0) {
            return {HackTarget::ForeignWindow, fromEnvironment};
        }
        return {HackTarget::RootWindow, 0};
    }
    if (options.FullScreen) {
        return {HackTarget::FullScreen, 0};
    }
    if (fromEnvironment != 0) {
        return {HackTarget::ForeignWindow, fromEnvironment};
    }
    return {HackTarget::OwnWindow, 0};
}

bool UseWaylandHost(const HackOptions& options, const HackTargetChoice& choice,
                    const char* waylandDisplay) {
    if (choice.Target != HackTarget::FullScreen) {
        return false;
    }
    if (options.Wayland) {
        return true;
    }
    return !options.X11 && waylandDisplay != nullptr && *waylandDisplay != '\0';
}

std::vector<THackSettingOption> HackSettingOptions() {
    return {std::begin(SettingOptions), std::end(SettingOptions)};
}

void ApplySettingOverrides(const HackOptions& options, TSettings& settings) {
    if (options.Overrides.empty()) {
        return;
    }
    // Through the settings file's own reader, so an override means exactly what the same
    // line in the file would mean.
    IniFile file;
    WriteSettingsInto(file, settings);
    for (const THackSettingOverride& entry : options.Overrides) {
        file.WriteString("Vindelgang", entry.Key, std::to_string(entry.Value));
    }
    ReadSettingsFrom(file, settings);
}

std::string SettingsSectionText(const TSettings& settings) {
    IniFile file;
    WriteSettingsInto(file, settings);
    return file.Bytes();
}

namespace {

std::string SettingOptionsUsage() {
    constexpr std::size_t column = 26;
    std::string text;
    for (const THackSettingOption& option : SettingOptions) {
        std::string flag = "  --" + std::string(option.Name);
        std::string what = std::string(option.Key);
        if (option.OffName.empty()) {
            const ValueRange range = RangeOf(option);
            flag += " N";
            what += " " + std::to_string(range.Min) + " to " + std::to_string(range.Max);
        } else {
            flag += ", --" + std::string(option.OffName);
            what += " 1 or 0";
        }
        flag += flag.size() < column ? std::string(column - flag.size(), ' ')
                                     : "\n" + std::string(column, ' ');
        text += flag + what + ": " + std::string(option.Help) + "\n";
    }
    return text;
}

}  // namespace

std::string HackUsage() {
    return "Usage: vindelgang [--root | --window-id ID | --fullscreen] [--settings FILE]\n"
           "                  [--seed N] [--steps N] [--fps] [--display NAME] [--wayland | --x11]\n"
           "                  [SETTING OPTIONS] [--print-settings] [--help] [--version]\n"
           "\n"
           "Draws mazes: in the window of a screen-saver daemon (--root, with the window in\n"
           "XSCREENSAVER_WINDOW), in another program's window (--window-id), in a window of its\n"
           "own (no flag; q or Esc ends it) or full screen over every monitor (--fullscreen; a\n"
           "key, a button or moving the mouse ends it).\n"
           "\n"
           "  --settings FILE  read FILE instead of\n"
           "                   ${XDG_CONFIG_HOME:-$HOME/.config}/vindelgang/Vindelgang.ini\n"
           "  --seed N         start the random generator at N (0 to 4294967295)\n"
           "  --steps N        stop each maze after N steps of its first image (what\n"
           "                   vindelgang-render --steps N draws for its seed and size)\n"
           "  --fps            show frames per second and load in the lower left corner (X11)\n"
           "  --wayland        full screen natively on Wayland (what --fullscreen does when\n"
           "                   WAYLAND_DISPLAY is set): a surface above panels on every output\n"
           "  --x11            full screen through X11 (Xwayland) even when WAYLAND_DISPLAY is set\n"
           "  --print-settings print the settings it would draw with, as the settings file\n"
           "                   holds them, and exit\n"
           "\n"
           "Setting options override the settings file for this run only (the file is not\n"
           "written); the ranges are those of the settings dialog:\n" +
           SettingOptionsUsage() +
           "\n"
           "Change the settings with vindelgang-settings.\n";
}

}  // namespace vg
