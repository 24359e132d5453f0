/*
 * Picks the settings path, reports a missing file as the flags require, and otherwise reads it,
 * falling back to default settings when the read throws.
 */
#include "hack/HackSettings.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "config/SettingsFile.h"

namespace vg {

TSettings LoadHackSettings(const HackOptions& options, std::ostream& log) {
    const std::filesystem::path path = options.SettingsFile.empty()
                                           ? SettingsReadPath()
                                           : std::filesystem::path(options.SettingsFile);
    TSettings settings;
    if (path.empty()) {
        if (options.Verbose) {
            log << "vindelgang: no home folder to find settings in; drawing with the default "
                   "settings\n";
        }
        return settings;
    }
    std::error_code error;
    // The error_code overload reports failure without throwing, which matters outside the try
    // block. symlink_status does not follow links, so a link whose target is gone is not "not
    // found" here and goes on to the read.
    const auto type = std::filesystem::symlink_status(path, error).type();
    if (options.Verbose && options.SettingsFile.empty() &&
        type == std::filesystem::file_type::not_found) {
        log << "vindelgang: " << path.string()
            << " does not exist; drawing with the default settings\n";
        return settings;
    }
    if (!options.SettingsFile.empty() && type == std::filesystem::file_type::not_found) {
        log << "vindelgang: " << path.string()
            << ": no such file; drawing with the default settings\n";
        return settings;
    }
    try {
        ReadSettingsChecked(path, settings);
        if (options.Verbose) {
            log << "vindelgang: read the settings from " << path.string() << "\n";
        }
    } catch (const std::exception& failure) {
        log << "vindelgang: " << path.string() << ": " << failure.what()
            << "; drawing with the default settings\n";
        // The read fills `settings` in place, so anything stored before it threw is dropped; the
        // run never mixes file values with defaults.
        settings = TSettings{};
    }
    return settings;
}

}  // namespace vg
