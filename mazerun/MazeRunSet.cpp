#include "mazerun/MazeRunSet.h"

#include "mazerun/SolidFill.h"

namespace vg {

MazeRunSet::MazeRunSet(const ScreenLayout& layout, const TSettings& settings,
                       const MazeRunOptions& options, const EngineMaker& engines,
                       const SurfaceMaker& surfaces)
    : settings_(settings), layout_(layout), byArea_(layout.MazeAreas.size(), -1) {
    std::vector<std::ptrdiff_t>& byArea = byArea_;
    for (std::size_t i = 0; i < layout.MazeAreas.size(); ++i) {
        const TRect& area = layout.MazeAreas[i];
        if (IsEmpty(area)) {
            continue;
        }
        const std::int32_t width = area.Right - area.Left;
        const std::int32_t height = area.Bottom - area.Top;
        const std::size_t index = mazes_.size();
        byArea[i] = static_cast<std::ptrdiff_t>(index);
        Maze& maze = mazes_.emplace_back();
        maze.Area = area;
        maze.Engine = engines(index);
        if (surfaces) {
            maze.Surface = &surfaces(width, height);
        } else {
            maze.OwnSurface = std::make_unique<RasterCanvas>(width, height);
            maze.Surface = maze.OwnSurface.get();
        }
        maze.Run = std::make_unique<MazeRun>(*maze.Engine, *maze.Surface, width, height, settings,
                                             options, index);
        maze.Run->Clear();
    }
    for (const MazeView& view : layout.Views) {
        if (view.Maze < byArea.size() && byArea[view.Maze] >= 0) {
            mazes_[static_cast<std::size_t>(byArea[view.Maze])].Views.push_back(view.Dest);
        }
    }
}

void MazeRunSet::BeginSequences() {
    for (Maze& maze : mazes_) {
        maze.Run->BeginSequence();
    }
}

void MazeRunSet::Tick(MazeRunHost& host) {
    for (Maze& maze : mazes_) {
        maze.Run->Tick(host);
    }
}

void MazeRunSet::PaintWindow(Canvas& window) {
    for (const TRect& r : layout_.BackgroundAreas) {
        FillSolid(window, r, settings_.Baggrundsfarve);
    }
    for (const MazeView& view : layout_.Views) {
        if (view.Maze < byArea_.size() && byArea_[view.Maze] >= 0) {
            const std::size_t index = static_cast<std::size_t>(byArea_[view.Maze]);
            window.CopyRect(view.Dest, *mazes_[index].Surface, SurfacePart(index, view.Dest));
        }
    }
}

void MazeRunSet::ForgetChanges() {
    for (Maze& maze : mazes_) {
        maze.Run->TakeChanged();
    }
}

std::vector<TRect> MazeRunSet::TakeChangedParts(std::size_t index) {
    Maze& maze = mazes_[index];
    std::vector<TRect> parts;
    for (const TRect& changed : maze.Run->TakeChanged()) {
        const TRect moved = Moved(changed, maze.Area.Left, maze.Area.Top);
        for (const TRect& view : maze.Views) {
            const TRect part = Intersection(moved, view);
            if (!IsEmpty(part)) {
                parts.push_back(part);
            }
        }
    }
    return parts;
}

void MazeRunSet::ShowChanges(std::size_t index, Canvas& window) {
    for (const TRect& part : TakeChangedParts(index)) {
        window.CopyRect(part, *mazes_[index].Surface, SurfacePart(index, part));
    }
}

TRect MazeRunSet::SurfacePart(std::size_t index, const TRect& windowPart) const {
    const TRect& area = mazes_[index].Area;
    return Moved(windowPart, -area.Left, -area.Top);
}

NextChange MazeRunSet::Next(MazeTime now) {
    NextChange next = NextChange::Stopped();
    for (Maze& maze : mazes_) {
        next = Sooner(next, maze.Run->Next(now));
    }
    return next;
}

bool MazeRunSet::AllImagesDone() {
    for (Maze& maze : mazes_) {
        if (!maze.Run->ImageDone()) {
            return false;
        }
    }
    return true;
}

}  // namespace vg
