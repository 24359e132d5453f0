// The mazes of one window: one run per maze area of its layout (one per monitor, one
// over all, or the primary only, as Skaerme says; or one over a whole window), each on
// an off-screen surface of its own and shown through its views. Whatever no view shows
// is background. Every host's window holds one such set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "config/Settings.h"
#include "mazerun/ImageEngine.h"
#include "mazerun/MazeRun.h"
#include "mazerun/MonitorLayout.h"
#include "platform/RasterCanvas.h"

namespace vg {

class MazeRunSet {
  public:
    // The engine of the `maze`-th maze (in the order of the areas).
    using EngineMaker = std::function<std::unique_ptr<ImageEngine>(std::size_t maze)>;
    // An off-screen surface of width x height that outlives the set.
    using SurfaceMaker = std::function<Canvas&(std::int32_t width, std::int32_t height)>;

    // For each area, in order: its engine, its surface (the set's own raster canvases when
    // no maker is given), cleared. Areas with no width or height get no maze; the views
    // of the others still find theirs. No run of images has begun yet.
    MazeRunSet(const ScreenLayout& layout, const TSettings& settings, const MazeRunOptions& options,
               const EngineMaker& engines, const SurfaceMaker& surfaces = {});
    MazeRunSet(const MazeRunSet&) = delete;
    MazeRunSet& operator=(const MazeRunSet&) = delete;

    // Every maze's run of images begins, in order, so each takes its seed in turn.
    void BeginSequences();
    void Tick(MazeRunHost& host);

    // The whole window from the surfaces: the background areas, then every view.
    void PaintWindow(Canvas& window);
    // Forgets what changed (the whole window was just painted).
    void ForgetChanges();
    // What the maze changed since last asked, as parts of the window (each changed part of
    // its surface in each view that shows some of it); each part is shown by SurfacePart
    // of the maze's surface.
    std::vector<TRect> TakeChangedParts(std::size_t maze);
    // Copies what the maze changed since last asked onto the window.
    void ShowChanges(std::size_t maze, Canvas& window);
    // The part of the maze's surface that a part of the window shows.
    TRect SurfacePart(std::size_t maze, const TRect& windowPart) const;

    // When the picture can next change: the soonest of every maze's next change.
    NextChange Next(MazeTime now);
    bool AllImagesDone();

    std::size_t Size() const { return mazes_.size(); }
    MazeRun& Run(std::size_t maze) { return *mazes_[maze].Run; }
    const TRect& Area(std::size_t maze) const { return mazes_[maze].Area; }
    const std::vector<TRect>& Views(std::size_t maze) const { return mazes_[maze].Views; }
    // The set's own surface of the maze; nullptr when the host made it.
    RasterCanvas* RasterSurface(std::size_t maze) { return mazes_[maze].OwnSurface.get(); }
    const ScreenLayout& Layout() const { return layout_; }

  private:
    struct Maze {
        TRect Area;                // window coordinates
        std::vector<TRect> Views;  // where it shows, window coordinates
        std::unique_ptr<ImageEngine> Engine;
        std::unique_ptr<RasterCanvas> OwnSurface;
        Canvas* Surface = nullptr;
        std::unique_ptr<MazeRun> Run;
    };

    const TSettings& settings_;
    ScreenLayout layout_;
    std::vector<std::ptrdiff_t> byArea_;  // the maze of each area of the layout; -1 for none
    std::vector<Maze> mazes_;
};

}  // namespace vg
