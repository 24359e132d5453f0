/*
 * Checks how the settings record is saved to and loaded from the [Vindelgang] section of an ini
 * file, and what happens to the file when that fails. Most tests store raw bytes in a temporary
 * folder, run the reader or writer on them, and compare both the record and the exact bytes left
 * behind. A second thread or a child process stands in where another writer or a size limit is
 * needed. The location tests instead go through the environment and the global Settings record,
 * which are shared by the whole process and must be put back afterwards.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>

#include "config/Errors.h"
#include "config/FileReplace.h"
#include "config/IniFile.h"
#include "config/SettingsFile.h"
#include "tests/config/TempFolder.h"

namespace vg {
namespace {

// The tuple holds references into the record, so nothing is copied and the record must outlive it.
// Same compares just what is listed here: a field added to TSettings but not to this list could
// differ without a test noticing.
auto Fields(const TSettings& s) {
    return std::tie(s.Sprog, s.PauseSek, s.PauseMin, s.Baggrundsfarve, s.MonitorTurnOffPrevent,
                    s.MonitorTurnOffExit, s.BeholdForrige, s.FeltSizeVandret, s.FeltSizeLodret,
                    s.VaegTykkelse, s.BaggrundFelt, s.BaggrundVaeg, s.ForgrundFelt, s.ForgrundVaeg,
                    s.LoesFarve, s.TegnLabyrintBaggrund, s.Hastighed, s.MultiFarver,
                    s.VisFarverNotGraa, s.SammenhaengendeFarver, s.LoesLabyrint, s.FarveStep,
                    s.Krumning, s.Skaerme);
}

bool Same(const TSettings& a, const TSettings& b) {
    return Fields(a) == Fields(b);
}

// Every field different from its default, all within the dialog's ranges.
TSettings Changed() {
    // The two MonitorTurnOff fields keep their defaults here. A save does not write them, so a
    // changed value would be lost between writing and reading back.
    TSettings s;
    s.Sprog = "Dansk";
    s.PauseSek = 59;
    s.PauseMin = 3;
    // The literal does not fit a signed 32-bit integer, hence the cast. Colours with a name are
    // saved by it, this one as clBackground; 0x80000019 below is saved as $80000019.
    s.Baggrundsfarve = static_cast<TColor>(0x80000001);
    s.BeholdForrige = true;
    s.FeltSizeVandret = 100;
    s.FeltSizeLodret = 1;
    s.VaegTykkelse = 7;
    s.BaggrundFelt = 0x00ABCDEF;
    s.BaggrundVaeg = static_cast<TColor>(0x80000019);
    s.ForgrundFelt = 0x00000080;
    s.ForgrundVaeg = 0x00010203;
    s.LoesFarve = 0;
    s.TegnLabyrintBaggrund = true;
    s.Hastighed = -6;
    s.MultiFarver = false;
    s.VisFarverNotGraa = false;
    s.SammenhaengendeFarver = false;
    s.LoesLabyrint = false;
    s.FarveStep = 20;
    s.Krumning = 30;
    s.Skaerme = 2;
    return s;
}

// The exact bytes a save of default settings makes where no file exists. The order is the writer's
// and not that of Fields: VisFarverNotGraa comes before MultiFarver. A changed default, key or
// order must be changed here too.
const char kDefaultFile[] =
    "[Vindelgang]\r\nVersion=2.4\r\nSprog=English\r\nPauseSek=10\r\nPauseMin=0\r\n"
    "Baggrundsfarve=clBlack\r\nBeholdForrige=0\r\nFeltSizeVandret=15\r\nFeltSizeLodret=15\r\n"
    "VaegTykkelse=2\r\nBaggrundFelt=clRed\r\nBaggrundVaeg=clLime\r\nForgrundFelt=clBlue\r\n"
    "ForgrundVaeg=clBlack\r\nLoesFarve=clWhite\r\nTegnLabyrintBaggrund=0\r\nHastighed=0\r\n"
    "VisFarverNotGraa=1\r\nMultiFarver=1\r\nSammenhaengendeFarver=1\r\nLoesLabyrint=1\r\n"
    "FarveStep=10\r\nKrumning=2\r\nSkaerme=0\r\n";

// GoogleTest makes a new fixture object for each test, so each one starts with a folder of its own
// and no settings file in it.
class SettingsFileTest : public ::testing::Test {
  protected:
    std::filesystem::path Ini() const { return folder_ / "Vindelgang.ini"; }
    void Store(std::string_view bytes) const { test::WriteBytes(Ini(), bytes); }
    std::string Stored() const { return test::ReadBytes(Ini()); }
    // Keys that are not in the given lines leave the start record's values alone, which is why the
    // start can be chosen. An exception from the reader passes through to the test.
    TSettings ReadFromSection(const std::string& lines, TSettings start = {}) const {
        Store("[Vindelgang]\r\n" + lines + "\r\n");
        ReadSettingsFrom(Ini(), start);
        return start;
    }

    test::TempFolder folder_;
};

// One size rule for both ways: a save that would make the file larger than the readers
// take fails before it writes, and every file a save makes reads back.
TEST_F(SettingsFileTest, ASaveNeverWritesAFileTheReadersRefuse) {
    // A long line of another program's before the section, kept by every save.
    const auto FileOf = [](std::size_t padding) {
        // Without padding this comes to 34 bytes, so the file size is 34 plus the padding.
        return "Other=" + std::string(padding, 'x') + "\r\n[Vindelgang]\r\nPauseSek=3\r\n";
    };
    Store(FileOf(10));
    const std::size_t before = Stored().size();
    WriteSettingsTo(Ini(), Changed());
    // The growth is measured and not written down as a number, so the test follows when a key is
    // added. It does not depend on the padding, because the long line is kept unchanged.
    const std::size_t growth = Stored().size() - before;  // what a save adds to such a file
    // Solves 34 + padding + growth = limit for the padding, which makes the saved file exactly as
    // large as the readers accept.
    const std::size_t fits = MaxProfileFileBytes - FileOf(0).size() - growth;
    struct Case {
        const char* what;
        std::size_t padding;
        bool saved;
    };
    // The last two files are themselves within the limit and still readable. They are refused for
    // what the save would make of them, as it adds more than 300 bytes.
    const Case cases[] = {
        {"the save comes to the limit exactly", fits, true},
        {"one byte over", fits + 1, false},
        {"300 bytes under the limit before the save", MaxProfileFileBytes - 300 - FileOf(0).size(),
         false},
        {"the file at the limit before the save", MaxProfileFileBytes - FileOf(0).size(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string old = FileOf(c.padding);
        Store(old);
        try {
            WriteSettingsTo(Ini(), Changed());
            EXPECT_TRUE(c.saved) << "saved";
        } catch (const EWriteError& error) {
            EXPECT_FALSE(c.saved) << "refused";
            EXPECT_STREQ(error.what(), "Unable to write to Vindelgang.ini");
        }
        if (c.saved) {
            // The one accepted case was sized to end exactly on the limit, so the size can be
            // compared for equality.
            EXPECT_EQ(Stored().size(), MaxProfileFileBytes);
        } else {
            EXPECT_EQ(Stored(), old);
        }
        // Whatever happened, the readers take the file.
        TSettings read;
        ReadSettingsChecked(Ini(), read);
        // After a refused save the record must come from the old text: defaults, except for the
        // PauseSek=3 that FileOf puts in.
        EXPECT_TRUE(Same(read, c.saved ? Changed() : [] {
            TSettings s;
            s.PauseSek = 3;
            return s;
        }()));
    }
}

// Another program writing the file in place (truncated, half written, the rest a moment
// later) is waited for: the save takes its whole text, and one that never comes to rest
// is not saved over.
TEST_F(SettingsFileTest, ASaveWaitsForAnotherProgramsInPlaceWriteToEnd) {
    // Cut in the middle of their first section, before ours.
    const std::string theirs =
        "[Theirs]\r\nLong=" + std::string(4000, 'o') + "\r\n[Vindelgang]\r\nPauseSek=7\r\n";
    // The text is 4043 bytes long, so the half written next ends at byte 2021, inside the long
    // line. A save that took the file then would find no [Vindelgang] section and would lose the
    // rest.
    Store("[Vindelgang]\r\nPauseSek=1\r\n");
    test::WriteBytes(Ini(), theirs.substr(0, theirs.size() / 2));
    std::thread rest([&] {
        // The pause is a fortieth of the 2 seconds without change that the save is told to wait
        // for, so the gap between the halves does not pass for the end of the write.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ofstream(Ini(), std::ios::binary | std::ios::app) << theirs.substr(theirs.size() / 2);
    });
    // A quiet while far longer than the other program's pause, on any machine.
    WriteSettingsTo(Ini(), Changed(), TSettle{std::chrono::seconds(2), std::chrono::seconds(60)});
    // Joined before the strings go out of scope, because the thread uses them by reference.
    rest.join();
    // The same merge done in memory on the whole text. Equal bytes show that the save started from
    // both halves and kept the foreign section.
    IniFile expected(theirs);
    WriteSettingsInto(expected, Changed());
    EXPECT_EQ(Stored(), expected.Bytes());
}

TEST_F(SettingsFileTest, AFileThatNeverComesToRestIsNotSavedOver) {
    Store("[Vindelgang]\r\nPauseSek=1\r\n");
    // Atomic because the writer thread reads it while the test's own thread sets it.
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        for (int round = 0; !stop; ++round) {
            // The number changes every round, so the content differs each time and not just the
            // time stamp.
            test::WriteBytes(Ini(), "[Vindelgang]\r\nPauseSek=" + std::to_string(round) + "\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // The file would have to rest for 5 seconds, but the wait ends after 300 milliseconds, so the
    // save can only give up. An EXPECT is needed here: leaving the test early would destroy a
    // thread that is still running.
    EXPECT_THROW(WriteSettingsTo(Ini(), Changed(),
                                 TSettle{std::chrono::seconds(5), std::chrono::milliseconds(300)}),
                 EWriteError);
    stop = true;
    writer.join();
    // Every save writes a Version key and the other writer's text has none, so the word tells
    // whose text is in the file. It is read after the join, when nothing changes the file any
    // more.
    EXPECT_EQ(Stored().find("Version"), std::string::npos) << "saved over the other program";
}

TEST_F(SettingsFileTest, MissingFileLeavesDefaultsAndCreatesNothing) {
    // Starts from changed values, so a reader that reset the record to defaults for a missing file
    // would be caught.
    TSettings s = Changed();
    ReadSettingsFrom(Ini(), s);
    EXPECT_TRUE(Same(s, Changed()));
    EXPECT_FALSE(std::filesystem::exists(Ini()));
}

TEST_F(SettingsFileTest, MissingFileReceivesVersionAndDefaultsInKeyOrder) {
    WriteSettingsTo(Ini(), TSettings{});
    EXPECT_EQ(Stored(), kDefaultFile);
}

TEST_F(SettingsFileTest, WriteThenReadGivesTheSameRecord) {
    WriteSettingsTo(Ini(), Changed());
    TSettings s;
    ReadSettingsFrom(Ini(), s);
    EXPECT_TRUE(Same(s, Changed()));
    const std::string text = Stored();
    // The leading line end ties the key to the start of a line, and the trailing one makes sure
    // that nothing follows the value.
    EXPECT_NE(text.find("\r\nBaggrundFelt=$00ABCDEF\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nBaggrundVaeg=$80000019\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nBaggrundsfarve=clBackground\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nHastighed=-6\r\n"), std::string::npos);
    // A save adds no MonitorTurnOff key by itself; one that is already in the file stays, as later
    // tests show.
    EXPECT_EQ(text.find("MonitorTurnOff"), std::string::npos);
}

// The expected result is a change to the record and not a whole record, since each case runs from
// two different starts. An empty function means that the value in the file is ignored.
struct ReadCase {
    const char* lines;
    std::function<void(TSettings&)> expect;  // applied to the starting record
};

TEST_F(SettingsFileTest, ReadingRules) {
    // The limits are those of a signed 32-bit integer: 2147483648 is one too many and is ignored,
    // -2147483648 still fits. Blanks around a bare 12 are trimmed, but quotes keep them, and " 12
    // " is then no number. For colours, -2147483647 and $80000001 are the same 32 bits.
    const ReadCase cases[] = {
        {"PauseSek=abc", [](TSettings&) {}},
        {"PauseSek=", [](TSettings&) {}},
        {"PauseSek=12 a", [](TSettings&) {}},
        {"PauseSek=0x1F", [](TSettings& s) { s.PauseSek = 31; }},
        {"PauseSek=0X1f", [](TSettings& s) { s.PauseSek = 31; }},
        {"PauseSek=$1f", [](TSettings& s) { s.PauseSek = 31; }},
        {"PauseSek=x1F", [](TSettings& s) { s.PauseSek = 31; }},
        {"PauseSek=0x", [](TSettings&) {}},
        {"PauseSek=-0", [](TSettings& s) { s.PauseSek = 0; }},
        {"PauseSek=2147483648", [](TSettings&) {}},
        {"PauseSek=-2147483648", [](TSettings& s) { s.PauseSek = INT32_MIN; }},
        {"PauseSek= 12 ", [](TSettings& s) { s.PauseSek = 12; }},
        {"PauseSek=\" 12 \"", [](TSettings&) {}},
        {"PauseSek=\"12\"", [](TSettings& s) { s.PauseSek = 12; }},
        {"Krumning=-1", [](TSettings& s) { s.Krumning = -1; }},
        {"Skaerme=7", [](TSettings& s) { s.Skaerme = 7; }},
        {"FeltSizeVandret=0", [](TSettings& s) { s.FeltSizeVandret = 0; }},
        {"BeholdForrige=2", [](TSettings& s) { s.BeholdForrige = true; }},
        {"BeholdForrige=-1", [](TSettings& s) { s.BeholdForrige = true; }},
        {"LoesLabyrint=0", [](TSettings& s) { s.LoesLabyrint = false; }},
        {"LoesLabyrint=yes", [](TSettings&) {}},
        {"BeholdForrige=yes", [](TSettings&) {}},
        {"MonitorTurnOffExit=1", [](TSettings& s) { s.MonitorTurnOffExit = true; }},
        {"MonitorTurnOffPrevent=$1", [](TSettings& s) { s.MonitorTurnOffPrevent = true; }},
        {"Baggrundsfarve=CLRED", [](TSettings& s) { s.Baggrundsfarve = 0xFF; }},
        {"Baggrundsfarve=clbackground",
         [](TSettings& s) { s.Baggrundsfarve = static_cast<TColor>(0x80000001); }},
        {"Baggrundsfarve=$80000001",
         [](TSettings& s) { s.Baggrundsfarve = static_cast<TColor>(0x80000001); }},
        {"Baggrundsfarve=-2147483647",
         [](TSettings& s) { s.Baggrundsfarve = static_cast<TColor>(0x80000001); }},
        {"Baggrundsfarve=255", [](TSettings& s) { s.Baggrundsfarve = 0xFF; }},
        {"Sprog=", [](TSettings& s) { s.Sprog = ""; }},
        {"Sprog=Dansk", [](TSettings& s) { s.Sprog = "Dansk"; }},
        {"Sprog=\"Dansk \"", [](TSettings& s) { s.Sprog = "Dansk "; }},
        {"Version=1.0", [](TSettings&) {}},
        {"sprog=Dansk\r\nSPROG=English", [](TSettings& s) { s.Sprog = "Dansk"; }},
        {"VisFarverNotGraa=0\r\nMultiFarver=0",
         [](TSettings& s) { s.VisFarverNotGraa = s.MultiFarver = false; }},
    };
    for (const ReadCase& c : cases) {
        // Two starts tell a kept value from a default: "PauseSek=abc" must leave 10 in the first
        // record and 59 in the second.
        for (const TSettings& start : {TSettings{}, Changed()}) {
            TSettings expected = start;
            c.expect(expected);
            EXPECT_TRUE(Same(ReadFromSection(c.lines, start), expected)) << c.lines;
        }
    }
}

TEST_F(SettingsFileTest, MissingKeysKeepTheCurrentValuesNotTheDefaults) {
    EXPECT_TRUE(Same(ReadFromSection("Other=1", Changed()), Changed()));
}

TEST_F(SettingsFileTest, BadColourStopsReadingAtItsKey) {
    struct Case {
        const char* text;
        const char* message;
    };
    // An empty colour is an error, whereas an empty PauseSek is passed over, as ReadingRules
    // shows.
    const Case cases[] = {
        {"red", "'red' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        // The bad colour stands between good keys on purpose. Those before it must reach the
        // record and those after it must not, although their values are valid.
        const std::string file = std::string("[Vindelgang]\r\nSprog=Dansk\r\nPauseSek=5\r\n") +
                                 "PauseMin=7\r\nBaggrundsfarve=" + c.text +
                                 "\r\nBeholdForrige=1\r\nFeltSizeVandret=99\r\nKrumning=9\r\n";
        Store(file);
        TSettings s;
        try {
            ReadSettingsFrom(Ini(), s);
            ADD_FAILURE() << "no error for '" << c.text << "'";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // The exception does not undo anything: the three keys read before the bad one stay in the
        // record, and everything else is still at its default.
        TSettings expected;
        expected.Sprog = "Dansk";
        expected.PauseSek = 5;
        expected.PauseMin = 7;
        EXPECT_TRUE(Same(s, expected)) << c.text;
        EXPECT_EQ(Stored(), file) << "the file is not touched";
    }
}

TEST_F(SettingsFileTest, LaterBadColourKeepsEarlierColoursRead) {
    Store("[Vindelgang]\r\nBaggrundFelt=clYellow\r\nLoesFarve=nope\r\nHastighed=3\r\n");
    TSettings s;
    EXPECT_THROW(ReadSettingsFrom(Ini(), s), EConvertError);
    EXPECT_EQ(s.BaggrundFelt, 0x0000FFFF);
    // The colour that failed keeps its default white, and Hastighed keeps 0 although the file says
    // 3, because reading stopped before it.
    EXPECT_EQ(s.LoesFarve, 0x00FFFFFF);
    EXPECT_EQ(s.Hastighed, 0);
}

TEST_F(SettingsFileTest, WriteKeepsForeignLinesAndReplacesKeysWhereTheyStand) {
    Store(
        "; my settings\r\n"
        "[Other]\r\nPauseSek=1\r\n"
        "[vindelgang]\r\nMonitorTurnOffExit=1\r\nKrumning=5\r\nUnknown=x\r\nversion=1.0\r\n"
        "\r\n[Last]\r\ny=2");
    TSettings changed = Changed();
    // Saves the changed record, the defaults and the changed record again. The final text must
    // look like that of a single save, so repeated saves add no second copy of a key.
    for (int round = 0; round < 3; ++round) {
        WriteSettingsTo(Ini(), round == 1 ? TSettings{} : changed);
        TSettings s;
        ReadSettingsFrom(Ini(), s);
        // The key is in the file but is not among those a save writes, so it has to survive every
        // round, whatever the saved record holds.
        EXPECT_TRUE(s.MonitorTurnOffExit) << round;
    }
    // Krumning and version are replaced where they stand, version in the file's own spelling.
    // PauseSek=1 belongs to [Other] and is left alone, so the section gets a PauseSek of its own.
    // The last line still has no line end.
    const std::string text = Stored();
    // The new keys follow the section's last entry, before the blank line.
    const std::string expected =
        "; my settings\r\n"
        "[Other]\r\nPauseSek=1\r\n"
        "[vindelgang]\r\nMonitorTurnOffExit=1\r\nKrumning=30\r\nUnknown=x\r\nversion=2.4\r\n"
        "Sprog=Dansk\r\nPauseSek=59\r\nPauseMin=3\r\nBaggrundsfarve=clBackground\r\n"
        "BeholdForrige=1\r\nFeltSizeVandret=100\r\nFeltSizeLodret=1\r\nVaegTykkelse=7\r\n"
        "BaggrundFelt=$00ABCDEF\r\nBaggrundVaeg=$80000019\r\nForgrundFelt=clMaroon\r\n"
        "ForgrundVaeg=$00010203\r\nLoesFarve=clBlack\r\nTegnLabyrintBaggrund=1\r\n"
        "Hastighed=-6\r\nVisFarverNotGraa=0\r\nMultiFarver=0\r\nSammenhaengendeFarver=0\r\n"
        "LoesLabyrint=0\r\nFarveStep=20\r\nSkaerme=2\r\n"
        "\r\n[Last]\r\ny=2";
    EXPECT_EQ(text, expected);
}

TEST_F(SettingsFileTest, ColourReadAsNumberIsWrittenByName) {
    // 255 is 0xFF, the value named clRed, so the number turns into a name on the first save.
    TSettings s = ReadFromSection("Baggrundsfarve=255");
    WriteSettingsTo(Ini(), s);
    EXPECT_NE(Stored().find("\r\nBaggrundsfarve=clRed\r\n"), std::string::npos);
}

TEST_F(SettingsFileTest, AwkwardFilesReadAndSurviveWrites) {
    const std::string longLine(100000, 'z');
    struct Case {
        const char* what;
        std::string file;
        // The 10 expected in two cases means that the key was not found: it stands before any
        // section or in the second section of the same name.
        std::int32_t pauseSek;  // what reading gives, from the default 10
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"binary bytes", "\xFF\xFE\x01\x80\r\n[Vindelgang]\r\n\x90\xA0=\xB0\r\nPauseSek=5\r\n", 5},
        // A value ends at its first NUL, as a caller's buffer would show it.
        {"NUL bytes", "\0\0\r\n[Vindelgang]\r\nPause\0Sek=1\r\nPauseSek=5\0 9\r\n"s, 5},
        {"100,000-character lines",
         "[Vindelgang]\r\n" + longLine + "\r\nSprog=" + longLine + "\r\nPauseSek=5", 5},
        {"no final line end", "[Vindelgang]\r\nPauseSek=5", 5},
        {"CR only", "[Vindelgang]\rPauseSek=5\rKrumning=1\r", 5},
        {"LF only", "[Vindelgang]\nPauseSek=5\nKrumning=1\n", 5},
        {"key before any section", "PauseSek=5\r\n[Vindelgang]\r\nKrumning=1\r\n", 10},
        {"duplicate sections", "[Vindelgang]\r\nKrumning=1\r\n[Vindelgang]\r\nPauseSek=5\r\n", 10},
        {"duplicate keys", "[Vindelgang]\r\nPauseSek=5\r\nPauseSek=6\r\n", 5},
    };
    for (const Case& c : cases) {
        Store(c.file);
        TSettings s;
        ReadSettingsFrom(Ini(), s);
        EXPECT_EQ(s.PauseSek, c.pauseSek) << c.what;
        if (std::string_view(c.what) == "100,000-character lines") {
            EXPECT_EQ(s.Sprog, longLine.substr(0, 2047));
        }

        // Differs from every value in the table, so each case makes the save change something.
        s.PauseSek = 44;
        WriteSettingsTo(Ini(), s);
        const std::string after = Stored();
        TSettings back;
        ReadSettingsFrom(Ini(), back);
        EXPECT_TRUE(Same(back, s)) << c.what;
        // Every line of the old file is still there (replaced values aside).
        const IniFile before(c.file);
        // Only the pieces that occur in the current case are looked for. The long line is found
        // although Sprog was cut to 2047 characters, because the same text also stands on a line
        // of its own.
        for (std::string_view keep : {"\xFF\xFE\x01\x80"s, "\x90\xA0=\xB0"s, "\0\0"s, longLine,
                                      "PauseSek=6"s, "Pause\0Sek=1"s}) {
            if (c.file.find(keep) != std::string::npos) {
                EXPECT_NE(after.find(keep), std::string::npos) << c.what;
            }
        }
        if (std::string_view(c.what) == "key before any section") {
            // rfind with position 0 can match at the start only, so this asks whether the text
            // begins so. The new PauseSek went into the section and the early line was not
            // touched.
            EXPECT_EQ(after.rfind("PauseSek=5\r\n[Vindelgang]\r\n", 0), 0u);
        }
        if (std::string_view(c.what) == "duplicate sections") {
            EXPECT_NE(after.find("\r\n[Vindelgang]\r\nPauseSek=5\r\n"), std::string::npos)
                << "the second section stays as it was";
        }
        if (std::string_view(c.what) == "CR only") {
            // The replaced line keeps its lone CR, while Version, the first key added, ends in
            // CRLF.
            EXPECT_EQ(after.rfind("[Vindelgang]\rPauseSek=44\rKrumning=1\rVersion=2.4\r\n", 0), 0u);
        }
    }
}

TEST_F(SettingsFileTest, UnwritableLocationRaisesAndLeavesTheOldFile) {
    // The folder is a file: nothing can be created beside it.
    test::WriteBytes(folder_ / "plain", "x");
    EXPECT_THROW(WriteSettingsTo(folder_ / "plain" / "Vindelgang.ini", TSettings{}), EWriteError);

    // The temporary cannot be written (a full disk; here the file size limit, in a
    // process of its own): the old file stays byte for byte, and no temporary is left.
    const std::string old = "[Vindelgang]\r\nPauseSek=1\r\n";
    Store(old);
    // The size limit holds for a whole process and would hit the test program's own output, so
    // only the child gets it.
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Eight bytes are fewer than the settings need. With SIGXFSZ ignored, the write then fails
        // with an error instead of ending the process.
        const rlimit limit{8, 8};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The exit status carries the result: 0 for the expected error, 1 for a save that went
        // through. _exit leaves at once, so the child does not go on to run the remaining tests or
        // their clean-up.
        try {
            WriteSettingsTo(Ini(), TSettings{});
        } catch (const EWriteError&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = -1;
    // An assertion, because without a child that was waited for the status below would mean
    // nothing.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no EWriteError";
    EXPECT_EQ(Stored(), old);
    // The plain file from the first part still lies in the folder, so two entries mean that the
    // failed save left no temporary.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()),
                            std::filesystem::directory_iterator()),
              2)
        << "only the settings file and the plain file";

    // A stale temporary of an earlier writer is no obstacle, and goes.
    const auto stale = folder_ / TemporaryFileName("Vindelgang.ini", "host", 7);
    // Nobody holds a lock on this file, which marks it as a leftover where locks work. On a file
    // system without them it would have to stay.
    test::WriteBytes(stale, "stale");
    WriteSettingsTo(Ini(), TSettings{});
    EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST_F(SettingsFileTest, ReadOnlyFolderRaisesAndLeavesTheOldFile) {
    // Permission bits do not hold root back, so the save would succeed and the test would fail for
    // no fault of the code.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const std::string old = "[Vindelgang]\r\nPauseSek=1\r\n";
    Store(old);
    ::chmod(folder_.Path().c_str(), 0555);
    // The old file itself could be written, but a save puts a new file into the folder, which the
    // folder's mode forbids. An EXPECT lets the test go on to give the folder its permissions
    // back.
    EXPECT_THROW(WriteSettingsTo(Ini(), TSettings{}), EWriteError);
    ::chmod(folder_.Path().c_str(), 0755);
    EXPECT_EQ(Stored(), old);
}

TEST_F(SettingsFileTest, NonRegularFilesAreNeitherReadNorReplaced) {
    // A folder under the settings file's name: reading treats it like a missing file, but a save
    // must raise an error.
    std::filesystem::create_directory(Ini());
    TSettings s = Changed();
    ReadSettingsFrom(Ini(), s);
    EXPECT_TRUE(Same(s, Changed()));
    EXPECT_THROW(WriteSettingsTo(Ini(), s), EWriteError);
    // Frees the name for the pipe that comes next.
    std::filesystem::remove(Ini());

    // A pipe would block a read for ever.
    ASSERT_EQ(::mkfifo(Ini().c_str(), 0600), 0);
    // Nobody writes to the pipe, so an ordinary open for reading would wait. The call has to
    // return with the record unchanged.
    ReadSettingsFrom(Ini(), s);
    EXPECT_TRUE(Same(s, Changed()));
    EXPECT_THROW(WriteSettingsTo(Ini(), s), EWriteError);
}

// Settings files are a few hundred bytes; a larger file is refused before it is read, so a
// hostile one costs neither the time nor the memory of reading it.
TEST_F(SettingsFileTest, FilesLargerThanTheLimitAreRefusedUnread) {
    // Written out once more instead of taken from the constant, so that a change of the constant
    // fails here.
    const std::uintmax_t limit = 1024 * 1024;
    EXPECT_EQ(MaxProfileFileBytes, limit) << "the limit the manual pages give";
    const std::string line = "[Vindelgang]\r\nPauseSek=7\r\n";
    struct Case {
        const char* what;
        std::uintmax_t size;
        bool loaded;
    };
    // The largest size, 2048 * 1048576 = 2147483648, is one more than a signed 32-bit integer
    // holds, so a size kept in such a type would show.
    const Case cases[] = {
        {"at the limit", limit, true},
        {"one byte more", limit + 1, false},
        {"50 MiB", 50 * limit, false},
        {"2 GiB", 2048 * limit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings at the start, then blank lines up to the size (sparse where it is large).
        Store(line);
        // The added part reads as zero bytes and need not take up disk space, which keeps the
        // large cases quick. The settings at the start stay valid, so PauseSek=7 would be found if
        // the file were read.
        std::filesystem::resize_file(Ini(), c.size);
        // Filled beforehand to show that a refused load empties the string and does not leave old
        // content for the caller to use.
        std::string bytes = "unchanged";
        std::string reason;
        EXPECT_EQ(LoadFileBytes(Ini(), bytes, &reason) == TFileLoad::Loaded, c.loaded);
        EXPECT_EQ(reason, c.loaded ? "" : "is larger than 1 MiB");
        TSettings s;
        // This reader reports nothing and leaves the default 10. ReadSettingsChecked refuses the
        // same file with the reason that LoadFileBytes gives.
        ReadSettingsFrom(Ini(), s);
        EXPECT_EQ(s.PauseSek, c.loaded ? 7 : 10);
        if (!c.loaded) {
            EXPECT_TRUE(bytes.empty());
            TSettings checked;
            try {
                ReadSettingsChecked(Ini(), checked);
                ADD_FAILURE() << "read";
            } catch (const EReadError& error) {
                EXPECT_STREQ(error.what(), "is larger than 1 MiB");
            }
            // Nor is it replaced: its lines would be lost.
            EXPECT_THROW(WriteSettingsTo(Ini(), s), EWriteError);
            EXPECT_EQ(std::filesystem::file_size(Ini()), c.size);
        }
    }
}

TEST_F(SettingsFileTest, UnchangedValuesWriteNothing) {
    WriteSettingsTo(Ini(), TSettings{});
    // A write would make a new file (a new inode) and change the time of the folder.
    struct stat before {};
    ASSERT_EQ(::stat(Ini().c_str(), &before), 0);
    EXPECT_NO_THROW(WriteSettingsTo(Ini(), TSettings{}));
    struct stat after {};
    ASSERT_EQ(::stat(Ini().c_str(), &after), 0);
    // Equal bytes alone would not prove it: a save that replaced the file with the same text would
    // pass that check but give another inode.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Stored(), kDefaultFile);
}

TEST_F(SettingsFileTest, NewFileStartsFromTheOlderFile) {
    const auto legacy = folder_ / "legacy.ini";
    // MonitorTurnOffExit is not written by a save, so finding it in the new file proves that the
    // older file's text was taken over.
    test::WriteBytes(legacy, "[Vindelgang]\r\nMonitorTurnOffExit=1\r\nPauseSek=10\r\n");
    TSettings s;
    ReadSettingsFrom(legacy, s);
    WriteSettingsTo(Ini(), s, legacy);
    // The new file begins with the older file's lines in their order, and Version is the first key
    // added behind them. PauseSek already had the value being saved and stays in its place.
    EXPECT_EQ(
        Stored().rfind("[Vindelgang]\r\nMonitorTurnOffExit=1\r\nPauseSek=10\r\nVersion=2.4\r\n", 0),
        0u);
    TSettings back;
    ReadSettingsFrom(Ini(), back);
    EXPECT_TRUE(back.MonitorTurnOffExit);

    // Once the file exists, the older one plays no part.
    test::WriteBytes(legacy, "[Vindelgang]\r\nSprog=Old\r\n");
    // A changed value forces a real write; with the same settings the save would leave the file
    // alone and the check would prove nothing.
    s.PauseSek = 11;
    WriteSettingsTo(Ini(), s, legacy);
    EXPECT_EQ(Stored().find("Old"), std::string::npos);
}

// The environment belongs to the whole process, so both variables are saved before each test and
// put back after it, also when an assertion has ended the test early.
class SettingsLocationTest : public SettingsFileTest {
  protected:
    void SetUp() override {
        Save("XDG_CONFIG_HOME", xdg_);
        Save("HOME", home_);
    }
    void TearDown() override {
        Restore("XDG_CONFIG_HOME", xdg_);
        Restore("HOME", home_);
    }

  private:
    static void Save(const char* name, std::optional<std::string>& into) {
        // The text is copied because a later setenv may invalidate the pointer. A variable that is
        // not set leaves the optional empty.
        if (const char* v = std::getenv(name))
            into = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        // An unset variable must be unset again: an empty one is not the same to other code that
        // reads it.
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> xdg_, home_;
};

TEST_F(SettingsLocationTest, XdgConfigFolder) {
    ::setenv("XDG_CONFIG_HOME", (folder_ / "cfg").c_str(), 1);
    EXPECT_EQ(SettingsWritePath(), folder_ / "cfg" / "vindelgang" / "Vindelgang.ini");
    EXPECT_EQ(SettingsReadPath(), SettingsWritePath());

    ::setenv("HOME", folder_.Path().c_str(), 1);
    // An empty or relative XDG_CONFIG_HOME counts as not set, and the path falls back to .config
    // in HOME. HOME points into the test folder so that the result is known.
    for (const char* ignored : {"", "relative/path"}) {
        ::setenv("XDG_CONFIG_HOME", ignored, 1);
        EXPECT_EQ(SettingsWritePath(), folder_ / ".config" / "vindelgang" / "Vindelgang.ini");
    }
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsWritePath(), folder_ / ".config" / "vindelgang" / "Vindelgang.ini");
}

TEST_F(SettingsLocationTest, GlobalRecordRoundTripCreatesTheFolder) {
    ::setenv("XDG_CONFIG_HOME", (folder_ / "cfg").c_str(), 1);
    // Settings is global, so its value is kept and put back for the tests that follow.
    const TSettings saved = Settings;
    Settings = Changed();
    WriteSettings();
    // Reset to defaults between the two calls, so the changed values can come only from the file.
    Settings = TSettings{};
    ReadSettings();
    EXPECT_TRUE(Same(Settings, Changed()));
    Settings = saved;
    EXPECT_TRUE(
        std::filesystem::is_regular_file(folder_ / "cfg" / "vindelgang" / "Vindelgang.ini"));
}

// A missing configuration home is made private, as the XDG base-directory rules ask; an
// existing folder keeps its permissions.
TEST_F(SettingsLocationTest, AMissingConfigurationHomeIsCreatedPrivate) {
    const auto ModeOf = [](const std::filesystem::path& path) {
        struct stat s {};
        ::stat(path.c_str(), &s);
        // Drops the file type bits from st_mode and leaves the permissions.
        return s.st_mode & 07777;
    };
    // A usual umask of 022 would give new folders 0755. Finding 0700 therefore means that the save
    // asks for the private mode itself.
    const mode_t old = ::umask(022);
    const TSettings saved = Settings;
    ::setenv("XDG_CONFIG_HOME", (folder_ / "cfg").c_str(), 1);
    WriteSettings();
    EXPECT_EQ(ModeOf(folder_ / "cfg"), 0700u);
    EXPECT_EQ(ModeOf(folder_ / "cfg" / "vindelgang"), 0700u);

    std::filesystem::create_directory(folder_ / "open");
    ::chmod((folder_ / "open").c_str(), 0755);
    ::setenv("XDG_CONFIG_HOME", (folder_ / "open").c_str(), 1);
    WriteSettings();
    // The folder that was there keeps 0755, while the vindelgang folder made inside it is private
    // all the same.
    EXPECT_EQ(ModeOf(folder_ / "open"), 0755u);
    EXPECT_EQ(ModeOf(folder_ / "open" / "vindelgang"), 0700u);
    Settings = saved;
    ::umask(old);
}

}  // namespace
}  // namespace vg
