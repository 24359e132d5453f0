// The engine's figures in one run: whole images against the floor (the least
// work that draws a maze on the same grid), how the cost grows with the grid,
// the worst single step and the engine's memory per cell.
//
// Whole images are timed in processor time (the least of a few runs), so that
// other work on the machine does not count; single steps in wall time, each
// step's least over a few runs of the same seed.
//
//   vg_figures                        the figures
//   vg_figures engine|floor W H       one whole image and nothing else, for counting
//                                     instructions (scripts/bench-instructions.sh
//                                     counts only DrawEngineImage or DrawFloorImage)
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/FloorMaze.h"
#include "config/Settings.h"
#include "engine/Labyrint.h"
#include "platform/RasterCanvas.h"

namespace vg {
namespace {

constexpr std::uint32_t Seed = 1;

double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

TSettings OnePixelSettings() {
    TSettings settings;
    settings.FeltSizeVandret = 1;
    settings.FeltSizeLodret = 1;
    settings.VaegTykkelse = 1;
    return settings;
}

struct EngineRun {
    double seconds = 0;
    std::int64_t steps = 0;
    std::int64_t cells = 0;
    double bytesPerCell = 0;
};

// One whole image as the full-screen window runs it: BeginImage, then steps until
// done; returns the steps. Not inlined, so that an instruction count can be limited to it.
[[gnu::noinline]] std::int64_t DrawEngineImage(TMaze& maze, RasterCanvas& canvas) {
    std::int64_t steps = 0;
    maze.BeginImage(canvas, canvas.Width(), canvas.Height());
    while (!maze.IsImageDone()) {
        maze.StepImage(canvas);
        ++steps;
    }
    return steps;
}

[[gnu::noinline]] void DrawFloorImage(FloorMaze& floor, RasterCanvas& canvas) {
    floor.DrawImage(canvas, Seed);
}

EngineRun RunEngineImage(int width, int height) {
    const TSettings settings = OnePixelSettings();
    TMaze maze(settings);
    RasterCanvas canvas(width, height);
    maze.BeginImageSequence(Seed, 32);
    EngineRun run;
    const double start = ProcessorSeconds();
    run.steps = DrawEngineImage(maze, canvas);
    run.seconds = ProcessorSeconds() - start;
    run.cells = static_cast<std::int64_t>(maze.CellsAcross) * maze.CellsDown;
    run.bytesPerCell = static_cast<double>(maze.GridMemoryBytes()) / static_cast<double>(run.cells);
    return run;
}

double RunFloorImage(int width, int height) {
    RasterCanvas canvas(width, height);
    FloorMaze floor(1, 1);
    const double start = ProcessorSeconds();
    DrawFloorImage(floor, canvas);
    return ProcessorSeconds() - start;
}

// Engine and floor runs taken in turn, so that both meet the same load on the
// machine; the least time of each.
struct Pair {
    EngineRun engine;
    double floor = 0;
};

Pair LeastOfPairs(int runs, int width, int height) {
    Pair best{RunEngineImage(width, height), RunFloorImage(width, height)};
    for (int i = 1; i < runs; ++i) {
        const EngineRun engine = RunEngineImage(width, height);
        if (engine.seconds < best.engine.seconds) {
            best.engine = engine;
        }
        best.floor = std::min(best.floor, RunFloorImage(width, height));
    }
    return best;
}

// Per step, the least wall time over `runs` runs of the same image; the
// largest of those, and the step where it occurred.
struct WorstStep {
    double micros = 0;
    std::int64_t step = 0;
    std::int64_t steps = 0;
};

WorstStep MeasureWorstStep(int width, int height, int runs) {
    using Clock = std::chrono::steady_clock;
    const TSettings settings = OnePixelSettings();
    std::vector<float> least;
    for (int run = 0; run < runs; ++run) {
        TMaze maze(settings);
        RasterCanvas canvas(width, height);
        maze.BeginImageSequence(Seed, 32);
        maze.BeginImage(canvas, width, height);
        std::size_t step = 0;
        while (!maze.IsImageDone()) {
            const auto start = Clock::now();
            maze.StepImage(canvas);
            const float micros =
                std::chrono::duration<float, std::micro>(Clock::now() - start).count();
            if (run == 0) {
                least.push_back(micros);
            } else {
                least[step] = std::min(least[step], micros);
            }
            ++step;
        }
    }
    const auto worst = std::max_element(least.begin(), least.end());
    return WorstStep{*worst, worst - least.begin(), static_cast<std::int64_t>(least.size())};
}

}  // namespace
}  // namespace vg

int main(int argc, char** argv) {
    using namespace vg;
    if (argc == 4) {
        const int width = std::atoi(argv[2]);
        const int height = std::atoi(argv[3]);
        if (std::strcmp(argv[1], "engine") == 0) {
            RunEngineImage(width, height);
            return 0;
        }
        if (std::strcmp(argv[1], "floor") == 0) {
            RunFloorImage(width, height);
            return 0;
        }
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: vg_figures [engine|floor WIDTH HEIGHT]\n");
        return 2;
    }
    const int runs = 5;
    std::printf(
        "Whole images with 1-pixel cells and walls (seed %u), processor time, least of %d runs\n",
        Seed, runs);
    const Pair hdPair = LeastOfPairs(runs, 1920, 1080);
    const Pair uhdPair = LeastOfPairs(runs, 3840, 2160);
    const EngineRun& hd = hdPair.engine;
    const EngineRun& uhd = uhdPair.engine;
    const double hdFloor = hdPair.floor;
    const double uhdFloor = uhdPair.floor;
    std::printf("  %-10s %9s %10s %10s %8s\n", "area", "cells", "engine", "floor", "ratio");
    std::printf("  %-10s %9lld %8.1f ms %7.1f ms %7.2fx\n", "1920x1080",
                static_cast<long long>(hd.cells), hd.seconds * 1e3, hdFloor * 1e3,
                hd.seconds / hdFloor);
    std::printf("  %-10s %9lld %8.1f ms %7.1f ms %7.2fx\n", "3840x2160",
                static_cast<long long>(uhd.cells), uhd.seconds * 1e3, uhdFloor * 1e3,
                uhd.seconds / uhdFloor);
    std::printf("3840x2160 vs 1920x1080: engine %.2fx, floor %.2fx, cells %.2fx\n",
                uhd.seconds / hd.seconds, uhdFloor / hdFloor,
                static_cast<double>(uhd.cells) / static_cast<double>(hd.cells));
    const WorstStep worst = MeasureWorstStep(3840, 2160, runs);
    std::printf(
        "Worst single step at 3840x2160: %.1f us (step %lld of %lld; per step the least of %d "
        "runs, wall time)\n",
        worst.micros, static_cast<long long>(worst.step), static_cast<long long>(worst.steps),
        runs);
    std::printf(
        "Engine memory: %.2f bytes per cell at 1920x1080, %.2f at 3840x2160 (canvas not "
        "included)\n",
        hd.bytesPerCell, uhd.bytesPerCell);
    return 0;
}
