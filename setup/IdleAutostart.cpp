#include "setup/IdleAutostart.h"

namespace vg {

namespace {

// An argument of an Exec line: in double quotes when it holds anything but plain
// characters, with ", `, $ and \ escaped by a backslash; a backslash is itself escaped
// once more because the whole value is a string of the desktop-entry format.
std::string ExecArgument(const std::string& argument) {
    if (argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`=%") == std::string::npos &&
        !argument.empty()) {
        return argument;
    }
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$') {
            quoted += "\\\\";
        } else if (c == '\\') {
            quoted += "\\\\\\";
        }
        if (c == '%') {
            quoted += '%';
        }
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::filesystem::path IdleAutostartPath(const char* xdgConfigHome, const char* home) {
    std::filesystem::path folder;
    if (xdgConfigHome != nullptr && *xdgConfigHome == '/') {
        folder = xdgConfigHome;
    } else if (home != nullptr && *home == '/') {
        folder = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return folder / "autostart" / "vindelgang-idle.desktop";
}

std::string IdleAutostartEntry(const std::string& hackPath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Vindelgang\n"
           "Comment=Starts the Vindelgang screen saver when the session is idle\n"
           "Exec=" +
           ExecArgument(hackPath) +
           " --idle\n"
           "Icon=vindelgang\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

}  // namespace vg
