// vindelgang: the maze screen saver as a hack for the X11 screen-saver daemons.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "VindelgangVersion.h"
#include "config/Settings.h"
#include "hack/HackOptions.h"
#include "hack/HackSettings.h"
#include "hack/wayland/WaylandHack.h"
#include "hack/x11/HackRun.h"
#include "hack/x11/IdleRunner.h"
#include "hack/x11/StopSignals.h"

// Exit status is 2 for a command line that cannot be parsed, 1 for an exception out of the run,
// and otherwise 0 or whatever the chosen runner returns.
int main(int argc, char** argv) {
    vg::InstallStopSignals();
    vg::HackOptions options;
    try {
        options = vg::ParseHackOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const vg::HackUsageError& error) {
        std::cerr << "vindelgang: " << error.what() << " (see vindelgang --help)\n";
        return 2;
    }
    if (options.Help) {
        std::cout << vg::HackUsage();
        return 0;
    }
    if (options.Version) {
        std::cout << "vindelgang " << VG_VERSION_STRING << "\n";
        return 0;
    }
    // Problems found while loading go to std::cerr, so the settings printed to std::cout below
    // stay free of them.
    vg::TSettings settings = vg::LoadHackSettings(options, std::cerr);
    // Options such as --speed (the daemon's settings dialog writes them) win over the file
    // for this run only.
    vg::ApplySettingOverrides(options, settings);
    if (options.PrintSettings) {
        std::cout << vg::SettingsSectionText(settings);
        return 0;
    }
    try {
        // Used here just for the Wayland decision; RunHack makes the choice again from the same
        // options and environment variable.
        const vg::HackTargetChoice choice =
            vg::ChooseHackTarget(options, std::getenv("XSCREENSAVER_WINDOW"));
        // Tested before any window is opened: RunIdle starts the saver as a child process of this
        // same program, and takes no settings because it reads them again each round.
        if (options.Idle) {
            return vg::RunIdle(options);
        }
        if (vg::UseWaylandHost(options, choice, std::getenv("WAYLAND_DISPLAY"))) {
            return vg::RunWaylandHack(options, settings);
        }
        return vg::RunHack(options, settings);
    } catch (const std::exception& error) {
        std::cerr << "vindelgang: " << error.what() << "\n";
        return 1;
    }
}
