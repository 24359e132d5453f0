// The pixels that vindelgang-render itself draws, for the tests that compare a host's
// picture with the tool's: the tool run with the given arguments, its PPM read back.
// The test program defines VG_RENDER_TOOL as the tool's path.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace vg::test {

// R, G, B bytes per pixel, rows from the top (the PPM's pixels without its header).
inline std::string RenderToolPixels(const std::string& arguments) {
    static int made = 0;
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() /
        ("vg-render-" + std::to_string(getpid()) + "-" + std::to_string(++made) + ".ppm");
    const std::string command =
        std::string(VG_RENDER_TOOL) + " " + arguments + " --out " + out.string() + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("vindelgang-render " + arguments + " failed");
    }
    std::ifstream in(out, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    std::ostringstream pixels;
    pixels << in.rdbuf();
    std::filesystem::remove(out);
    if (magic != "P6" || maximum != 255) {
        throw std::runtime_error("vindelgang-render " + arguments + " wrote no PPM");
    }
    return pixels.str();
}

}  // namespace vg::test
