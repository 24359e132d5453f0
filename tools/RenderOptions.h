// The command line of vindelgang-render.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vg {

// The largest picture, in pixels: 16384 x 16384. Its canvas takes 3 bytes a pixel
// (768 MiB), and as much again for an animation's previous frame; a larger --size is
// refused before anything is allocated.
inline constexpr std::int64_t MaxRenderPixels = std::int64_t{16384} * 16384;

struct RenderOptions {
    std::string settingsFile;  // empty: the default settings
    int width = 1024;
    int height = 768;
    std::optional<std::uint32_t> seed;  // none: taken from the clock
    int depth = 32;
    int images = 1;
    std::optional<std::int64_t> steps;  // StepImage calls for the last image
    std::string outFile;
    std::string gifFile;
    int every = 25;
    int delayMilliseconds = 40;
    bool printSettings = false;
    bool stats = false;  // one line of engine figures on standard error after the run
};

// A bad command line; the message is one line naming the problem.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Parses the arguments (without the program name). Returns nothing when help or the
// version was asked for and has been printed to standard output.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& arguments);

}  // namespace vg
