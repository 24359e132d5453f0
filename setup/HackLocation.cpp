/*
 * Builds the ordered list of places where the hack may be, picks the first that passes the
 * caller's test, and forms the command that runs it. The disk is consulted only through that test,
 * so the list can name files that do not exist.
 */
#include "setup/HackLocation.h"

namespace vg {

std::vector<std::filesystem::path> HackCandidates(const std::filesystem::path& ownFolder,
                                                  std::string_view pathVariable) {
    std::vector<std::filesystem::path> candidates;
    if (!ownFolder.empty()) {
        candidates.push_back(ownFolder / HackName);
        // For /usr/bin this gives /usr/libexec/xscreensaver/vindelgang.
        candidates.push_back((ownFolder.parent_path() / "libexec" / "xscreensaver" / HackName));
    }
    while (true) {
        const std::size_t colon = pathVariable.find(':');
        // With no colon left, npos as the length takes the whole remainder, so the last entry is
        // handled too.
        const std::string_view folder = pathVariable.substr(0, colon);
        // An empty or relative entry would run whatever the current folder holds.
        if (!folder.empty() && folder.front() == '/') {
            candidates.push_back(std::filesystem::path(folder) / HackName);
        }
        // Without this exit npos + 1 would wrap to 0, remove nothing and loop forever.
        if (colon == std::string_view::npos) {
            break;
        }
        pathVariable.remove_prefix(colon + 1);
    }
    candidates.push_back(std::filesystem::path(HackFolder) / HackName);
    return candidates;
}

std::optional<std::filesystem::path> FindHack(
    const std::filesystem::path& ownFolder, std::string_view pathVariable,
    const std::function<bool(const std::filesystem::path&)>& isExecutable) {
    for (const std::filesystem::path& candidate : HackCandidates(ownFolder, pathVariable)) {
        if (isExecutable(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::vector<std::string> TestCommand(const std::filesystem::path& hack,
                                     const std::filesystem::path& settingsFile) {
    return {hack.string(), "--fullscreen", "--settings", settingsFile.string()};
}

}  // namespace vg
