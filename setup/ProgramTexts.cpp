/*
 * Picks a message in English or Danish from one constant table and fills its "%s" marks with file
 * names and reasons. ProgramText finds the template, FormatText puts the values in by position,
 * and the two message builders at the end join these steps, DaemonFileMessage also settling
 * whether an outcome counts as an error. Nothing is stored between calls, so the order of calls
 * does not matter.
 */
#include "setup/ProgramTexts.h"

#include <array>

namespace vg {

namespace {

// Both languages of a row must hold the same "%s" marks in the same order, as FormatText fills
// them by position. The views point at string literals, so ProgramText can hand them out without
// copying.
struct TTextPair {
    TProgramText Text;
    std::string_view English;
    std::string_view Danish;
};

// clang-format off
constexpr std::array<TTextPair, 15> Texts{{
    {TProgramText::PreviewCaption, "Preview", "Eksempel"},
    {TProgramText::AddToXScreenSaver, "Add to &XScreenSaver", "Føj til &XScreenSaver"},
    {TProgramText::ProgramsAdded,
     "Vindelgang has been added to the screen savers in %s.",
     "Vindelgang er føjet til pauseskærmene i %s."},
    {TProgramText::ProgramsAddedWithStandardList,
     "%s now holds XScreenSaver's standard list of screen savers, with Vindelgang added. "
     "Choose Vindelgang in xscreensaver-settings.",
     "%s indeholder nu XScreenSavers standardliste over pauseskærme, med Vindelgang tilføjet. "
     "Vælg Vindelgang i xscreensaver-settings."},
    {TProgramText::ProgramsAlreadyListed,
     "Vindelgang is already among the screen savers in %s; nothing was changed.",
     "Vindelgang er allerede blandt pauseskærmene i %s; intet er ændret."},
    {TProgramText::ProgramsNoStandardList,
     "XScreenSaver's standard list of screen savers (%s) was not found, so XScreenSaver seems "
     "not to be installed; nothing was changed. Install it (on Debian: sudo apt install "
     "xscreensaver), then try again.",
     "XScreenSavers standardliste over pauseskærme (%s) blev ikke fundet, så XScreenSaver ser "
     "ikke ud til at være installeret; intet er ændret. Installér det (på Debian: sudo apt "
     "install xscreensaver), og prøv så igen."},
    {TProgramText::ProgramsUnreadable,
     "Unable to read %s (%s); nothing was changed.",
     "Kan ikke læse %s (%s); intet er ændret."},
    {TProgramText::ProgramsUnwritable,
     "Unable to write to %s; nothing was changed. Check that you may write the file and its "
     "folder, then try again.",
     "Kan ikke skrive til %s; intet er ændret. Kontrollér, at du må skrive filen og dens mappe, "
     "og prøv så igen."},
    {TProgramText::ProgramsChangedMeanwhile,
     "%s was changed by another program while Vindelgang was being added; nothing was changed. "
     "Try again.",
     "%s blev ændret af et andet program, mens Vindelgang blev tilføjet; intet er ændret. "
     "Prøv igen."},
    {TProgramText::HackNotFound,
     "Unable to find the screen saver program %s",
     "Kan ikke finde pauseskærmsprogrammet %s"},
    {TProgramText::SettingsUnreadable,
     "Unable to read %s (%s). The settings shown are the defaults, and Ok will not replace "
     "the file.",
     "Kan ikke læse %s (%s). Indstillingerne er standardværdierne, og Ok erstatter ikke filen."},
    {TProgramText::TestFailed,
     "The screen saver could not start: %s",
     "Pauseskærmen kunne ikke starte: %s"},
    {TProgramText::StartAfterLabel, "Start by itself after", "Start af sig selv efter"},
    {TProgramText::IdleMinutesLabel,
     "minutes without input (0: never)",
     "minutter uden brug (0: aldrig)"},
    {TProgramText::StartWithSession, "Start with my &session", "Start med min &session"},
}};
// clang-format on

}  // namespace

std::string_view ProgramText(TProgramText text, int language) {
    // Rows are found by their Text value, not by position, so the table may be reordered freely.
    for (const TTextPair& pair : Texts) {
        if (pair.Text == text) {
            // Only 1 selects Danish; 0, -1 or 2 all give English.
            return language == 1 ? pair.Danish : pair.English;
        }
    }
    // An enumerator without a row ends here and shows as an empty text, so add the row together
    // with the enumerator.
    return {};
}

std::string FormatText(std::string_view text, std::string_view value) {
    const std::size_t at = text.find("%s");
    if (at == std::string_view::npos) {
        // Without a mark the text comes back whole and the value is dropped.
        return std::string(text);
    }
    std::string out(text.substr(0, at));
    out.append(value);
    // A mark at the very end gives at + 2 == text.size(), for which substr returns an empty view
    // instead of throwing.
    out.append(text.substr(at + 2));
    return out;
}

std::string FormatText(std::string_view text, std::string_view first, std::string_view second) {
    const std::size_t at = text.find("%s");
    if (at == std::string_view::npos) {
        return std::string(text);
    }
    std::string out(text.substr(0, at));
    out.append(first);
    // Only the rest of the template is searched for the second mark. With "a%s" and "denied",
    // "Unable to read %s (%s)" becomes "Unable to read a%s (denied)"; searching the joined string
    // would fill the mark inside the file name instead.
    out.append(FormatText(text.substr(at + 2), second));
    return out;
}

TProgramMessage DaemonFileMessage(const TDaemonFileResult& result,
                                  const std::filesystem::path& file, int language) {
    // Covers the outcomes whose text names just the user's file; the two that need another file or
    // a reason build their message themselves.
    const auto Say = [&](TProgramText text, bool error) {
        return TProgramMessage{FormatText(ProgramText(text, language), file.string()), error};
    };
    switch (result.Outcome) {
        case TDaemonFileOutcome::Added:
            return Say(TProgramText::ProgramsAdded, false);
        case TDaemonFileOutcome::AddedWithStandardList:
            return Say(TProgramText::ProgramsAddedWithStandardList, false);
        case TDaemonFileOutcome::AlreadyListed:
            return Say(TProgramText::ProgramsAlreadyListed, false);
        case TDaemonFileOutcome::NoStandardList:
            // Names the daemon's defaults file, the one that was not found, so `file` is not used
            // here.
            return TProgramMessage{
                FormatText(ProgramText(TProgramText::ProgramsNoStandardList, language),
                           DaemonDefaultsFile),
                true};
        case TDaemonFileOutcome::Unreadable:
            // The only outcome that shows result.Reason, as its text has a second mark.
            return TProgramMessage{
                FormatText(ProgramText(TProgramText::ProgramsUnreadable, language), file.string(),
                           result.Reason),
                true};
        case TDaemonFileOutcome::Unwritable:
            return Say(TProgramText::ProgramsUnwritable, true);
        case TDaemonFileOutcome::ChangedMeanwhile:
            return Say(TProgramText::ProgramsChangedMeanwhile, true);
    }
    // The switch has no default, so compilers can warn when a new outcome lacks a case. A value
    // outside the cases gives an empty text that is not marked as an error.
    return {};
}

std::string SettingsUnreadableMessage(const std::filesystem::path& file, std::string_view reason,
                                      int language) {
    return FormatText(ProgramText(TProgramText::SettingsUnreadable, language), file.string(),
                      reason);
}

}  // namespace vg
