// Adding the hack to the X11 screen-saver daemon's list of programs in the user's
// ~/.xscreensaver, a file of "name: value" resources. The list is the value of
// "programs:", written over many lines joined by a backslash at each line's end;
// its entries are separated by "\n" (backslash, n), each optionally disabled by a
// leading "-", given a visual ("GL:") and a quoted display name before the command.
#pragma once

#include <string>
#include <string_view>

namespace vg {

// Our entry as the daemon's own entries look (without indentation and separator).
inline constexpr std::string_view VindelgangProgramsEntry = "\"Vindelgang\"  vindelgang --root";
inline constexpr std::string_view VindelgangProgram = "vindelgang";

enum class TProgramsEdit {
    Added,
    AlreadyListed,   // an entry runs the program already, enabled or not
    NoProgramsList,  // the file has no "programs:" resource; the daemon's built-in list applies
};

struct TProgramsChange {
    TProgramsEdit Edit;
    std::string Text;  // the whole file, changed only when Added
};

// The file with `entry` added as a line of its own at the end of the programs list,
// every other byte kept; nothing is changed when an entry already runs `program`
// or the file has no list.
TProgramsChange AddToProgramsList(std::string_view fileText,
                                  std::string_view entry = VindelgangProgramsEntry,
                                  std::string_view program = VindelgangProgram);

// Whether an entry of the list value (continuations already joined) runs `program`,
// by its bare name or by a path ending in it.
bool ProgramsListHas(std::string_view listValue, std::string_view program);

}  // namespace vg
