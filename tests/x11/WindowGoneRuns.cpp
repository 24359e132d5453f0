// A measurement, not a test: how long the hack takes to end when the window it draws
// into (another program's, as a daemon's preview pane) is destroyed a random 20 to 80 ms
// after it started, with a 30-second pause after each maze. Prints each run's figure
// and how many runs ended within a second.
//     vg_window_gone_runs [RUNS [HACK]]
// GoogleTest's header is not needed; the test support is.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "tests/x11/X11TestSupport.h"

using namespace vg::test;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
    const std::string program = argc > 2 ? argv[2] : VG_HACK;
    char folder[] = "/tmp/vg-window-gone-XXXXXX";
    const std::string scratch = mkdtemp(folder);
    const std::string settings = scratch + "/pause.ini";
    // Big cells and the top speed finish a maze in the first frames; the pause follows.
    std::ofstream(settings) << "[Vindelgang]\r\nPauseSek=30\r\nFeltSizeVandret=100\r\n"
                               "FeltSizeLodret=100\r\nHastighed=6\r\nLoesLabyrint=0\r\n";
    VirtualX server("640x480x24");
    std::mt19937 random(27);
    std::uniform_int_distribution<int> moment(20, 80);
    int atOnce = 0;
    double worst = 0;
    for (int run = 0; run < runs; ++run) {
        const Window window = MakeWindow(server.Connection(), 0, 0, 320, 240);
        Child hack({program, "--settings", settings, "--window-id", Hex(window)},
                   {"DISPLAY=" + server.Name(), "XSCREENSAVER_WINDOW"});
        std::this_thread::sleep_for(milliseconds(moment(random)));
        XDestroyWindow(server.Connection(), window);
        XSync(server.Connection(), False);
        const auto destroyed = Clock::now();
        const std::optional<int> status = hack.Wait(std::chrono::seconds(40));
        const double seconds = std::chrono::duration<double>(Clock::now() - destroyed).count();
        worst = std::max(worst, seconds);
        atOnce += status == 0 && seconds < 1.0 ? 1 : 0;
        std::printf("run %d: status %d after %.3f s\n", run + 1, status.value_or(-1), seconds);
    }
    std::printf("%d of %d runs ended within 1 s of the window's loss; the slowest took %.3f s\n",
                atOnce, runs, worst);
    std::filesystem::remove_all(scratch);
    return atOnce == runs ? 0 : 1;
}
