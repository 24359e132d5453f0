// Where the settings file lives outside Windows: the XDG configuration folder.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "config/SettingsFile.h"

namespace vg {

namespace {

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        return home;
    if (const passwd* entry = ::getpwuid(::getuid());
        entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path SettingsWritePath() {
    std::filesystem::path folder;
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
        folder = config;
    } else {
        const std::filesystem::path home = HomeFolder();
        if (home.empty())
            return {};
        folder = home / ".config";
    }
    return folder / "vindelgang" / "Vindelgang.ini";
}

std::filesystem::path SettingsReadPath() {
    return SettingsWritePath();
}

}  // namespace vg
