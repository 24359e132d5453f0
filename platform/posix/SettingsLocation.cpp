// Where the settings file lives outside Windows: the XDG configuration folder.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

bool CreateSettingsFolder(const std::filesystem::path& folder) {
    struct stat s {};
    if (::stat(folder.c_str(), &s) == 0)
        return S_ISDIR(s.st_mode);
    if (folder.has_parent_path() && folder.parent_path() != folder &&
        !CreateSettingsFolder(folder.parent_path())) {
        return false;
    }
    // Another program may make it at the same moment; that is as good.
    return ::mkdir(folder.c_str(), 0700) == 0 ||
           (errno == EEXIST && ::stat(folder.c_str(), &s) == 0 && S_ISDIR(s.st_mode));
}

std::filesystem::path SettingsReadPath() {
    return SettingsWritePath();
}

}  // namespace vg
