// Where the settings file lives on Windows: the user's roaming application
// data, or the Windows directory where earlier versions kept it.
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <string>
#include <system_error>

#include "config/SettingsFile.h"

namespace vg {

namespace {

std::filesystem::path LegacySettingsPath() {
    char buffer[MAX_PATH + 1] = {};
    const UINT length = ::GetWindowsDirectoryA(buffer, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH)
        return {};
    return std::filesystem::path(std::string(buffer, length)) / "Vindelgang.ini";
}

}  // namespace

std::filesystem::path SettingsWritePath() {
    PWSTR folder = nullptr;
    std::filesystem::path path;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder))) {
        path = std::filesystem::path(folder) / L"Vindelgang" / L"Vindelgang.ini";
    }
    ::CoTaskMemFree(folder);
    return path;
}

std::filesystem::path SettingsReadPath() {
    const std::filesystem::path user = SettingsWritePath();
    std::error_code error;
    if (!user.empty() && std::filesystem::exists(user, error))
        return user;
    // Until the first write creates the user's own file, the old shared one holds the settings.
    const std::filesystem::path legacy = LegacySettingsPath();
    return legacy.empty() ? user : legacy;
}

bool CreateSettingsFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return !error;
}

}  // namespace vg
