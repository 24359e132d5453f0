#include "hack/x11/IdleRunner.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <stdexcept>
#include <thread>
#include <vector>

#include "hack/HackSettings.h"
#include "hack/IdleSaver.h"
#include "hack/gnome/MutterIdle.h"
#include "hack/wayland/WaylandIdle.h"
#include "hack/x11/X11Idle.h"

namespace vg {

namespace {

// While the settings turn the saver off, how often they are read again.
constexpr std::chrono::seconds OffRereadInterval{60};

std::unique_ptr<IdleMonitor> MakeIdleMonitor(const HackOptions& options) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!options.X11 && (options.Wayland || (wayland != nullptr && *wayland != '\0'))) {
        // GNOME's compositor tells Wayland clients no idle time; its session bus does.
        try {
            return MakeWaylandIdleMonitor();
        } catch (const std::runtime_error& waylandError) {
            try {
                return MakeMutterIdleMonitor();
            } catch (const std::runtime_error& gnomeError) {
                throw std::runtime_error(std::string(waylandError.what()) + ", and " +
                                         gnomeError.what());
            }
        }
    }
    return MakeX11IdleMonitor(options.Display);
}

// Runs the full-screen saver and waits for its end.
void RunSaver(const HackOptions& options) {
    const std::vector<std::string> arguments = IdleSaverArguments(options);
    std::vector<char*> argv;
    std::string program = "vindelgang";
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        std::cerr << "vindelgang: cannot start the saver\n";
        return;
    }
    if (child == 0) {
        // The saver goes with the runner: a session that stops the runner stops it too.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) {
            _exit(0);
        }
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

int RunIdle(const HackOptions& options) {
    std::unique_ptr<IdleMonitor> monitor = MakeIdleMonitor(options);
    bool first = true;
    while (true) {
        // Read every time, so a new timeout from the settings program applies; only the
        // first reading's problems are told.
        std::ostringstream quiet;
        TSettings settings = LoadHackSettings(options, first ? std::cerr : quiet);
        first = false;
        const auto timeout = IdleTimeoutMilliseconds(options, settings);
        if (!timeout) {
            std::this_thread::sleep_for(OffRereadInterval);
            continue;
        }
        monitor->WaitUntilIdle(*timeout);
        RunSaver(options);
    }
}

}  // namespace vg
