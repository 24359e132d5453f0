/*
 * Checks the editing of the programs list purely on strings, with no file touched.
 * AddToProgramsList takes the whole text of a settings file and hands back an outcome and a text,
 * which the tests compare byte by byte with a full expected text, so a stray change anywhere
 * fails. ProgramsListHas takes only the value of the list, without its "programs:" name. To read
 * the literals: \\n is the two characters backslash and n, which separate entries, while \\\n is a
 * backslash before a real line end, which continues the value on the next line.
 */
#include <gtest/gtest.h>

#include <string>

#include "setup/XScreenSaverPrograms.h"

namespace vg {
namespace {

// A file as the daemon writes it: resources, the programs list over several
// continued lines, entries with visuals, names and disabled ones.
const std::string DaemonFile =
    "# XScreenSaver Preferences File\n"
    "timeout:\t0:10:00\n"
    "mode:\t\trandom\n"
    "programs:\t\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\t  maze -root\t\t\t\t    \\n\\\n"
    "  GL: \t\t\t\t  superquadrics -root\t\t    \\n\\\n"
    "-\t\t\t\t  \"Flame\" xflame -root\t\t    \\n\\\n"
    "\t\t\t\t  zoom -root -lenses\t\t\t    \\n\\n\n"
    "\n"
    "pointerHysteresis:\t10\n";

TEST(AddToProgramsList, AddsOneLineBeforeTheListsLastAndKeepsEveryOtherByte) {
    const TProgramsChange change = AddToProgramsList(DaemonFile);
    // Stops here on another outcome, since the text comparison below only makes sense after an
    // insertion.
    ASSERT_EQ(change.Edit, TProgramsEdit::Added);
    // Indented like its neighbours, with four tabs and two blanks. It closes with the separator
    // and then a continuation backslash, because the zoom line follows; without the backslash the
    // list would end here and lose zoom.
    const std::string added = "\t\t\t\t  \"Vindelgang\"  vindelgang --root \\n\\\n";
    // The search text starts with the indentation, so the position is the start of the zoom line
    // and the new line goes in whole before it.
    const std::size_t at = DaemonFile.find("\t\t\t\t  zoom");
    EXPECT_EQ(change.Text, DaemonFile.substr(0, at) + added + DaemonFile.substr(at));
}

// Feeds the first result back in: a second run must recognise the entry as the first one wrote it,
// or each run would add a duplicate.
TEST(AddToProgramsList, TheAddedEntryIsFoundAfterwards) {
    const TProgramsChange once = AddToProgramsList(DaemonFile);
    const TProgramsChange twice = AddToProgramsList(once.Text);
    EXPECT_EQ(twice.Edit, TProgramsEdit::AlreadyListed);
    EXPECT_EQ(twice.Text, once.Text);
}

// A backslash before CR LF continues the line just as one before LF does, and the inserted line
// must end in CR LF too, so that the file does not end up with mixed line ends.
TEST(AddToProgramsList, KeepsWindowsLineEnds) {
    const std::string file =
        "programs: \\\r\n  maze -root \\n\\\r\n  zoom -root \\n\r\nmode: one\r\n";
    EXPECT_EQ(AddToProgramsList(file).Text,
              "programs: \\\r\n  maze -root \\n\\\r\n  \"Vindelgang\"  vindelgang --root \\n\\\r\n"
              "  zoom -root \\n\r\nmode: one\r\n");
}

// Entries continued over several lines stay whole: the new entry goes in after the last
// line that ends an entry, before the list's last entry, whatever the lines of that entry.
TEST(AddToProgramsList, EntriesContinuedOverLinesStayWhole) {
    // In the first case "bar -root" ends in a bare backslash without a separator, so its entry
    // runs on into "-speed 3"; the last line that ends an entry before it is maze's, and the new
    // line goes after that one. When the first entry starts on the header's line there is no such
    // place before it, so the new entry goes last and takes no continuation backslash.
    struct Case {
        const char* what;
        std::string file, expected;
    } cases[] = {
        {"the last entry over two lines",
         "programs: \\\n  maze -root \\n\\\n  bar -root \\\n    -speed 3 \\n\nmode: one\n",
         "programs: \\\n  maze -root \\n\\\n  \"Vindelgang\"  vindelgang --root \\n\\\n"
         "  bar -root \\\n    -speed 3 \\n\nmode: one\n"},
        {"the last entry over three lines, without a final separator",
         "programs: \\\n  maze -root \\n\\\n  bar \\\n  -root \\\n  -speed 3\n",
         "programs: \\\n  maze -root \\n\\\n  \"Vindelgang\"  vindelgang --root \\n\\\n"
         "  bar \\\n  -root \\\n  -speed 3\n"},
        {"an entry over two lines before the last",
         "programs: \\\n  bar -root \\\n    -speed 3 \\n\\\n  zoom -root \\n\n",
         "programs: \\\n  bar -root \\\n    -speed 3 \\n\\\n"
         "  \"Vindelgang\"  vindelgang --root \\n\\\n  zoom -root \\n\n"},
        {"the only entry over two lines: after the header",
         "programs: \\\n  bar -root \\\n    -speed 3 \\n\n",
         "programs: \\\n  \"Vindelgang\"  vindelgang --root \\n\\\n  bar -root \\\n"
         "    -speed 3 \\n\n"},
        {"the first entry on the header's line, continued",
         "programs: bar -root \\\n    -speed 3 \\n\n",
         "programs: bar -root \\\n    -speed 3 \\n\\\n\t\t\"Vindelgang\"  vindelgang --root \\n\n"},
        {"a list ending in a blank continued line",
         "programs: \\\n  maze -root \\n\\\n  bar -root \\\n    -speed 3 \\n\\\n\nmode: one\n",
         "programs: \\\n  maze -root \\n\\\n  bar -root \\\n    -speed 3 \\n\\\n"
         "  \"Vindelgang\"  vindelgang --root \\n\\\n\nmode: one\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TProgramsChange change = AddToProgramsList(c.file);
        EXPECT_EQ(change.Edit, TProgramsEdit::Added);
        EXPECT_EQ(change.Text, c.expected);
    }
}

// With no line to insert before, the header's line is continued instead. After "maze -root" that
// takes a separator and a backslash; after a bare "programs:" the backslash alone, as there is no
// entry to separate. A missing final line end stays missing.
TEST(AddToProgramsList, AListOnOneLineBecomesTwoLines) {
    struct Case {
        std::string file, expected;
    } cases[] = {
        {"programs: maze -root\nmode: random\n",
         "programs: maze -root \\n\\\n\t\t\"Vindelgang\"  vindelgang --root \\n\nmode: random\n"},
        {"programs:\nmode: random\n",
         "programs:\\\n\t\t\"Vindelgang\"  vindelgang --root \\n\nmode: random\n"},
        // The last line of a file without a final line end.
        {"mode: random\nprograms:",
         "mode: random\nprograms:\\\n\t\t\"Vindelgang\"  vindelgang --root \\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const TProgramsChange change = AddToProgramsList(c.file);
        EXPECT_EQ(change.Edit, TProgramsEdit::Added);
        EXPECT_EQ(change.Text, c.expected);
    }
}

// The name must stand at the start of a line and match as a whole: neither "# programs:" nor
// "myprograms:" is the list. The text comes back unchanged even then.
TEST(AddToProgramsList, ChangesNothingWithoutAList) {
    for (const std::string file : {"", "mode: random\n", "# programs: maze\n", "myprograms: x\n"}) {
        SCOPED_TRACE(file);
        const TProgramsChange change = AddToProgramsList(file);
        EXPECT_EQ(change.Edit, TProgramsEdit::NoProgramsList);
        EXPECT_EQ(change.Text, file);
    }
}

// What counts is the command of an entry, after an optional dash, visual and quoted name, and
// compared by its last path component. The word as an argument of maze, or as the start of a
// longer name such as vindelgang-settings, is no match.
TEST(ProgramsListHas, FindsTheProgramInAnyFormOfEntry) {
    struct Case {
        const char* list;
        bool has;
    } cases[] = {
        {" vindelgang --root ", true},
        {"maze -root \\n vindelgang -root", true},
        {"- vindelgang --root", true},  // disabled entries count: the user chose to disable it
        {"GL: \"Vindelgang\" vindelgang --root", true},
        {"-default: \"Maze (ours)\"  /usr/libexec/xscreensaver/vindelgang --root", true},
        {"\"vindelgang\" maze -root", false},  // only the display name
        {"vindelgang-settings", false},
        {"maze -root -vindelgang", false},
        {"", false},
        {"\"unclosed vindelgang", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(ProgramsListHas(c.list, "vindelgang"), c.has);
    }
}

// The backslash and line end drop out when the value is joined, so "vindel" and "gang" make one
// word. A search line by line would miss it and add the entry twice.
TEST(AddToProgramsList, AnEntryOnAContinuedLineCounts) {
    const std::string file = "programs: maze -root \\n vindel\\\ngang -root\n";
    EXPECT_EQ(AddToProgramsList(file).Edit, TProgramsEdit::AlreadyListed);
}

// Odd but valid files, as the daemon reads them (tests/x11/daemon-files has each of them
// read by the daemon itself): the entry goes into the list the daemon uses, and the file
// is otherwise kept byte for byte.
TEST(AddToProgramsList, OddFilesAsTheDaemonReadsThem) {
    // Kept without indentation, separator or line end, so that each expected text below spells out
    // those bytes itself.
    const std::string ours = "\"Vindelgang\"  vindelgang --root";
    struct Case {
        const char* what;
        std::string file, expected;
        // The outcome varies here, unlike in the tables above; where it is NoProgramsList, the
        // expected text equals the input.
        TProgramsEdit edit;
    } cases[] = {
        {"two lists: the daemon takes the last",
         "programs: a \\n\\\n  b \\n\nmode: one\nprograms: c \\n\\\n  d \\n\n",
         "programs: a \\n\\\n  b \\n\nmode: one\nprograms: c \\n\\\n  " + ours +
             " \\n\\\n  d \\n\n",
         TProgramsEdit::Added},
        {"a programs line inside another resource's continued value is no list",
         "text: one \\\nprograms: x\nprograms: c \\n\\\n  d \\n\n",
         "text: one \\\nprograms: x\nprograms: c \\n\\\n  " + ours + " \\n\\\n  d \\n\n",
         TProgramsEdit::Added},
        {"a backslash at the very end of the file",
         "programs: c \\n\\\n  d \\n\\",
         "programs: c \\n\\\n  " + ours + " \\n\\\n  d \\n\\",
         TProgramsEdit::Added},
        {"an escaped backslash in an entry and a backslash at the end",
         "programs: c \\n\\\n  \"Old\" d -text \"a\\\\b\" \\n\\",
         "programs: c \\n\\\n  " + ours + " \\n\\\n  \"Old\" d -text \"a\\\\b\" \\n\\",
         TProgramsEdit::Added},
        // The daemon takes neither as its list (it runs its own standard list), so neither
        // is ours to change.
        {"a blank before the colon", "programs : c \\n\\\n  d \\n\n",
         "programs : c \\n\\\n  d \\n\n", TProgramsEdit::NoProgramsList},
        {"line ends of CR alone: one line for the daemon",
         "fade: False\rprograms: c \\n\\\r  d \\n\r",
         "fade: False\rprograms: c \\n\\\r  d \\n\r", TProgramsEdit::NoProgramsList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TProgramsChange change = AddToProgramsList(c.file);
        EXPECT_EQ(change.Edit, c.edit);
        EXPECT_EQ(change.Text, c.expected);
    }
}

}  // namespace
}  // namespace vg
