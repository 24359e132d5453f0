// Texts of the Linux settings program that the Windows dialog does not have, in the
// dialog's two languages (index as LanguageIndex gives it: 0 English, 1 Danish).
// "%s" stands for a file name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "setup/XScreenSaverFile.h"

namespace vg {

enum class TProgramText {
    PreviewCaption,     // the frame around the live preview
    AddToXScreenSaver,  // the button; "&" marks its accelerator
    // The outcomes of AddToDaemonFile; %s is the user's file, except where told.
    ProgramsAdded,
    ProgramsAddedWithStandardList,
    ProgramsAlreadyListed,
    ProgramsNoStandardList,  // %s is the daemon's defaults file
    ProgramsUnreadable,      // %s the file, then %s the reason
    ProgramsUnwritable,
    ProgramsChangedMeanwhile,
    HackNotFound,        // Test found no program to run; %s is the program's name
    SettingsUnreadable,  // %s the settings file, then %s the reason
    TestFailed,          // the saver of a Test ended at once; %s is what it said
    // The Linux saver's own start by idle time (vindelgang --idle).
    StartAfterLabel,     // before the minutes
    IdleMinutesLabel,    // after the minutes
    StartWithSession,    // the switch; "&" marks its accelerator
};

std::string_view ProgramText(TProgramText text, int language);

// `text` with its first "%s" replaced by `value`.
std::string FormatText(std::string_view text, std::string_view value);
// `text` with its first two "%s" replaced by `first` and `second` (a "%s" within
// `first` stays as it is).
std::string FormatText(std::string_view text, std::string_view first, std::string_view second);

// What the settings program says after "Add to XScreenSaver", and whether it is an
// error (shown as one) or news.
struct TProgramMessage {
    std::string Text;
    bool Error = false;
};
TProgramMessage DaemonFileMessage(const TDaemonFileResult& result,
                                  const std::filesystem::path& file, int language);

// What the settings program says at its start when the settings file exists and
// cannot be read.
std::string SettingsUnreadableMessage(const std::filesystem::path& file, std::string_view reason,
                                      int language);

}  // namespace vg
