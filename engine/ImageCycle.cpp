// The engine's face toward the saver windows: a run of images, each carved
// and then, if wanted, solved, one step at a time.
#include <stdexcept>

#include "config/Settings.h"
#include "engine/Labyrint.h"
#include "engine/Random.h"

namespace vg {

namespace {

// Leaves the engine with a finished image that has no cells.
void MakeEmptyImage() {
    Engine.CellsAcross = 0;
    Engine.CellsDown = 0;
    Engine.PassageGrid.Release();
    Engine.ColourIndexGrid.Release();
    Engine.SolveGrid.Release();
    Engine.CurX = 0;
    Engine.CurY = 0;
    Engine.LastDirection = 0;
    Engine.VisitedCount = 0;
    Engine.GenerationDone = true;
    Engine.SolveDone = true;
}

// After an error: an empty image that reports itself done at once (an area too
// small for a cell instead waits for the first step).
void AbandonImage() {
    MakeEmptyImage();
    Engine.ImageDone = true;
}

}  // namespace

void BeginImageSequence() {
    SelectPalette();
    Engine.PaletteIndex = Engine.PaletteCount;
    Engine.ImageDone = true;
    Randomize();
}

void BeginImage(Canvas& canvas, std::int32_t width, std::int32_t height) {
    Engine.AreaWidth = width;
    Engine.AreaHeight = height;
    Engine.ImageDone = false;
    Engine.PaletteIndex = Engine.PaletteCount;
    ComputeGrid();
    if (Engine.CellsAcross < 1 || Engine.CellsDown < 1) {
        // Too small for one cell: nothing to draw; the first step finishes the image.
        MakeEmptyImage();
        return;
    }
    // Refuse a grid that cannot be indexed before spending any time drawing its background.
    if (!CellGridFits(Engine.CellsAcross, Engine.CellsDown)) {
        const std::length_error error = CellGridTooLarge(Engine.CellsAcross, Engine.CellsDown);
        AbandonImage();
        throw error;
    }
    if (Settings.TegnLabyrintBaggrund) {
        DrawBackgroundGrid(canvas);
    }
    try {
        Engine.PassageGrid.Allocate(Engine.CellsAcross, Engine.CellsDown, 0);
        Engine.ColourIndexGrid.Allocate(Engine.CellsAcross, Engine.CellsDown, -1);
    } catch (...) {
        AbandonImage();
        throw;
    }
    Engine.CurX = Random(Engine.CellsAcross) + 1;
    Engine.CurY = Random(Engine.CellsDown) + 1;
    DrawCell(canvas, Engine.CurX, Engine.CurY, Settings.ForgrundVaeg, NextPaletteColour());
    Engine.LastDirection = 0;
    Engine.VisitedCount = 1;
    Engine.GenerationDone = false;
}

void StepImage(Canvas& canvas) {
    if (!Engine.GenerationDone) {
        GenerateStep(canvas);
        if (Engine.GenerationDone) {
            if (Settings.LoesLabyrint) {
                try {
                    BeginSolve(canvas);
                } catch (...) {
                    AbandonImage();
                    throw;
                }
            } else {
                Engine.SolveDone = true;
            }
        }
    } else if (!Engine.SolveDone) {
        SolveStep(canvas);
    }
    Engine.ImageDone = Engine.GenerationDone && Engine.SolveDone;
}

bool IsImageDone() {
    return Engine.ImageDone;
}

}  // namespace vg
