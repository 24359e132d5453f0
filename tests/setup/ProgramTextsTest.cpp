// What the settings program says, in both languages, for every outcome of "Add to
// XScreenSaver" and for a settings file it cannot read.
#include <gtest/gtest.h>

#include <string>

#include "setup/ProgramTexts.h"

namespace vg {
namespace {

// Each row pairs an outcome with a fragment of its English text (language 0) and of its Danish
// text (language 1). Matching fragments leaves the rest of the wording free to change; a new
// outcome needs a row here to be covered.
TEST(DaemonFileMessage, EveryOutcomeSaysWhatHappenedAndWhatToDo) {
    struct Case {
        TDaemonFileOutcome outcome;
        bool error;
        std::string english, danish;  // a part of each
    };
    const Case cases[] = {
        {TDaemonFileOutcome::Added, false,
         "has been added to the screen savers in /h/.xscreensaver",
         "er føjet til pauseskærmene i /h/.xscreensaver"},
        {TDaemonFileOutcome::AddedWithStandardList, false,
         "/h/.xscreensaver now holds XScreenSaver's standard list",
         "Vælg Vindelgang i xscreensaver-settings"},
        {TDaemonFileOutcome::AlreadyListed, false,
         "already among the screen savers in /h/.xscreensaver",
         "allerede blandt pauseskærmene i /h/.xscreensaver"},
        {TDaemonFileOutcome::NoStandardList, true,
         "(/etc/X11/app-defaults/XScreenSaver) was not found", "sudo apt install xscreensaver"},
        {TDaemonFileOutcome::Unreadable, true, "Unable to read /h/.xscreensaver (is a folder)",
         "Kan ikke læse /h/.xscreensaver (is a folder)"},
        {TDaemonFileOutcome::Unwritable, true, "Unable to write to /h/.xscreensaver",
         "Kan ikke skrive til /h/.xscreensaver"},
        {TDaemonFileOutcome::ChangedMeanwhile, true, "changed by another program", "Prøv igen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        // The reason goes in with every outcome, but only the Unreadable row looks for it in the
        // text.
        const TDaemonFileResult result{c.outcome, "is a folder"};
        const TProgramMessage english = DaemonFileMessage(result, "/h/.xscreensaver", 0);
        const TProgramMessage danish = DaemonFileMessage(result, "/h/.xscreensaver", 1);
        EXPECT_EQ(english.Error, c.error);
        EXPECT_EQ(danish.Error, c.error);
        EXPECT_NE(english.Text.find(c.english), std::string::npos) << english.Text;
        EXPECT_NE(danish.Text.find(c.danish), std::string::npos) << danish.Text;
        // A %s left in the text would mean a placeholder that was never filled with the path or
        // the reason.
        EXPECT_EQ(english.Text.find("%s"), std::string::npos);
        EXPECT_EQ(danish.Text.find("%s"), std::string::npos);
    }
}

TEST(SettingsUnreadableMessage, NamesTheFileTheReasonAndWhatOkDoes) {
    // The path holds a %s of its own, which must come out untouched. If the placeholders were
    // filled one after another by searching the growing text, the reason could land in the path as
    // /c/is a folder/Vindelgang.ini.
    EXPECT_EQ(SettingsUnreadableMessage("/c/%s/Vindelgang.ini", "is a folder", 0),
              "Unable to read /c/%s/Vindelgang.ini (is a folder). The settings shown are the "
              "defaults, and Ok will not replace the file.");
    EXPECT_EQ(SettingsUnreadableMessage("/c/Vindelgang.ini", "Permission denied", 1),
              "Kan ikke læse /c/Vindelgang.ini (Permission denied). Indstillingerne er "
              "standardværdierne, og Ok erstatter ikke filen.");
}

}  // namespace
}  // namespace vg
