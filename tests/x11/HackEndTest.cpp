// How the hack ends: a kill at any step of its start-up leaves no shared memory
// behind, and the stop signals end it at once, even while another client holds a
// server grab that blocks every request of the hack.
// GoogleTest first: Xlib defines None as a macro, which clashes with a name of GoogleTest.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/shm.h>

#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "tests/x11/X11TestSupport.h"

namespace vg::test {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

constexpr auto Patience = seconds(15);  // against hangs only

struct Segment {
    int Id = 0;
    bool Marked = false;  // for removal once its last user detaches
};

// The System V segments that these processes created, from the kernel's table.
std::vector<Segment> SegmentsMadeBy(const std::set<pid_t>& creators) {
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line);  // the headings
    std::vector<Segment> found;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        long long key = 0;
        int id = 0;
        std::string mode;
        unsigned long long size = 0;
        pid_t creator = 0;
        if (fields >> key >> id >> mode >> size >> creator && creators.count(creator) != 0) {
            found.push_back(Segment{id, (std::stoul(mode, nullptr, 8) & SHM_DEST) != 0});
        }
    }
    return found;
}

// A segment that is not marked for removal outlives everyone (it is removed here, so
// that a failing run leaves the machine clean); a marked one goes once the server has
// seen the connection close.
void ExpectNoSegmentLeft(const std::set<pid_t>& hacks) {
    std::vector<int> leaked;
    for (const Segment& segment : SegmentsMadeBy(hacks)) {
        if (!segment.Marked) {
            leaked.push_back(segment.Id);
            shmctl(segment.Id, IPC_RMID, nullptr);
        }
    }
    EXPECT_EQ(leaked.size(), 0u) << "segments left behind by " << hacks.size() << " killed hacks";
    const auto deadline = Clock::now() + Patience;
    while (!SegmentsMadeBy(hacks).empty() && Clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(10));
    }
    EXPECT_TRUE(SegmentsMadeBy(hacks).empty()) << "the server still holds a segment";
}

class HackEndTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_ = new VirtualX("640x480x24"); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override { window_ = MakeWindow(X(), 0, 0, 320, 240); }
    void TearDown() override { XDestroyWindow(X(), window_); }

    Display* X() { return server_->Connection(); }
    // The hack on `window`, with the stopping library loaded; `environment` as Child
    // takes it.
    std::unique_ptr<Child> StartHack(Window window, std::vector<std::string> environment = {}) {
        environment.insert(environment.begin(),
                           {"DISPLAY=" + server_->Name(), "XSCREENSAVER_WINDOW",
                            std::string("LD_PRELOAD=") + VG_STOP_AFTER_CALL});
        return std::make_unique<Child>(
            std::vector<std::string>{VG_HACK, "--window-id", Hex(window), "--seed", "5"},
            environment);
    }

    static VirtualX* server_;
    Window window_ = 0;
};

VirtualX* HackEndTest::server_ = nullptr;

TEST_F(HackEndTest, AKillAtAnyStepOfSettingUpTheImageLeavesNoSegment) {
    const std::string systemV = "VG_TEST_NO_MEMFD=1";
    struct Case {
        std::vector<std::string> environment;
        const char* stopAfter;
        std::size_t segments;  // made by then, each marked for removal already
    };
    const Case cases[] = {
        // The memory handed to the server as a descriptor: created, sent, shown.
        {{}, "memfd_create", 0},
        {{}, "xcb_shm_attach_fd_checked", 0},
        {{}, "XShmPutImage", 0},
        // A System V segment where memory cannot be handed over so.
        {{systemV}, "XShmAttach", 1},
        {{systemV}, "XShmPutImage", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stopAfter) + (c.environment.empty() ? "" : ", System V"));
        std::vector<std::string> environment = c.environment;
        environment.push_back(std::string("VG_TEST_STOP_AFTER=") + c.stopAfter);
        auto hack = StartHack(window_, environment);
        if (!hack->WaitStopped(Patience)) {
            ADD_FAILURE() << "the hack never came to that step";
            continue;
        }
        const std::vector<Segment> made = SegmentsMadeBy({hack->Pid()});
        EXPECT_EQ(made.size(), c.segments);
        for (const Segment& segment : made) {
            EXPECT_TRUE(segment.Marked) << "segment " << segment.Id << " not marked for removal";
        }
        hack->Signal(SIGKILL);
        EXPECT_EQ(hack->Wait(Patience), 128 + SIGKILL);
        ExpectNoSegmentLeft({hack->Pid()});
    }
}

TEST_F(HackEndTest, TwoHundredKillsAtRandomMomentsOfSettingUpTheImageLeaveNoSegment) {
    // Each hack is held just before its image memory is made (a kill before that has
    // nothing to leave), then let go and killed a random while later: within the span
    // from there to the first picture sent, as long as that takes on this machine, and
    // a half again.
    const std::string before = "VG_TEST_STOP_AFTER=XShmQueryExtension";
    microseconds span{};
    {
        auto hack = StartHack(window_, {before + ",XShmPutImage"});
        ASSERT_TRUE(hack->WaitStopped(Patience));
        const auto begun = Clock::now();
        hack->Signal(SIGCONT);
        ASSERT_TRUE(hack->WaitStopped(Patience));
        span = std::chrono::duration_cast<microseconds>(Clock::now() - begun);
    }
    std::mt19937 random(8);
    std::uniform_int_distribution<long long> moment(0, span.count() * 3 / 2);
    std::set<pid_t> hacks;
    for (int kill = 0; kill < 200; ++kill) {
        auto hack = StartHack(window_, {before});
        hacks.insert(hack->Pid());
        ASSERT_TRUE(hack->WaitStopped(Patience));
        hack->Signal(SIGCONT);
        std::this_thread::sleep_for(microseconds(moment(random)));
        hack->Signal(SIGKILL);
        ASSERT_TRUE(hack->Wait(Patience).has_value());
    }
    ExpectNoSegmentLeft(hacks);
}

TEST_F(HackEndTest, StopSignalsEndItWhileAnotherClientGrabsTheServer) {
    const std::vector<std::vector<int>> cases = {
        {SIGTERM}, {SIGINT}, {SIGHUP}, {SIGTERM, SIGTERM}, {SIGINT, SIGTERM}};
    for (const std::vector<int>& signals : cases) {
        SCOPED_TRACE(::testing::PrintToString(signals));
        // A window of its own each time, so that drawing shows this hack at work.
        const Window window = MakeWindow(X(), 0, 0, 320, 240);
        auto hack = StartHack(window);
        ASSERT_TRUE(WaitForDrawing(X(), window, Patience));
        // From here on the server serves the test alone; the hack's next request waits.
        XGrabServer(X());
        XSync(X(), False);
        for (int signal : signals) {
            hack->Signal(signal);
        }
        const std::optional<int> status = hack->Wait(Patience);
        XUngrabServer(X());
        XSync(X(), False);
        EXPECT_EQ(status, 0) << "the hack did not end while the grab was held";
        XDestroyWindow(X(), window);
    }
}

}  // namespace
}  // namespace vg::test
