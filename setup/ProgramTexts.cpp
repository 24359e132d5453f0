#include "setup/ProgramTexts.h"

#include <array>

namespace vg {

namespace {

struct TTextPair {
    TProgramText Text;
    std::string_view English;
    std::string_view Danish;
};

// clang-format off
constexpr std::array<TTextPair, 7> Texts{{
    {TProgramText::PreviewCaption, "Preview", "Eksempel"},
    {TProgramText::AddToXScreenSaver, "Add to &XScreenSaver", "Føj til &XScreenSaver"},
    {TProgramText::ProgramsAdded,
     "Vindelgang has been added to the screen savers in %s.",
     "Vindelgang er føjet til pauseskærmene i %s."},
    {TProgramText::ProgramsAlreadyListed,
     "Vindelgang is already among the screen savers in %s; nothing was changed.",
     "Vindelgang er allerede blandt pauseskærmene i %s; intet er ændret."},
    {TProgramText::ProgramsNoList,
     "%s has no list of screen savers; nothing was changed. Choose a screen saver in "
     "xscreensaver-settings once, then try again.",
     "%s har ingen liste over pauseskærme; intet er ændret. Vælg en pauseskærm i "
     "xscreensaver-settings én gang, og prøv så igen."},
    {TProgramText::ProgramsNoFile,
     "%s does not exist, so XScreenSaver has not been set up; nothing was changed. Start "
     "xscreensaver-settings once, then try again.",
     "%s findes ikke, så XScreenSaver er ikke sat op; intet er ændret. Start "
     "xscreensaver-settings én gang, og prøv så igen."},
    {TProgramText::HackNotFound,
     "Unable to find the screen saver program %s",
     "Kan ikke finde pauseskærmsprogrammet %s"},
}};
// clang-format on

}  // namespace

std::string_view ProgramText(TProgramText text, int language) {
    for (const TTextPair& pair : Texts) {
        if (pair.Text == text) {
            return language == 1 ? pair.Danish : pair.English;
        }
    }
    return {};
}

TProgramText ProgramsOutcomeText(TProgramsEdit edit) {
    switch (edit) {
        case TProgramsEdit::Added:
            return TProgramText::ProgramsAdded;
        case TProgramsEdit::AlreadyListed:
            return TProgramText::ProgramsAlreadyListed;
        case TProgramsEdit::NoProgramsList:
            break;
    }
    return TProgramText::ProgramsNoList;
}

std::string FormatText(std::string_view text, std::string_view value) {
    const std::size_t at = text.find("%s");
    if (at == std::string_view::npos) {
        return std::string(text);
    }
    std::string out(text.substr(0, at));
    out.append(value);
    out.append(text.substr(at + 2));
    return out;
}

}  // namespace vg
