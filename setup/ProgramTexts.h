// Texts of the Linux settings program that the Windows dialog does not have, in the
// dialog's two languages (index as LanguageIndex gives it: 0 English, 1 Danish).
// "%s" stands for a file name.
#pragma once

#include <string>
#include <string_view>

#include "setup/XScreenSaverPrograms.h"

namespace vg {

enum class TProgramText {
    PreviewCaption,         // the frame around the live preview
    AddToXScreenSaver,      // the button; "&" marks its accelerator
    ProgramsAdded,          // TProgramsEdit::Added
    ProgramsAlreadyListed,  // TProgramsEdit::AlreadyListed
    ProgramsNoList,         // TProgramsEdit::NoProgramsList
    ProgramsNoFile,         // the daemon's file does not exist
    HackNotFound,           // Test found no program to run; %s is the program's name
};

std::string_view ProgramText(TProgramText text, int language);

// The text for an outcome of AddToProgramsList.
TProgramText ProgramsOutcomeText(TProgramsEdit edit);

// `text` with its first "%s" replaced by `value`.
std::string FormatText(std::string_view text, std::string_view value);

}  // namespace vg
