// The engine's face toward the saver windows: a run of images, each carved
// and then, if wanted, solved, one step at a time.
#include <stdexcept>

#include "config/SettingsTable.h"
#include "config/Settings.h"
#include "engine/Labyrint.h"

namespace vg {

// Leaves the maze with a finished image that has no cells.
void TMaze::MakeEmptyImage() {
    CellsAcross = 0;
    CellsDown = 0;
    PassageGrid.Release();
    ColourIndexGrid.Release();
    SolveGrid.Release();
    CurX = 0;
    CurY = 0;
    LastDirection = 0;
    VisitedCount = 0;
    GenerationDone = true;
    SolveDone = true;
}

// After an error: an empty image that reports itself done at once (an area too
// small for a cell instead waits for the first step).
void TMaze::AbandonImage() {
    MakeEmptyImage();
    ImageDone = true;
}

void TMaze::BeginImageSequence(std::uint32_t seed) {
    BeginImageSequence(seed, DisplayBitsPerPixel());
}

void TMaze::BeginImageSequence(std::uint32_t seed, std::int32_t bitsPerPixel) {
    Settings = ClampedSettings(*source_);
    SelectPalette(bitsPerPixel);
    PaletteIndex = PaletteCount;
    ImageDone = true;
    Generator.SetState(seed);
}

void TMaze::BeginImage(MazeCanvas& canvas, std::int32_t width, std::int32_t height) {
    Settings = ClampedSettings(*source_);
    AreaWidth = width;
    AreaHeight = height;
    ImageDone = false;
    PaletteIndex = PaletteCount;
    ComputeGrid();
    if (CellsAcross < 1 || CellsDown < 1) {
        // Too small for one cell: nothing to draw; the first step finishes the image.
        MakeEmptyImage();
        return;
    }
    // Refuse a grid that cannot be indexed before spending any time drawing its background.
    if (!CellGridFits(CellsAcross, CellsDown)) {
        const std::length_error error = CellGridTooLarge(CellsAcross, CellsDown);
        AbandonImage();
        throw error;
    }
    if (Settings.TegnLabyrintBaggrund) {
        DrawBackgroundGrid(canvas);
    }
    try {
        PassageGrid.Allocate(CellsAcross, CellsDown, 0);
        ColourIndexGrid.Allocate(CellsAcross, CellsDown, -1);
        // Cleared here rather than when the solve begins, where clearing a
        // large grid would make that one step stand out.
        SolveGridClear = false;
        if (Settings.LoesLabyrint) {
            SolveGrid.Allocate(CellsAcross, CellsDown, 0);
            SolveGridClear = true;
        }
    } catch (...) {
        AbandonImage();
        throw;
    }
    CurX = Random(CellsAcross) + 1;
    CurY = Random(CellsDown) + 1;
    DrawCell(canvas, CurX, CurY, Settings.ForgrundVaeg, NextPaletteColour());
    LastDirection = 0;
    VisitedCount = 1;
    GenerationDone = false;
}

void TMaze::StepImage(MazeCanvas& canvas) {
    if (!GenerationDone) {
        GenerateStep(canvas);
        if (GenerationDone) {
            if (Settings.LoesLabyrint) {
                try {
                    BeginSolve(canvas);
                } catch (...) {
                    AbandonImage();
                    throw;
                }
            } else {
                SolveDone = true;
            }
        }
    } else if (!SolveDone) {
        SolveStep(canvas);
    }
    ImageDone = GenerationDone && SolveDone;
}

}  // namespace vg
