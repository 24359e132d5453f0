// vindelgang: the maze screen saver as a hack for the X11 screen-saver daemons.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "VindelgangVersion.h"
#include "config/Settings.h"
#include "config/SettingsFile.h"
#include "hack/HackOptions.h"
#include "hack/x11/HackRun.h"
#include "hack/x11/StopSignals.h"

namespace {

// The settings the hack draws with. A file that cannot be read is reported and the
// defaults are used: a screen saver that refuses to start leaves a black screen.
vg::TSettings LoadSettings(const vg::HackOptions& options) {
    const std::filesystem::path path = options.SettingsFile.empty()
                                           ? vg::SettingsReadPath()
                                           : std::filesystem::path(options.SettingsFile);
    vg::TSettings settings;
    if (path.empty()) {
        return settings;
    }
    std::error_code error;
    if (!options.SettingsFile.empty() && !std::filesystem::exists(path, error)) {
        std::cerr << "vindelgang: " << path.string()
                  << ": no such file; drawing with the default settings\n";
        return settings;
    }
    try {
        vg::ReadSettingsFrom(path, settings);
    } catch (const std::exception& failure) {
        std::cerr << "vindelgang: " << path.string() << ": " << failure.what()
                  << "; drawing with the default settings\n";
        settings = vg::TSettings{};
    }
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    vg::InstallStopSignals();
    vg::HackOptions options;
    try {
        options = vg::ParseHackOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const vg::HackUsageError& error) {
        std::cerr << "vindelgang: " << error.what() << " (see vindelgang --help)\n";
        return 2;
    }
    if (options.Help) {
        std::cout << vg::HackUsage();
        return 0;
    }
    if (options.Version) {
        std::cout << "vindelgang " << VG_VERSION_STRING << "\n";
        return 0;
    }
    vg::TSettings settings = LoadSettings(options);
    // Options such as --speed (the daemon's settings dialog writes them) win over the file
    // for this run only.
    vg::ApplySettingOverrides(options, settings);
    if (options.PrintSettings) {
        std::cout << vg::SettingsSectionText(settings);
        return 0;
    }
    try {
        return vg::RunHack(options, settings);
    } catch (const std::exception& error) {
        std::cerr << "vindelgang: " << error.what() << "\n";
        return 1;
    }
}
