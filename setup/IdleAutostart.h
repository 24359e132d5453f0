// "Start with my session": the entry in the user's autostart folder (the XDG autostart
// rules, which GNOME, KDE, Xfce, MATE, LXQt and others follow) that runs
// `vindelgang --idle` when the session starts.
#pragma once

#include <filesystem>
#include <string>

namespace vg {

// The entry's file: $XDG_CONFIG_HOME/autostart (an absolute one), else
// $HOME/.config/autostart. Empty when neither is known.
std::filesystem::path IdleAutostartPath(const char* xdgConfigHome, const char* home);

// The entry's text for the hack at `hackPath`, its Exec line quoted as the desktop-entry
// rules want.
std::string IdleAutostartEntry(const std::string& hackPath);

}  // namespace vg
