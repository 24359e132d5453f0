#include "hack/HackOptions.h"

#include <charconv>
#include <cstddef>

#include "config/IniFile.h"
#include "config/SettingsFile.h"
#include "config/SettingsTable.h"

namespace vg {

namespace {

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

// A decimal number with an optional minus sign, within `range`.
std::optional<std::int32_t> ParseInRange(std::string_view text, TSettingRange range) {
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

// What an option does with a value.
enum class TValue : std::uint8_t {
    None,      // a flag: a value given with "=" is an error
    Required,  // the next argument, or the text after "="
    Ignored,   // a flag that does not mind a value given with "="
};

// Stores an option's value (empty for a flag); `flag` is "--" and the name, for messages.
using TApply = void (*)(HackOptions& options, const std::string& flag, const std::string& value);

// One option. A setting option names its row of the settings table: a number within its
// range, or (with OffName) a switch, --Name for 1 and --OffName for 0. Every other
// option has Apply. Options with Help are listed by --help, in the order of the table;
// the others are told of in its prose, or mean nothing here.
struct THackOption {
    std::string_view Name;
    TValue Value = TValue::None;
    std::string_view ValueName;  // the value in --help ("FILE", "N")
    std::string_view Help;       // lines separated by "\n"
    TApply Apply = nullptr;
    const TSettingRow* Setting = nullptr;
    std::string_view OffName;
    // A setting a program option's help names: its key takes the place of "%s".
    const TSettingRow* Names = nullptr;
};

constexpr THackOption Program(std::string_view name, TValue value, std::string_view valueName,
                              std::string_view help, TApply apply) {
    return {name, value, valueName, help, apply, nullptr, {}, nullptr};
}

// A program option whose help names the key of `named`'s setting.
constexpr THackOption Program(std::string_view name, TValue value, std::string_view valueName,
                              std::string_view help, TApply apply,
                              std::int32_t TSettings::*named) {
    return {name, value, valueName, help, apply, nullptr, {}, &SettingOf(named)};
}

// Flags of the daemons and of the X toolkit that mean nothing here; accepted so that a
// command line written for another hack still starts this one.
constexpr THackOption Ignored(std::string_view name, TValue value) {
    return {name, value, {}, {}, [](HackOptions&, const std::string&, const std::string&) {},
            nullptr, {}, nullptr};
}

// The settings that matter on Linux, as the daemon's settings dialog offers them
// (vindelgang.xml).
constexpr THackOption Number(std::string_view name, std::int32_t TSettings::*field,
                             std::string_view help) {
    return {name, TValue::Required, "N", help, nullptr, &SettingOf(field), {}, nullptr};
}
constexpr THackOption Switch(std::string_view name, std::string_view offName,
                             bool TSettings::*field, std::string_view help) {
    return {name, TValue::None, {}, help, nullptr, &SettingOf(field), offName, nullptr};
}

// clang-format off
constexpr THackOption OptionTable[] = {
    Program("root", TValue::None, {}, {},
            [](HackOptions& o, const std::string&, const std::string&) { o.Root = true; }),
    Program("window-id", TValue::Required, "ID", {},
            [](HackOptions& o, const std::string&, const std::string& text) {
                o.WindowId = ParseWindowId(text);
                if (!o.WindowId)
                    throw HackUsageError("--window-id: '" + text + "' is not a window id");
            }),
    Program("fullscreen", TValue::None, {}, {},
            [](HackOptions& o, const std::string&, const std::string&) { o.FullScreen = true; }),
    Program("settings", TValue::Required, "FILE",
            "read FILE instead of\n${XDG_CONFIG_HOME:-$HOME/.config}/vindelgang/Vindelgang.ini",
            [](HackOptions& o, const std::string&, const std::string& file) {
                if (file.empty())
                    throw HackUsageError("--settings needs a file name");
                o.SettingsFile = file;
            }),
    Program("seed", TValue::Required, "N", "start the random generator at N (0 to 4294967295)",
            [](HackOptions& o, const std::string&, const std::string& text) {
                o.Seed = ParseDecimal<std::uint32_t>(text);
                if (!o.Seed)
                    throw HackUsageError("--seed: '" + text + "' is not a number from 0 to 4294967295");
            }),
    Program("steps", TValue::Required, "N",
            "stop each maze after N steps of its first image (what\n"
            "vindelgang-render --steps N draws for its seed and size)",
            [](HackOptions& o, const std::string&, const std::string& text) {
                o.Steps = ParseDecimal<std::int64_t>(text);
                if (!o.Steps)
                    throw HackUsageError("--steps: '" + text + "' is not a number of steps");
            }),
    Program("fps", TValue::None, {},
            "show frames per second and load in the lower left corner (X11)",
            [](HackOptions& o, const std::string&, const std::string&) { o.Fps = true; }),
    Program("display", TValue::Required, "NAME", {},
            [](HackOptions& o, const std::string&, const std::string& name) { o.Display = name; }),
    Program("wayland", TValue::None, {},
            "full screen natively on Wayland (what --fullscreen does when\n"
            "WAYLAND_DISPLAY is set): a surface above panels on every output",
            [](HackOptions& o, const std::string&, const std::string&) {
                o.Wayland = true;
                o.FullScreen = true;
            }),
    Program("x11", TValue::None, {},
            "full screen through X11 (Xwayland) even when WAYLAND_DISPLAY is set",
            [](HackOptions& o, const std::string&, const std::string&) { o.X11 = true; }),
    Program("wayland-windows", TValue::None, {},
            "on Wayland, a window full screen on each output instead of a\n"
            "surface above the panels (what compositors without the layer\n"
            "shell get)",
            [](HackOptions& o, const std::string&, const std::string&) {
                o.WaylandWindows = true;
            }),
    Program("idle", TValue::None, {},
            "stay in the background and start the saver full screen whenever\n"
            "the session has been idle for the settings' %s minutes\n"
            "(the settings program's \"Start after\"); input ends the saver as always",
            [](HackOptions& o, const std::string&, const std::string&) { o.Idle = true; },
            &TSettings::StartEfterMin),
    Program("idle-after", TValue::Required, "SECONDS",
            "with --idle: that many seconds of idle time instead",
            [](HackOptions& o, const std::string&, const std::string& text) {
                const auto seconds = ParseDecimal<std::int32_t>(text);
                if (!seconds || *seconds < 1 || *seconds > 7200)
                    throw HackUsageError("--idle-after: '" + text +
                                         "' is not a number of seconds from 1 to 7200");
                o.IdleAfterSeconds = seconds;
            }),
    Program("verbose", TValue::None, {}, "say on standard error which settings file was read",
            [](HackOptions& o, const std::string&, const std::string&) { o.Verbose = true; }),
    Program("print-settings", TValue::None, {},
            "print the settings it would draw with, as the settings file\nholds them, and exit",
            [](HackOptions& o, const std::string&, const std::string&) { o.PrintSettings = true; }),

    Number("speed", &TSettings::Hastighed, "speed, slow to fast"),
    Number("cell-width", &TSettings::FeltSizeVandret, "cell width in pixels"),
    Number("cell-height", &TSettings::FeltSizeLodret, "cell height in pixels"),
    Number("wall", &TSettings::VaegTykkelse, "wall thickness in pixels"),
    Number("pause-minutes", &TSettings::PauseMin, "pause after a maze, minutes"),
    Number("pause-seconds", &TSettings::PauseSek, "pause after a maze, seconds"),
    Number("bending", &TSettings::Krumning, "bending, curved to straight"),
    Number("colour-step", &TSettings::FarveStep, "colour step, small to large"),
    Switch("solve", "no-solve", &TSettings::LoesLabyrint, "solve the maze, or not"),
    Switch("keep-previous", "no-keep-previous", &TSettings::BeholdForrige,
           "the next maze over the last, or not"),
    Switch("multi-coloured", "single-colour", &TSettings::MultiFarver,
           "many colours, or the chosen one"),
    Switch("colours", "greys", &TSettings::VisFarverNotGraa, "colours, or greys"),
    Switch("continuous-colours", "no-continuous-colours", &TSettings::SammenhaengendeFarver,
           "colours run together, or not"),
    Switch("maze-background", "no-maze-background", &TSettings::TegnLabyrintBaggrund,
           "draw the maze background, or not"),

    Program("help", TValue::Ignored, {}, {},
            [](HackOptions& o, const std::string&, const std::string&) { o.Help = true; }),
    Program("h", TValue::Ignored, {}, {},
            [](HackOptions& o, const std::string&, const std::string&) { o.Help = true; }),
    Program("version", TValue::Ignored, {}, {},
            [](HackOptions& o, const std::string&, const std::string&) { o.Version = true; }),

    Ignored("mono", TValue::None),        Ignored("install", TValue::None),
    Ignored("noinstall", TValue::None),   Ignored("window", TValue::None),
    Ignored("pair", TValue::None),        Ignored("no-fps", TValue::None),
    Ignored("sync", TValue::None),        Ignored("no-sync", TValue::None),
    Ignored("visual", TValue::Required),  Ignored("geometry", TValue::Required),
    Ignored("bg", TValue::Required),      Ignored("fg", TValue::Required),
    Ignored("background", TValue::Required), Ignored("foreground", TValue::Required),
    Ignored("xrm", TValue::Required),     Ignored("name", TValue::Required),
};
// clang-format on

// The option called `name`, or nullptr. An empty name is no option's, not even the
// empty off name of a number option.
const THackOption* FindOption(std::string_view name) {
    if (name.empty())
        return nullptr;
    for (const THackOption& option : OptionTable) {
        if (option.Name == name || option.OffName == name)
            return &option;
    }
    return nullptr;
}

// The values a setting option takes: a switch 0 or 1, a number its setting's range.
TSettingRange RangeOf(const THackOption& option) {
    if (!option.OffName.empty() || !option.Setting->Range)
        return {0, 1};
    return *option.Setting->Range;
}

// The value a setting option gives its setting.
std::int32_t SettingValue(const THackOption& option, std::string_view name,
                          const std::string& flag, const std::string& text) {
    if (!option.OffName.empty())
        return name == option.Name ? 1 : 0;
    const TSettingRange range = RangeOf(option);
    const auto number = ParseInRange(text, range);
    if (!number) {
        throw HackUsageError(flag + ": '" + text + "' is not a number from " +
                             std::to_string(range.Min) + " to " + std::to_string(range.Max));
    }
    return *number;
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
        const THackOption* option = FindOption(name);
        if (option == nullptr) {
            throw HackUsageError("unknown option '" + argument + "'");
        }
        const std::string flag = "--" + std::string(name);
        std::string value;
        if (option->Value == TValue::Required) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                throw HackUsageError(flag + " needs a value");
            }
        } else if (option->Value == TValue::None && inlineValue) {
            throw HackUsageError(flag + " takes no value");
        }
        if (option->Setting != nullptr) {
            options.Overrides.push_back(
                {option->Setting->Key, SettingValue(*option, name, flag, value)});
        } else {
            option->Apply(options, flag, value);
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
    std::vector<THackSettingOption> options;
    for (const THackOption& option : OptionTable) {
        if (option.Setting != nullptr)
            options.push_back({option.Name, option.OffName, option.Setting->Key, option.Help});
    }
    return options;
}

void ApplySettingOverrides(const HackOptions& options, TSettings& settings) {
    for (const THackSettingOverride& entry : options.Overrides) {
        // Overrides come from the option table, whose keys are all the settings table's.
        const TSettingRow& row = *FindSetting(entry.Key);
        if (row.Switch != nullptr) {
            settings.*row.Switch = entry.Value != 0;
        } else {
            settings.*row.Number = entry.Value;
        }
    }
}

std::string SettingsSectionText(const TSettings& settings) {
    IniFile file;
    WriteSettingsInto(file, settings);
    return file.Bytes();
}

namespace {

// The setting options (or the others) that have a help text, one a line:
// the flags, then the text from `column` on (on a line of its own when the flags reach it),
// each further line of the text indented to the column.
std::string OptionList(bool settings, std::size_t column) {
    std::string text;
    for (const THackOption& option : OptionTable) {
        if (option.Help.empty() || (option.Setting != nullptr) != settings)
            continue;
        std::string flag = "  --" + std::string(option.Name);
        std::string what;
        if (!option.ValueName.empty())
            flag += " " + std::string(option.ValueName);
        if (!option.OffName.empty())
            flag += ", --" + std::string(option.OffName);
        if (option.Setting != nullptr) {
            const TSettingRange range = RangeOf(option);
            what = std::string(option.Setting->Key) + " " +
                   (option.OffName.empty()
                        ? std::to_string(range.Min) + " to " + std::to_string(range.Max)
                        : std::string("1 or 0")) +
                   ": ";
        }
        flag += flag.size() < column ? std::string(column - flag.size(), ' ')
                                     : "\n" + std::string(column, ' ');
        std::string help(option.Help);
        if (const std::size_t key = help.find("%s"); option.Names != nullptr && key != help.npos)
            help.replace(key, 2, option.Names->Key);
        for (std::size_t at = help.find('\n'); at != std::string::npos;
             at = help.find('\n', at + 1 + column)) {
            help.insert(at + 1, column, ' ');
        }
        text += flag + what + help + "\n";
    }
    return text;
}

}  // namespace

std::string HackUsage() {
    return "Usage: vindelgang [--root | --window-id ID | --fullscreen] [--settings FILE]\n"
           "                  [--seed N] [--steps N] [--fps] [--display NAME] [--wayland | --x11]\n"
           "                  [--idle [--idle-after SECONDS]] [--verbose]\n"
           "                  [SETTING OPTIONS] [--print-settings] [--help] [--version]\n"
           "\n"
           "Draws mazes: in the window of a screen-saver daemon (--root, with the window in\n"
           "XSCREENSAVER_WINDOW), in another program's window (--window-id), in a window of its\n"
           "own (no flag; q or Esc ends it) or full screen over every monitor (--fullscreen; a\n"
           "key, a button or moving the mouse ends it).\n"
           "\n" +
           OptionList(false, 19) +
           "\n"
           "Setting options override the settings file for this run only (the file is not\n"
           "written); the ranges are those of the settings dialog:\n" +
           OptionList(true, 26) +
           "\n"
           "Change the settings with vindelgang-settings.\n";
}

}  // namespace vg
