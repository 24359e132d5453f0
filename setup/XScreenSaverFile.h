// "Add to XScreenSaver": our entry added to the programs list of the user's
// ~/.xscreensaver, the file the X11 screen-saver daemon reads its settings from.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/FileSettle.h"

namespace vg {

// Where the daemon keeps its built-in settings, with its standard programs list
// (Debian's xscreensaver package installs it here).
inline constexpr std::string_view DaemonDefaultsFile = "/etc/X11/app-defaults/XScreenSaver";

enum class TDaemonFileOutcome {
    Added,                  // our entry added to the file's list
    AddedWithStandardList,  // the file (or its list) was missing: the daemon's standard list and
                            // ours
    AlreadyListed,          // an entry runs the program already; nothing written
    NoStandardList,         // no list to start from: the daemon seems not to be installed
    Unreadable,             // the file exists and cannot be read (Reason says why)
    Unwritable,             // the file could not be written
    ChangedMeanwhile,       // another program changed the file while we wrote it, twice over
};

struct TDaemonFileResult {
    TDaemonFileOutcome Outcome;
    std::string Reason;  // for Unreadable
};

// The daemon's standard programs list from the text of its defaults file: the
// value of the "*programs:" resource as the lines of a "programs:" resource of
// the user's file (the first line's "*" dropped, every other byte kept), or
// nothing when the text has no such resource.
std::optional<std::string> StandardProgramsResource(std::string_view defaultsText);

// Adds our entry to `file`. When the file does not exist, or has no programs
// list, the list starts as the daemon's standard one from `defaults` (which must
// then exist). Every other byte of an existing file is kept, and the file is
// replaced as settings files are (links followed, mode kept, never over a file
// the user may not write).
//
// The file is read again just before it is replaced: when another program
// changed it meanwhile, ours is not written over it, and the whole addition is
// made once more on the new text; a second change gives ChangedMeanwhile.
// `beforeReplace` (for tests) runs between reading and replacing each time. A file
// that another program is still writing is waited for (`settle`) before it is read;
// one that does not come to rest gives ChangedMeanwhile.
TDaemonFileResult AddToDaemonFile(const std::filesystem::path& file,
                                  const std::filesystem::path& defaults,
                                  const std::function<void()>& beforeReplace = {},
                                  const TSettle& settle = {});

}  // namespace vg
