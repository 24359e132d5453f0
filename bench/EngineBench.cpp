// Costs of the engine and the raster canvas: whole images and the floor, the
// hunt over a large grid, and the drawing primitives. vg_figures puts the
// whole-image figures side by side.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/FloorMaze.h"
#include "config/Settings.h"
#include "engine/Labyrint.h"
#include "platform/RasterCanvas.h"

namespace vg {
namespace {

TSettings SettingsWithSizes(std::int32_t cell, std::int32_t wall) {
    TSettings settings;
    settings.FeltSizeVandret = cell;
    settings.FeltSizeLodret = cell;
    settings.VaegTykkelse = wall;
    return settings;
}

// One whole image, generation and solve, as the full-screen window runs it.
void RunImage(benchmark::State& state, int width, int height, std::int32_t cell,
              std::int32_t wall) {
    const TSettings settings = SettingsWithSizes(cell, wall);
    TMaze maze(settings);
    RasterCanvas canvas(width, height);
    maze.BeginImageSequence(1);
    std::int64_t steps = 0;
    for (auto _ : state) {
        maze.BeginImage(canvas, width, height);
        while (!maze.IsImageDone()) {
            maze.StepImage(canvas);
            ++steps;
        }
    }
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["cells"] = static_cast<double>(maze.CellsAcross) * maze.CellsDown;
}

void BM_Image1024x768Default(benchmark::State& state) {
    RunImage(state, 1024, 768, 15, 2);
}
BENCHMARK(BM_Image1024x768Default)->Unit(benchmark::kMillisecond);

void BM_Image1920x1080OnePixel(benchmark::State& state) {
    RunImage(state, 1920, 1080, 1, 1);
}
BENCHMARK(BM_Image1920x1080OnePixel)->Unit(benchmark::kMillisecond);

void BM_Image3840x2160OnePixel(benchmark::State& state) {
    RunImage(state, 3840, 2160, 1, 1);
}
BENCHMARK(BM_Image3840x2160OnePixel)->Unit(benchmark::kMillisecond)->Iterations(1);

// The hunt that was worst for a scan over the cells: every cell carved but
// one, which lies just behind the hunt's start in scan order. The open set
// answers it in a few word operations.
void BM_WorstHuntStep(benchmark::State& state) {
    const TSettings settings = SettingsWithSizes(1, 1);
    TMaze maze(settings);
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    RasterCanvas canvas(1, 1);
    maze.BeginImageSequence(0);
    maze.BeginImage(canvas, width, height);
    const std::int32_t across = maze.CellsAcross;
    const std::int32_t down = maze.CellsDown;
    for (std::int32_t x = 1; x <= across; ++x) {
        for (std::int32_t y = 1; y <= down; ++y) {
            maze.PassageGrid[x][y] = dirUp;
        }
    }
    // Find a seed whose hunt starts at (1, 1) scanning right and down; then
    // the uncarved cell (across, down) is met only at the very end.
    std::uint32_t seed = 0;
    for (;; ++seed) {
        TRandom generator(seed);
        const std::int32_t x = generator.Next(across);
        const std::int32_t y = generator.Next(down);
        const std::int32_t dx = generator.Next(2);
        const std::int32_t dy = generator.Next(2);
        if (x == 0 && y == 0 && dx == 1 && dy == 1) {
            break;
        }
    }
    maze.PassageGrid[across][down] = 0;
    for (auto _ : state) {
        maze.CurX = 1;
        maze.CurY = 1;
        maze.LastDirection = 0;
        maze.GenerationDone = false;
        maze.PassageGrid[1][1] = dirUp;  // (1, 1) itself has no free neighbour
        maze.Generator.SetState(seed);
        maze.GenerateStep(canvas);
        benchmark::DoNotOptimize(maze.CurX);
    }
    state.counters["cells"] = static_cast<double>(across) * down;
}
BENCHMARK(BM_WorstHuntStep)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

// The floor on the same grids: depth-first carve and breadth-first solve, painted.
void RunFloor(benchmark::State& state, int width, int height) {
    RasterCanvas canvas(width, height);
    FloorMaze floor(1, 1);
    for (auto _ : state) {
        floor.DrawImage(canvas, 1);
    }
    state.counters["cells"] = static_cast<double>(floor.CellsAcross()) * floor.CellsDown();
}

void BM_Floor1920x1080OnePixel(benchmark::State& state) {
    RunFloor(state, 1920, 1080);
}
BENCHMARK(BM_Floor1920x1080OnePixel)->Unit(benchmark::kMillisecond);

void BM_Floor3840x2160OnePixel(benchmark::State& state) {
    RunFloor(state, 3840, 2160);
}
BENCHMARK(BM_Floor3840x2160OnePixel)->Unit(benchmark::kMillisecond);

void BM_DrawCell(benchmark::State& state) {
    const TSettings settings = SettingsWithSizes(static_cast<std::int32_t>(state.range(0)),
                                                 static_cast<std::int32_t>(state.range(1)));
    TMaze maze(settings);
    RasterCanvas canvas(1024, 768);
    maze.Settings = settings;
    maze.AreaWidth = 1024;
    maze.AreaHeight = 768;
    maze.ComputeGrid();
    std::int32_t x = 1;
    for (auto _ : state) {
        maze.DrawCell(canvas, x, 3, 0x00FF00, 0xFF0000);
        x = x % maze.CellsAcross + 1;
    }
}
BENCHMARK(BM_DrawCell)->Args({15, 2})->Args({1, 1})->Args({50, 10});

void BM_DrawPassage(benchmark::State& state) {
    const TSettings settings = SettingsWithSizes(static_cast<std::int32_t>(state.range(0)),
                                                 static_cast<std::int32_t>(state.range(1)));
    TMaze maze(settings);
    RasterCanvas canvas(1024, 768);
    maze.Settings = settings;
    maze.AreaWidth = 1024;
    maze.AreaHeight = 768;
    maze.ComputeGrid();
    std::int32_t x = 1;
    for (auto _ : state) {
        maze.DrawPassage(canvas, x, 3, x + 1, 3, 0xFF0000);
        maze.DrawPassage(canvas, x, 3, x, 4, 0xFF0000);
        x = x % (maze.CellsAcross - 1) + 1;
    }
}
BENCHMARK(BM_DrawPassage)->Args({15, 2})->Args({1, 1})->Args({50, 10});

void BM_FillRect(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    RasterCanvas canvas(w, h);
    canvas.SetBrushColor(0x123456);
    for (auto _ : state) {
        canvas.FillRect(TRect{0, 0, w, h});
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(w) * h * 3);
}
BENCHMARK(BM_FillRect)->Args({1024, 768})->Args({1920, 1080});

void BM_CopyRect(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    RasterCanvas source(w, h);
    RasterCanvas dest(w, h);
    for (auto _ : state) {
        dest.CopyRect(TRect{0, 0, w, h}, source, TRect{0, 0, w, h});
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(w) * h * 3);
}
BENCHMARK(BM_CopyRect)->Args({1024, 768})->Args({1920, 1080});

}  // namespace
}  // namespace vg
