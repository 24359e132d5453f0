// One whole 1920x1080 image with 1-pixel cells and walls, as the full-screen window
// draws it, a few times: prints the least wall time in milliseconds and a checksum of
// the picture. Built natively and as WebAssembly from this one source, so that
// scripts/web-bench.sh compares the two on the same work.
//
//   vg_whole_image [runs] [width] [height]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "config/Settings.h"
#include "engine/Labyrint.h"
#include "platform/RasterCanvas.h"

namespace {

constexpr std::uint32_t Seed = 1;

struct Result {
    double milliseconds = 0;
    std::uint32_t checksum = 0;
};

Result RunImage(int width, int height) {
    vg::TSettings settings;
    settings.FeltSizeVandret = 1;
    settings.FeltSizeLodret = 1;
    settings.VaegTykkelse = 1;
    vg::TMaze maze(settings);
    vg::RasterCanvas canvas(width, height);
    maze.BeginImageSequence(Seed, 32);
    const auto start = std::chrono::steady_clock::now();
    maze.BeginImage(canvas, width, height);
    while (!maze.IsImageDone()) {
        maze.StepImage(canvas);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    Result result;
    result.milliseconds = std::chrono::duration<double, std::milli>(took).count();
    // FNV-1a over the pixels: both builds must draw the same picture.
    std::uint32_t hash = 2166136261u;
    const std::uint8_t* data = canvas.Data();
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    for (std::size_t i = 0; i < bytes; ++i) {
        hash = (hash ^ data[i]) * 16777619u;
    }
    result.checksum = hash;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int width = argc > 2 ? std::atoi(argv[2]) : 1920;
    const int height = argc > 3 ? std::atoi(argv[3]) : 1080;
    // Called through a pointer the optimiser cannot see through, so that RunImage stays a
    // function of its own. V8 optimises a WebAssembly function for the calls after it has
    // become hot (a running call stays in its first, quick compilation), so code inlined
    // into main would never run optimised; the page's engine runs in frame calls, which are.
    Result (*volatile const run)(int, int) = RunImage;
    Result best;
    for (int i = 0; i < runs; ++i) {
        const Result result = run(width, height);
        if (i == 0 || result.milliseconds < best.milliseconds) {
            best = result;
        }
    }
    std::printf("%.1f %08x\n", best.milliseconds, best.checksum);
    return 0;
}
