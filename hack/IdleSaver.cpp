/*
 * Works out how long the session must be idle and builds the command line for the full-screen
 * saver started then, in the form ParseHackOptions reads.
 */
#include "hack/IdleSaver.h"

#include "config/SettingsTable.h"

namespace vg {

std::optional<std::int64_t> IdleTimeoutMilliseconds(const HackOptions& options,
                                                    const TSettings& settings) {
    // Seconds from the command line win over the setting's minutes, which are clamped first: 90
    // seconds give 90000, and 5 minutes within the range give 300000.
    const std::int64_t milliseconds =
        options.IdleAfterSeconds
            ? std::int64_t{*options.IdleAfterSeconds} * 1000
            : std::int64_t{Clamp(SettingRangeOf(&TSettings::StartEfterMin), settings.StartEfterMin)} *
                  60'000;
    // A setting of 0 minutes after clamping yields no timeout.
    if (milliseconds <= 0) {
        return std::nullopt;
    }
    return milliseconds;
}

std::vector<std::string> IdleSaverArguments(const HackOptions& options) {
    std::vector<std::string> arguments = {"--fullscreen"};
    if (!options.SettingsFile.empty()) {
        // Flag and value are separate arguments, so a file name that starts with a dash is still
        // taken as the value.
        arguments.insert(arguments.end(), {"--settings", options.SettingsFile});
    }
    if (options.Seed) {
        arguments.insert(arguments.end(), {"--seed", std::to_string(*options.Seed)});
    }
    if (options.Steps) {
        arguments.insert(arguments.end(), {"--steps", std::to_string(*options.Steps)});
    }
    if (!options.Display.empty()) {
        arguments.insert(arguments.end(), {"--display", options.Display});
    }
    if (options.Wayland) {
        arguments.push_back("--wayland");
    }
    if (options.X11) {
        arguments.push_back("--x11");
    }
    if (options.WaylandWindows) {
        arguments.push_back("--wayland-windows");
    }
    if (options.Fps) {
        arguments.push_back("--fps");
    }
    if (options.Verbose) {
        arguments.push_back("--verbose");
    }
    return arguments;
}

}  // namespace vg
