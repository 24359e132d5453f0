// vindelgang: the maze screen saver as a hack for the X11 screen-saver daemons.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "config/Settings.h"
#include "hack/HackOptions.h"
#include "hack/HackSettings.h"
#include "hack/x11/HackRun.h"

int main(int argc, char** argv) {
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
        std::cout << "vindelgang " << VG_VERSION << "\n";
        return 0;
    }
    const vg::TSettings settings = vg::LoadHackSettings(options, std::cerr);
    try {
        return vg::RunHack(options, settings);
    } catch (const std::exception& error) {
        std::cerr << "vindelgang: " << error.what() << "\n";
        return 1;
    }
}
