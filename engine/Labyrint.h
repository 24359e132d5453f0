// The maze engine: grid geometry, drawing primitives, generator, palettes,
// solver and the image cycle that the saver windows drive.
//
// A maze is one TMaze object; callers normally need only the four image-cycle
// operations; the rest is public so tests can check each step.
//
// Settings outside the dialog's ranges (only from a hand-edited file) are held
// in range where they are used, never when read: the copy a maze takes at
// BeginImageSequence and BeginImage is ClampedSettings of the caller's record
// (config/SettingsTable.h), so an out-of-range value draws exactly the picture of
// the nearest value in range, and a value in range is used as it is. The drawing
// primitives, called directly with a record set by hand, hold their own inputs
// safe as well:
// - FeltSizeVandret/FeltSizeLodret below 1 count as 1 and VaegTykkelse below 0
//   as 0, so the cell pitch is at least 1 and nothing divides by zero.
// - An area too small for one cell in either direction (or negative) gives an
//   empty image: BeginImage draws nothing, and the first StepImage finishes it.
// - Krumning is held to 0..33 at each listing (the candidate list's capacity).
// - FarveStep below 1 counts as 1 in the palette builders.
// - A grid of more than INT32_MAX entries throws std::length_error from
//   BeginImage/BeginSolve; a failed allocation throws std::bad_alloc. Either
//   way the engine is left with a finished, empty image, so further StepImage
//   calls are harmless.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/Settings.h"
#include "engine/PassageGrid.h"
#include "engine/Random.h"
#include "platform/MazeCanvas.h"
#include "platform/Colour.h"

namespace vg {

// Direction bits of a move from a cell to an orthogonal neighbour.
constexpr std::int32_t dirUp = 1;
constexpr std::int32_t dirLeft = 2;
constexpr std::int32_t dirDown = 4;
constexpr std::int32_t dirRight = 8;

constexpr std::int32_t CandidateCapacity = 36;
constexpr std::int32_t MaxKrumning = CandidateCapacity - 3;
constexpr std::int32_t PaletteCapacity = 1537;
constexpr std::uint8_t DeadMark = 9;

// Whether a grid of across x down cells (row and column 0 included) stays
// within INT32_MAX entries, so that every index fits an int32.
inline bool CellGridFits(std::int32_t across, std::int32_t down) {
    return (static_cast<std::int64_t>(across) + 1) * (static_cast<std::int64_t>(down) + 1) <=
           std::numeric_limits<std::int32_t>::max();
}

// The error for a grid that does not fit.
inline std::length_error CellGridTooLarge(std::int32_t across, std::int32_t down) {
    return std::length_error("Maze grid of " + std::to_string(across) + " x " +
                             std::to_string(down) + " cells is too large");
}

// The entries of a grid of across x down cells (row and column 0 included),
// a negative size counting as an empty grid (both set to 0). Throws
// std::length_error when the grid would have more than INT32_MAX entries.
inline std::int64_t CellGridEntries(std::int32_t& across, std::int32_t& down) {
    if (across < 0 || down < 0) {
        across = 0;
        down = 0;
    }
    if (!CellGridFits(across, down)) {
        throw CellGridTooLarge(across, down);
    }
    return (static_cast<std::int64_t>(across) + 1) * (static_cast<std::int64_t>(down) + 1);
}

// A per-cell grid indexed grid[x][y], x in 1..Across(), y in 1..Down(), in one
// flat allocation (index 0 exists on both levels and is not used). Stored row
// by row, as the passage grid and the canvas are, so that a move along a row
// stays within the cache lines that every grid already has loaded.
template <typename T>
class TCellGrid {
  public:
    // Replaces the content by across x down cells of value fill. Reuses the
    // old memory when it is large enough. Throws std::length_error when the
    // grid would have more than INT32_MAX entries, std::bad_alloc when memory
    // runs out; the grid is empty afterwards in both cases.
    void Allocate(std::int32_t across, std::int32_t down, T fill);
    void Release();

    // Column x, indexed by y.
    template <typename Cell>
    class TColumn {
      public:
        TColumn(Cell* top, std::int64_t stride) : top_(top), stride_(stride) {}
        Cell& operator[](std::int32_t y) const { return top_[y * stride_]; }

      private:
        Cell* top_;
        std::int64_t stride_;
    };

    TColumn<T> operator[](std::int32_t x) { return TColumn<T>(cells_.data() + x, stride_); }
    TColumn<const T> operator[](std::int32_t x) const {
        return TColumn<const T>(cells_.data() + x, stride_);
    }
    bool Contains(std::int32_t x, std::int32_t y) const {
        return x >= 1 && x <= across_ && y >= 1 && y <= down_;
    }
    std::int32_t Across() const { return across_; }
    std::int32_t Down() const { return down_; }
    std::int64_t MemoryBytes() const {
        return static_cast<std::int64_t>(cells_.size() * sizeof(T));
    }

  private:
    std::vector<T> cells_;
    std::int64_t stride_ = 0;
    std::int32_t across_ = 0;
    std::int32_t down_ = 0;
};

template <typename T>
void TCellGrid<T>::Allocate(std::int32_t across, std::int32_t down, T fill) {
    Release();
    const std::int64_t entries = CellGridEntries(across, down);
    const std::int64_t stride = static_cast<std::int64_t>(across) + 1;
    cells_.assign(static_cast<std::size_t>(entries), fill);
    stride_ = stride;
    across_ = across;
    down_ = down;
}

template <typename T>
void TCellGrid<T>::Release() {
    across_ = 0;
    down_ = 0;
    stride_ = 0;
    cells_.clear();
}

// One maze: its geometry, grids, candidate list, palette, solver state, the
// settings it draws with and its own random generator. Any number can live at
// once; nothing here is shared between mazes.
//
// The settings are a copy of the record given at construction, held to the
// settings' ranges, taken by BeginImageSequence and again by every BeginImage, so
// a caller may change its record at any time (the preview's own cell sizes, a dialog being edited)
// without touching an image in progress.
class TMaze {
  public:
    // The maze reads `source` at every BeginImageSequence and BeginImage, so the
    // record must outlive the maze; a temporary cannot be given.
    explicit TMaze(const TSettings& source) : source_(&source) {}
    explicit TMaze(const TSettings&& source) = delete;

    // The image cycle, as the saver windows drive it.
    // Palette for the display depth (the installed query, or bitsPerPixel),
    // ImageDone := true, and the maze's generator seeded with `seed`.
    void BeginImageSequence(std::uint32_t seed);
    void BeginImageSequence(std::uint32_t seed, std::int32_t bitsPerPixel);
    void BeginImage(MazeCanvas& canvas, std::int32_t width, std::int32_t height);
    void StepImage(MazeCanvas& canvas);
    bool IsImageDone() const { return ImageDone; }

    // Grid and drawing primitives.
    void ComputeGrid();
    void DrawCell(MazeCanvas& canvas, std::int32_t x, std::int32_t y, TColor wallColour,
                  TColor fieldColour);
    void DrawBackgroundGrid(MazeCanvas& canvas);
    void DrawPassage(MazeCanvas& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                     std::int32_t y2, TColor colour);
    void DrawSolveCell(MazeCanvas& canvas, std::int32_t x, std::int32_t y, TColor colour);

    // Palettes.
    void SelectPalette(std::int32_t bitsPerPixel);
    void BuildRainbowPalette();
    void BuildGreyRamp();
    void BuildFixedColourPalette();
    void BuildFixedGreyPalette();
    // The next palette colour (the field colour when multi-colour mode is off); inline,
    // as every carve takes one.
    TColor NextPaletteColour() {
        if (!Settings.MultiFarver) {
            return Settings.ForgrundFelt;
        }
        ++PaletteIndex;
        if (PaletteIndex >= PaletteCount || PaletteIndex < 0) {
            PaletteIndex = 0;
        }
        return Palette[static_cast<std::size_t>(PaletteIndex)];
    }
    // The palette index recorded for (x, y); PaletteIndex where none is.
    std::int32_t ColourIndexAt(std::int32_t x, std::int32_t y) const {
        if (!ColourIndexGrid.Contains(x, y)) {
            return PaletteIndex;
        }
        const std::int32_t v = ColourIndexGrid[x][y];
        return v < 0 ? PaletteIndex : v;
    }

    // Generation.
    std::int32_t ListGenerationCandidates(std::int32_t x, std::int32_t y,
                                          std::int32_t lastDirection);
    void GenerateStep(MazeCanvas& canvas);
    // Looks for a cell to carve on from (the step of a walk that is stuck).
    void Hunt();
    // One move of the hunt's scan: along the row by dx, wrapping to the next row by dy.
    void AdvanceHuntCursor(std::int32_t& x, std::int32_t& y, std::int32_t dx,
                           std::int32_t dy) const;

    // Solver.
    void BeginSolve(MazeCanvas& canvas);
    std::int32_t ListSolveCandidates(std::int32_t x, std::int32_t y, std::int32_t from);
    void KeepLeastVisited();
    void SolveStep(MazeCanvas& canvas);
    // The colour in which cell (x, y) was carved.
    TColor MazeColour(std::int32_t x, std::int32_t y) const;

    // Bytes held by the per-cell grids (the canvas not included).
    std::int64_t GridMemoryBytes() const;

    // A uniform integer in 0..n-1 from the maze's own generator.
    std::int32_t Random(std::int32_t n) { return Generator.Next(n); }

    // The settings this maze draws with (see above).
    TSettings Settings;
    TRandom Generator;

    // Geometry (ComputeGrid).
    std::int32_t AreaWidth = 0;
    std::int32_t AreaHeight = 0;
    std::int32_t CellWidth = 1;
    std::int32_t CellHeight = 1;
    std::int32_t WallWidth = 0;
    std::int32_t CellsAcross = 0;
    std::int32_t CellsDown = 0;

    // Per-cell grids. Palette indices are below PaletteCapacity, so 16 bits
    // hold them and the sentinel -1 (not yet drawn).
    TPassageGrid PassageGrid;
    TCellGrid<std::uint8_t> SolveGrid;
    TCellGrid<std::int16_t> ColourIndexGrid;
    // Whether SolveGrid holds only zeros since BeginImage allocated it, so
    // that BeginSolve need not clear it again.
    bool SolveGridClear = false;

    // The candidate list shared by the generator and the solver.
    std::array<TCell, CandidateCapacity> Candidates{};
    std::int32_t CandidateCount = 0;

    // Current cell and progress. A fresh maze counts as finished, so a
    // StepImage before the first BeginImage does nothing.
    std::int32_t CurX = 0;
    std::int32_t CurY = 0;
    std::int32_t LastDirection = 0;
    std::int32_t VisitedCount = 0;
    bool GenerationDone = true;
    bool SolveDone = true;
    bool ImageDone = true;

    // Palette.
    std::array<TColor, PaletteCapacity> Palette{};
    std::int32_t PaletteCount = 1;
    std::int32_t PaletteIndex = 1;

    // Solver.
    TCell SolveStart;
    TCell SolveGoal;
    bool Retreating = false;

  private:
    // Drawing helpers.
    std::int64_t PitchX() const;
    std::int64_t PitchY() const;
    void PaintClosedCell(MazeCanvas& canvas, std::int32_t x, std::int32_t y, TColor wallColour,
                         TColor fieldColour);
    void StorePaletteColour(TColor colour);
    // Generation helpers.
    void Carve(MazeCanvas& canvas);
    // Whether (x, y) is a cell of a passage grid of the maze's own size (the
    // engine's normal state; tests may set up others).
    bool IsGridCell(std::int32_t x, std::int32_t y) const {
        return PassageGrid.Contains(x, y) && PassageGrid.Across() == CellsAcross &&
               PassageGrid.Down() == CellsDown;
    }
    // The candidate list from the direction bits of (x, y)'s uncarved neighbours.
    std::int32_t ListFreeNeighbours(std::int32_t x, std::int32_t y, std::int32_t lastDirection,
                                    std::uint8_t free);
    // Solver helpers.
    void CountVisit(std::int32_t x, std::int32_t y);
    // Image-cycle helpers.
    void MakeEmptyImage();
    void AbandonImage();

    const TSettings* source_;
};

// The display's colour depth as the palette choice sees it.
std::int32_t DisplayBitsPerPixel();
// Installs how the display depth is read; nullptr restores the default (32 bits).
void SetDisplayDepthQuery(std::int32_t (*query)());

// Which way a move from (x1, y1) to the orthogonal neighbour (x2, y2) goes; for any
// other pair the horizontal relation wins, and the same cell gives 0.
inline std::int32_t DirectionBetween(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                     std::int32_t y2) {
    if (x1 < x2) {
        return dirRight;
    }
    if (x1 > x2) {
        return dirLeft;
    }
    if (y1 < y2) {
        return dirDown;
    }
    if (y1 > y2) {
        return dirUp;
    }
    return 0;
}

}  // namespace vg

// The drawing primitives' definitions (inline).
#include "engine/Drawing.h"
