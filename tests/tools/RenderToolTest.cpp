// Runs the real vindelgang-render and checks what it writes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened comes back as an empty string, not as an error. Two
// missing files would therefore compare equal, so the tests check the tool's status before they
// compare pictures. Binary mode keeps each byte as written.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed when the
// statement ends, and the tool can read the whole text straight after.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// What one run left behind. The status stays -1 unless the command ended with an exit code of its
// own.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Gives each test a folder of its own, named after the process and the test, so tests running side
// by side do not meet. Settings, pictures and the captured output all go there, and the folder is
// deleted afterwards.
class RenderTool : public ::testing::Test {
  protected:
    // Process numbers are used again, so a folder left by a run that crashed may already have this
    // name. It is emptied first, or its old files could pass for fresh output.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vg-render-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the tool through the shell and waits for it. The arguments are pasted in as they are,
    // so a caller must quote a path that holds spaces. The two output files lie in the test's own
    // folder and are overwritten by the next run; a test that lists the folder will see them.
    ToolRun RunTool(const std::string& arguments) {
        const std::string command = std::string(VG_RENDER_TOOL) + " " + arguments + " >" +
                                    (dir_ / "stdout").string() + " 2>" + (dir_ / "stderr").string();
        const int raw = std::system(command.c_str());
        ToolRun run;
        // std::system returns a wait status, not the exit code, so it has to be unpacked. An end
        // by signal has no exit code and becomes -1, which no test expects.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadFile(dir_ / "stdout");
        run.err = ReadFile(dir_ / "stderr");
        return run;
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// A picture compared with the one kept in tests/tools/golden. With VG_UPDATE_GOLDEN=1 the
// kept picture is replaced (after a deliberate change of the drawing).
void ExpectGolden(const std::string& actualPath, const std::string& goldenName) {
    const fs::path golden = fs::path(VG_GOLDEN_DIR) / goldenName;
    const std::string actual = ReadFile(actualPath);
    // Only the presence of the variable counts: an empty value or 0 also replaces the picture. The
    // copy comes before the kept picture is read, so an updating run compares the new picture with
    // itself.
    if (std::getenv("VG_UPDATE_GOLDEN")) {
        fs::copy_file(actualPath, golden, fs::copy_options::overwrite_existing);
    }
    const std::string expected = ReadFile(golden);
    // A missing file reads as empty, which is what this catches. ASSERT leaves only this function;
    // the calling test goes on after it.
    ASSERT_FALSE(expected.empty()) << "missing " << golden;
    // Must come before std::mismatch, which is given no end for the second range and would read
    // past a shorter expected picture.
    ASSERT_EQ(actual.size(), expected.size());
    const auto mismatch = std::mismatch(actual.begin(), actual.end(), expected.begin());
    EXPECT_TRUE(mismatch.first == actual.end())
        << goldenName << " differs first at byte " << (mismatch.first - actual.begin());
}

TEST_F(RenderTool, DefaultSettingsMatchGoldenPicture) {
    const ToolRun run = RunTool("--seed 1 --size 160x120 --out " + Path("a.ppm"));
    ASSERT_EQ(run.status, 0) << run.err;
    // The whole of stderr is compared, so an extra warning on a normal run fails here too.
    EXPECT_EQ(run.err, "seed: 1\n");
    // The header is 15 bytes: 3 for the magic line, 8 for the size line and 4 for the maximum.
    EXPECT_EQ(ReadFile(Path("a.ppm")).substr(0, 15), "P6\n160 120\n255\n");
    ExpectGolden(Path("a.ppm"), "seed1-160x120.ppm");
}

TEST_F(RenderTool, SmallCellsGreysAndBackgroundMatchGoldenPicture) {
    // Cells of 3 by 2 with walls of 1 fill this odd size exactly: 24 x 4 + 1 = 97 across and 20 x
    // 3 + 1 = 61 down.
    WriteFile(Path("s.ini"),
              "[Vindelgang]\r\nFeltSizeVandret=3\r\nFeltSizeLodret=2\r\nVaegTykkelse=1\r\n"
              "VisFarverNotGraa=0\r\nTegnLabyrintBaggrund=1\r\nKrumning=8\r\nFarveStep=20\r\n"
              "Baggrundsfarve=clNavy\r\nLoesFarve=clYellow\r\n");
    const ToolRun run = RunTool("--seed 2 --size 97x61 --images 2 --settings " + Path("s.ini") +
                                " --out " + Path("b.ppm"));
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectGolden(Path("b.ppm"), "seed2-97x61-grey.ppm");
}

TEST_F(RenderTool, SeedReproducesThePictureExactly) {
    ASSERT_EQ(RunTool("--seed 77 --size 120x90 --out " + Path("1.ppm")).status, 0);
    ASSERT_EQ(RunTool("--seed 77 --size 120x90 --out " + Path("2.ppm")).status, 0);
    ASSERT_EQ(RunTool("--seed 78 --size 120x90 --out " + Path("3.ppm")).status, 0);
    EXPECT_EQ(ReadFile(Path("1.ppm")), ReadFile(Path("2.ppm")));
    // Without this the test would also pass for a tool that ignores the seed and draws the same
    // picture each time.
    EXPECT_NE(ReadFile(Path("1.ppm")), ReadFile(Path("3.ppm")));
}

// Three stopping points of the same seed must give three stages: nothing stepped, ten steps, and
// the finished image. If --steps were ignored, the first two pictures would be equal.
TEST_F(RenderTool, StepsStopsTheLastImageEarly) {
    ASSERT_EQ(RunTool("--seed 5 --size 120x90 --steps 0 --out " + Path("0.ppm")).status, 0);
    ASSERT_EQ(RunTool("--seed 5 --size 120x90 --steps 10 --out " + Path("10.ppm")).status, 0);
    ASSERT_EQ(RunTool("--seed 5 --size 120x90 --out " + Path("all.ppm")).status, 0);
    EXPECT_NE(ReadFile(Path("0.ppm")), ReadFile(Path("10.ppm")));
    EXPECT_NE(ReadFile(Path("10.ppm")), ReadFile(Path("all.ppm")));
}

TEST_F(RenderTool, WritesPngAndAnimatedGif) {
    const ToolRun run = RunTool("--seed 3 --size 100x80 --out " + Path("a.png") + " --gif " +
                                Path("a.gif") + " --every 5 --delay 30");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string png = ReadFile(Path("a.png"));
    // The eight signature bytes of PNG. The first is above 127, and the line ends among them would
    // be damaged by a write in text mode.
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    const std::string gif = ReadFile(Path("a.gif"));
    EXPECT_EQ(gif.substr(0, 6), "GIF89a");
    EXPECT_EQ(gif.back(), ';');  // trailer
    // This application extension carries the loop count, which makes viewers repeat the animation.
    EXPECT_NE(gif.find("NETSCAPE2.0"), std::string::npos);
}

TEST_F(RenderTool, OutOfRangeSettingsGiveAValidPicture) {
    struct Case {
        std::string settings;
    };
    // Zeros, negative values, values far too large and both ends of a 32-bit integer. The tool has
    // to bring them into range itself; none of them may make the run fail.
    const Case cases[] = {
        {"FeltSizeVandret=0\r\nFeltSizeLodret=0\r\nVaegTykkelse=0\r\n"},
        {"Krumning=1000\r\nFarveStep=-5\r\nVaegTykkelse=0\r\n"},
        {"FeltSizeVandret=-3\r\nFeltSizeLodret=100000\r\nVaegTykkelse=-7\r\n"},
        {"FarveStep=0\r\nKrumning=-2147483648\r\nHastighed=2147483647\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        WriteFile(Path("s.ini"), "[Vindelgang]\r\n" + c.settings);
        const ToolRun run = RunTool("--seed 9 --size 64x48 --images 2 --settings " + Path("s.ini") +
                                    " --out " + Path("x.ppm"));
        ASSERT_EQ(run.status, 0) << run.err;
        // The header "P6\n64 48\n255\n" is 13 bytes and the pixels are 64 x 48 x 3 = 9216, so 9229
        // in all. Only the length is checked, not what is drawn.
        EXPECT_EQ(ReadFile(Path("x.ppm")).size(), 13u + 64 * 48 * 3);
    }
}

TEST_F(RenderTool, TinyAndOddAreas) {
    // With the default cell of 15 and wall of 2, one cell needs 2 + 15 + 2 = 19 pixels. So 19x19
    // holds exactly one cell and 18x18 none, and the strips one pixel wide have no room for a cell
    // either.
    for (const std::string size : {"1x1", "1x300", "300x1", "19x19", "18x18"}) {
        SCOPED_TRACE(size);
        const ToolRun run = RunTool("--seed 4 --size " + size + " --out " + Path("t.ppm"));
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

// Status 2 is for an option whose value is refused, status 1 for a failure met while reading the
// settings or writing the picture. The message must name the option, value or path at fault.
TEST_F(RenderTool, ErrorsHaveStatusAndMessage) {
    struct Case {
        std::string arguments;
        int status;
        std::string messagePart;
    };
    WriteFile(Path("red.ini"), "[Vindelgang]\r\nBaggrundsfarve=red\r\n");
    const Case cases[] = {
        {"--size 0x0 --out " + Path("a.png"), 2, "--size"},
        {"--size text --out " + Path("a.png"), 2, "--size"},
        {"--steps -4 --out " + Path("a.png"), 2, "--steps"},
        {"--images 0 --out " + Path("a.png"), 2, "--images"},
        {"--settings " + Path("red.ini") + " --out " + Path("a.png"), 1,
         "'red' is not a valid integer value"},
        {"--size 10x10 --out " + Path("no/such/dir/a.png"), 1, "no/such/dir/a.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.messagePart), std::string::npos) << run.err;
    }
}

// A settings file that exists and cannot be read is an error with its reason, never a
// silent picture with the default settings, and never a read that blocks.
TEST_F(RenderTool, UnreadableSettingsFileIsAnErrorWithItsReason) {
    // Each case makes its own obstacle at the path it is given, and the reason is the exact text
    // the tool must end its message with.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string reason;
    };
    // Opening a pipe for reading normally waits until somebody opens it for writing, and here
    // nobody does. A tool that opened it like an ordinary file would hang the test instead of
    // failing it.
    std::vector<Case> cases = {
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "is a folder"},
        {"a pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); },
         "is not a regular file"},
        {"larger than the limit",
         [](const std::string& p) {
             // The file starts as valid settings and is then stretched to 50 MiB, so its size is
             // the only reason to refuse it.
             WriteFile(p, "[Vindelgang]\r\n");
             fs::resize_file(p, 50u << 20);
         },
         "is larger than 1 MiB"},
    };
    // Root may read a file whatever its permission bits say, so this case would find no error
    // there.
    if (::geteuid() != 0) {
        cases.push_back({"no permission",
                         [](const std::string& p) {
                             WriteFile(p, "[Vindelgang]\r\n");
                             ::chmod(p.c_str(), 0);
                         },
                         "Permission denied"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The names hold spaces, as in "u-a folder", which is why the path is put in single quotes
        // on the command line below.
        const std::string ini = Path(std::string("u-") + c.what);
        c.make(ini);
        const ToolRun run =
            RunTool("--seed 1 --size 20x20 --settings '" + ini + "' --out " + Path("u.ppm"));
        EXPECT_EQ(run.status, 1);
        // The whole of stderr again: there is no "seed: 1" line before the message, so the
        // settings must be refused before the seed is reported.
        EXPECT_EQ(run.err, "vindelgang-render: " + ini + ": " + c.reason + "\n");
        EXPECT_FALSE(fs::exists(Path("u.ppm")));
    }
}

// A picture that cannot be written leaves the file it was to replace as it was: the new
// picture goes to a temporary first. The file size limit stands in for a full disk.
TEST_F(RenderTool, AFailedWriteLeavesTheOldPicture) {
    for (const std::string name : {"old.png", "old.ppm", "old.gif"}) {
        SCOPED_TRACE(name);
        const std::string old(5000, 'o');
        WriteFile(Path(name), old);
        const std::string option = name == "old.gif" ? " --gif " : " --out ";
        // Going over the file size limit normally kills the process with SIGXFSZ. An ignored
        // signal stays ignored across exec, so the tool gets a failed write instead and can report
        // it. The limit of 2 blocks is a few KiB at most, while the PPM alone needs 300 x 300 x 3
        // = 270000 bytes.
        const std::string command = "sh -c \"trap '' XFSZ; ulimit -f 2; exec " +
                                    std::string(VG_RENDER_TOOL) + " --seed 1 --size 300x300" +
                                    option + Path(name) + "\" >/dev/null 2>" + Path("err");
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << ReadFile(Path("err"));
        EXPECT_TRUE(ReadFile(Path(name)) == old) << "the old picture was changed";
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_))
            ++entries;
        // A temporary left behind would be a third entry.
        EXPECT_EQ(entries, 2u) << "only the old picture and the error text";
        // Otherwise the next round would count this picture as well.
        fs::remove(Path(name));
    }
}

// A stop signal during a render: the temporary goes, the old picture stays, and the
// tool says so. A render that is not finished is not the picture asked for.
TEST_F(RenderTool, AStopSignalLeavesTheOldPictureAndNoTemporary) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::string old(5000, 'o');
        WriteFile(Path("old.gif"), old);
        // Forked by hand, since std::system would wait for the end and would not give the process
        // number that the signal needs.
        const pid_t child = ::fork();
        // The child only sends its stderr to a file and becomes the tool. If exec fails it leaves
        // with _exit, so that it does not run on through the rest of the tests as a second copy of
        // the test program.
        if (child == 0) {
            const int err = ::open(Path("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, 2);
            // Many images with one step a frame: far longer than the test waits.
            ::execl(VG_RENDER_TOOL, VG_RENDER_TOOL, "--seed", "1", "--size", "400x300",
                    "--images", "1000", "--gif", Path("old.gif").c_str(), "--every", "1",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Until the animation's temporary is being written.
        const auto Temporaries = [&] {
            std::size_t count = 0;
            for (const auto& entry : fs::directory_iterator(dir_))
                count += entry.path().extension() == ".tmp" ? 1u : 0u;
            return count;
        };
        // Looks every 10 ms, for about 30 seconds at most. A signal sent before the temporary
        // exists would not show that it gets cleaned up.
        for (int wait = 0; wait < 3000 && Temporaries() == 0; ++wait)
            ::usleep(10'000);
        ASSERT_EQ(Temporaries(), 1u) << "no temporary appeared";
        ::kill(child, signal);
        // Waiting for the child also makes sure that its cleaning up is over before the folder is
        // looked at.
        int raw = 0;
        ::waitpid(child, &raw, 0);
        // The tool must end by the signal itself, not by an exit code, although it has removed its
        // file and written a message first. A calling shell can then tell that it was interrupted.
        EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == signal);
        EXPECT_TRUE(ReadFile(Path("old.gif")) == old) << "the old picture was changed";
        EXPECT_EQ(Temporaries(), 0u);
        EXPECT_EQ(ReadFile(Path("err")),
                  "seed: 1\nvindelgang-render: interrupted; nothing written, earlier pictures left as they "
                  "were\n");
    }
}

// As the settings file: a linked picture stays a link and the file it leads to gets
// the picture; a name as long as the file system allows is written.
TEST_F(RenderTool, LinkedAndLongNamesAreWrittenAsTheSettingsFileIs) {
    fs::create_directory(dir_ / "real");
    WriteFile(dir_ / "real" / "maze.png", "old");
    // The relative target is looked up from the link's own folder, so it leads to real/maze.png in
    // the test folder.
    fs::create_symlink("real/maze.png", dir_ / "link.png");
    ASSERT_EQ(RunTool("--seed 3 --size 60x40 --out " + Path("link.png")).status, 0);
    // Renaming a finished temporary onto the link's own name would replace the link with a plain
    // file and leave the real picture old.
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));
    EXPECT_EQ(ReadFile(dir_ / "real" / "maze.png").substr(1, 3), "PNG");

    // 251 letters and ".png" make 255 bytes, the usual limit for one name. A temporary named by
    // adding to it would be too long to create.
    const std::string longName = std::string(255 - 4, 'n') + ".png";
    ASSERT_EQ(RunTool("--seed 3 --size 60x40 --out " + Path(longName)).status, 0)
        << ReadFile(Path("stderr"));
    EXPECT_EQ(ReadFile(dir_ / longName).substr(1, 3), "PNG");
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_NE(entry.path().extension(), ".tmp");
}

// Out-of-range sizes are held to the dialog's ranges where the maze uses them: a wall of
// 500 pixels is a wall of 100, and a screen still holds a maze.
TEST_F(RenderTool, OutOfRangeWallThicknessStillGivesAMaze) {
    WriteFile(Path("w.ini"), "[Vindelgang]\r\nVaegTykkelse=500\r\n");
    // With the wall held to 100 the pitch is 15 + 100 = 115. Across, (1024 - 100) / 115 gives 8
    // cells, and down, (768 - 100) / 115 gives 5, so 40. A wall of 500 would leave no row at all.
    const ToolRun run = RunTool("--seed 1 --stats --size 1024x768 --settings " + Path("w.ini") +
                                " --out " + Path("w.ppm"));
    ASSERT_EQ(run.status, 0) << run.err;
    // The spaces on both sides keep 140 or 400 from matching.
    EXPECT_NE(run.err.find(" cells=40 "), std::string::npos) << run.err;
}

// The figures line, its counts and sizes (its times vary from run to run).
TEST_F(RenderTool, StatsLineFollowsTheRun) {
    // Empty steps mean that the exact count is not known beforehand and only has to differ from
    // zero.
    struct Case {
        std::string arguments;
        std::string images, steps, cells;
    };
    // The wall closing the last cell counts too: (160 - 2) / 17 gives 9 and (120 - 2) / 17 gives
    // 6, so 54 cells. Without taking it off, the height would seem to hold 7.
    const Case cases[] = {
        // Default settings on 160x120: 9 x 6 cells of pitch 17.
        {"--size 160x120 --steps 25", "1", "25", "54"},
        {"--size 160x120 --images 3 --steps 0", "3", "", "54"},
        {"--size 1x1", "1", "1", "0"},  // no cell: the first step ends the image
    };
    const std::regex line(
        "stats: images=([0-9]+) steps=([0-9]+) seconds=[0-9]+\\.[0-9]{3} "
        "worst_step_us=[0-9]+\\.[0-9] cells=([0-9]+) bytes_per_cell=[0-9]+\\.[0-9]{2}\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = RunTool("--seed 1 --stats " + c.arguments + " --out " + Path("s.ppm"));
        ASSERT_EQ(run.status, 0) << run.err;
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the text begins with the seed line.
        ASSERT_EQ(run.err.rfind("seed: 1\n", 0), 0u) << run.err;
        std::smatch match;
        // Skips the 8 characters of "seed: 1\n". The match keeps iterators into this string, so it
        // has to be a variable that lives as long as the match is used.
        const std::string rest = run.err.substr(8);
        ASSERT_TRUE(std::regex_match(rest, match, line)) << run.err;
        EXPECT_EQ(match[1], c.images);
        if (!c.steps.empty()) {
            EXPECT_EQ(match[2], c.steps);
        } else {
            EXPECT_NE(match[2], "0");  // two whole images before the stopped one
        }
        EXPECT_EQ(match[3], c.cells);
    }
    // Counting changes nothing in the picture.
    ASSERT_EQ(RunTool("--seed 1 --stats --size 160x120 --out " + Path("a.ppm")).status, 0);
    ExpectGolden(Path("a.ppm"), "seed1-160x120.ppm");
}

// Settings are read and written back in their normal form: 0x1F becomes 31, and colour 255 becomes
// clRed, since red is the lowest byte. Keys not in the file come out with their defaults. The
// whole text is compared, so the order of keys and the line ends are fixed as well.
TEST_F(RenderTool, PrintSettingsShowsWhatTheSaverWrites) {
    WriteFile(Path("s.ini"), "[Vindelgang]\r\nSprog=Dansk\r\nPauseSek=0x1F\r\nLoesFarve=255\r\n");
    const ToolRun run = RunTool("--print-settings --settings " + Path("s.ini"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "[Vindelgang]\r\nVersion=2.4\r\nSprog=Dansk\r\nPauseSek=31\r\nPauseMin=0\r\n"
              "Baggrundsfarve=clBlack\r\nBeholdForrige=0\r\nFeltSizeVandret=15\r\n"
              "FeltSizeLodret=15\r\nVaegTykkelse=2\r\nBaggrundFelt=clRed\r\nBaggrundVaeg=clLime\r\n"
              "ForgrundFelt=clBlue\r\nForgrundVaeg=clBlack\r\nLoesFarve=clRed\r\n"
              "TegnLabyrintBaggrund=0\r\nHastighed=0\r\nVisFarverNotGraa=1\r\nMultiFarver=1\r\n"
              "SammenhaengendeFarver=1\r\nLoesLabyrint=1\r\nFarveStep=10\r\nKrumning=2\r\n"
              "Skaerme=0\r\n");
}

}  // namespace
