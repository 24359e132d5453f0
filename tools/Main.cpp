// vindelgang-render: renders Vindelgang mazes to PNG, PPM or animated GIF, headless.
#include <unistd.h>

#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "tools/ImageFiles.h"
#include "tools/Render.h"

int main(int argc, char** argv) {
    using namespace vg;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::optional<RenderOptions> options;
    try {
        options = ParseRenderOptions(arguments);
    } catch (const UsageError& error) {
        std::cerr << "vindelgang-render: " << error.what() << "\n"
                  << "Run with --help for more information.\n";
        return 2;
    }
    if (!options) {
        return 0;
    }
    try {
        if (options->printSettings) {
            std::cout << SettingsSection(*options);
            return 0;
        }
        HandleStopSignals();
        Render(*options, std::cerr, isatty(STDERR_FILENO) != 0);
        return 0;
    } catch (const SettingsFileError& error) {
        std::cerr << "vindelgang-render: " << options->settingsFile << ": " << error.what() << "\n";
        return 1;
    } catch (const std::bad_alloc&) {
        std::cerr << "vindelgang-render: not enough memory for a " << options->width << "x"
                  << options->height << " picture\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "vindelgang-render: " << error.what() << "\n";
        return 1;
    }
}
