// Any settings (every integer, every colour value) on a small area: whole images run
// to the end within a bound on steps that a correct maze never reaches, each finished
// maze is a spanning tree, and the drawing stays inside the canvas. The area is at
// most 24 pixels a side (up to 11 x 11 cells): every path of the engine shows on
// mazes that small, and many thousands of them run each second.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/Settings.h"
#include "engine/Labyrint.h"
#include "platform/RasterCanvas.h"
#include "tests/support/SpanningTree.h"

namespace {

constexpr std::int32_t kMaxSide = 24;
constexpr int kMaxImages = 2;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "FuzzMaze: %s\n", what);
        std::abort();
    }
}

// Small numbers find the interesting sizes; any 32-bit value finds the rest.
std::int32_t AnyInteger(FuzzedDataProvider& input) {
    return input.ConsumeBool() ? input.ConsumeIntegral<std::int32_t>()
                               : input.ConsumeIntegralInRange<std::int32_t>(-3, 40);
}

// An RGB colour, a system colour, or any 32-bit value at all.
vg::TColor AnyColour(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0:
            return input.ConsumeIntegralInRange<vg::TColor>(0, 0x00FFFFFF);
        case 1:
            return static_cast<vg::TColor>(0x80000000u | input.ConsumeIntegral<std::uint8_t>());
        default:
            return input.ConsumeIntegral<vg::TColor>();
    }
}

vg::TSettings AnySettings(FuzzedDataProvider& input) {
    vg::TSettings s;
    s.Baggrundsfarve = AnyColour(input);
    s.BeholdForrige = input.ConsumeBool();
    s.FeltSizeVandret = AnyInteger(input);
    s.FeltSizeLodret = AnyInteger(input);
    s.VaegTykkelse = AnyInteger(input);
    s.BaggrundFelt = AnyColour(input);
    s.BaggrundVaeg = AnyColour(input);
    s.ForgrundFelt = AnyColour(input);
    s.ForgrundVaeg = AnyColour(input);
    s.LoesFarve = AnyColour(input);
    s.TegnLabyrintBaggrund = input.ConsumeBool();
    s.Hastighed = AnyInteger(input);
    s.MultiFarver = input.ConsumeBool();
    s.VisFarverNotGraa = input.ConsumeBool();
    s.SammenhaengendeFarver = input.ConsumeBool();
    s.LoesLabyrint = input.ConsumeBool();
    s.FarveStep = AnyInteger(input);
    s.Krumning = AnyInteger(input);
    return s;
}

void CheckSpanningTree(const vg::TMaze& maze) {
    // With every cell carved (each carve opens one passage to a new cell) the passages
    // must make the maze a spanning tree.
    const std::int64_t cells = static_cast<std::int64_t>(maze.CellsAcross) * maze.CellsDown;
    Check(maze.VisitedCount == cells, "a cell left uncarved");
    const std::string fault = vg::test::SpanningTreeFault(maze);
    Check(fault.empty(), fault.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::int32_t width = input.ConsumeIntegralInRange<std::int32_t>(1, kMaxSide);
    const std::int32_t height = input.ConsumeIntegralInRange<std::int32_t>(1, kMaxSide);
    const int images = input.ConsumeIntegralInRange(1, kMaxImages);
    const std::uint32_t seed = input.ConsumeIntegral<std::uint32_t>();
    const std::int32_t depth = AnyInteger(input);
    const vg::TSettings settings = AnySettings(input);

    vg::RasterCanvas canvas(width, height);
    vg::TMaze maze(settings);
    maze.BeginImageSequence(seed, depth);
    Check(maze.PaletteCount >= 1 && maze.PaletteCount <= vg::PaletteCapacity, "palette size");
    for (int image = 1; image <= images; ++image) {
        maze.BeginImage(canvas, width, height);
        // Carving takes at most two steps per cell (a carve, or a hunt before one) and
        // solving at most three (each passage there and back, and each dead end).
        const std::int64_t cells = static_cast<std::int64_t>(maze.CellsAcross) * maze.CellsDown;
        const std::int64_t bound = 8 * cells + 16;
        std::int64_t steps = 0;
        while (!maze.IsImageDone()) {
            Check(steps < bound, "the image never finishes");
            maze.StepImage(canvas);
            ++steps;
        }
        if (cells > 0) {
            CheckSpanningTree(maze);
            if (maze.Settings.LoesLabyrint)
                Check(vg::TCell{maze.CurX, maze.CurY} == maze.SolveGoal, "solver stopped early");
        }
    }
    return 0;
}
