#pragma once

// Where the system-command hook keeps its counts, shared with the tests that read them.
#include <cstdio>
#include <string>

namespace vg::test {
inline constexpr const char* SysCommandStateKey = "Software\\Vindelgang Tests SysCommands";
inline constexpr const char* SysCommandProcessValue = "LastProcess";

// One count per command, e.g. "F140" for SC_SCREENSAVE.
inline std::string SysCommandValueName(unsigned long long command) {
    char name[24];
    std::snprintf(name, sizeof name, "%04llX", command);
    return name;
}
}  // namespace vg::test
