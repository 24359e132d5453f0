// Where the settings program finds the hack that its Test runs, and how it runs it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vg {

inline constexpr std::string_view HackName = "vindelgang";
inline constexpr std::string_view HackFolder = "/usr/libexec/xscreensaver";

// In the order they are tried: beside the settings program (the build tree), the
// hack folder of the settings program's own installation (<prefix>/bin ->
// <prefix>/libexec/xscreensaver), each absolute folder of PATH, the daemon's folder.
std::vector<std::filesystem::path> HackCandidates(const std::filesystem::path& ownFolder,
                                                  std::string_view pathVariable);

// The first candidate that is an executable file.
std::optional<std::filesystem::path> FindHack(
    const std::filesystem::path& ownFolder, std::string_view pathVariable,
    const std::function<bool(const std::filesystem::path&)>& isExecutable);

// The hack's arguments for a Test, program first: full screen with the given file.
std::vector<std::string> TestCommand(const std::filesystem::path& hack,
                                     const std::filesystem::path& settingsFile);

}  // namespace vg
