// Moving the settings record to and from Vindelgang.ini, section "Vindelgang".
#pragma once

#include <filesystem>

#include "config/FileSettle.h"

#include "config/Settings.h"

namespace vg {

class IniFile;

// Reads the user's file into the global Settings (SettingsReadPath).
void ReadSettings();
// Writes the global Settings to the user's file (SettingsWritePath), creating
// its folder when needed (CreateSettingsFolder).
void WriteSettings();

// Reads every key of the file into `settings`; a missing key or file leaves the
// field as it is. A colour that is no colour raises EConvertError at that key,
// with the earlier fields read and the later ones untouched. Never creates a file.
void ReadSettingsFrom(const std::filesystem::path& path, TSettings& settings);
// The same, except that a file that exists and cannot be read (no permission, a
// folder or a pipe under the name, larger than MaxProfileFileBytes) raises
// EReadError with the reason, the record untouched. For the programs that say so
// rather than draw silently with the defaults.
void ReadSettingsChecked(const std::filesystem::path& path, TSettings& settings);
// The same from a file already in memory.
void ReadSettingsFrom(const IniFile& file, TSettings& settings);

// Writes Version and the written keys of the settings table, in its order, every
// other line of the file kept. All or nothing: on failure EWriteError is raised and
// the file is as it was. A file that another program is still writing is waited for
// (`settle`); one that does not come to rest is not saved over (EWriteError).
void WriteSettingsTo(const std::filesystem::path& path, const TSettings& settings,
                     const TSettle& settle = {});
// The same writes into a file in memory, in the same order.
void WriteSettingsInto(IniFile& file, const TSettings& settings);

// As above; while `path` does not exist yet, the new file starts from the lines
// of `startFrom` (the older file the settings were read from), so keys that are
// read but never written survive the move.
void WriteSettingsTo(const std::filesystem::path& path, const TSettings& settings,
                     const std::filesystem::path& startFrom);

// True when the file has the section the settings are read from (a file without it
// gives every field its default).
bool HoldsSettings(const IniFile& file);

// Where the settings are read from and written to on this platform. Windows:
// %APPDATA%\Vindelgang\Vindelgang.ini, read from the Windows directory's
// Vindelgang.ini while the former does not exist. Elsewhere:
// $XDG_CONFIG_HOME/vindelgang/Vindelgang.ini (default ~/.config).
std::filesystem::path SettingsReadPath();
std::filesystem::path SettingsWritePath();

// Creates the folder of the settings file with the folders above it that are
// missing. Outside Windows each new folder is private to the user (0700), as the
// XDG base-directory rules ask; existing ones keep their permissions. False when
// a folder cannot be made.
bool CreateSettingsFolder(const std::filesystem::path& folder);

}  // namespace vg
