#include "bench/FloorMaze.h"

#include "engine/Random.h"

namespace vg {

namespace {

constexpr TColor WallColour = 0x00000000;
constexpr TColor FieldColour = 0x00FF0000;
constexpr TColor RouteColour = 0x00FFFFFF;

}  // namespace

void FloorMaze::DrawImage(RasterCanvas& canvas, std::uint32_t seed) {
    const std::int32_t pitch = cell_ + wall_;
    across_ = (canvas.Width() - wall_) / pitch;
    down_ = (canvas.Height() - wall_) / pitch;
    if (across_ < 1 || down_ < 1) {
        return;
    }
    passages_.assign(static_cast<std::size_t>(across_) * static_cast<std::size_t>(down_), 0);
    Carve(canvas, seed);
    Solve(canvas);
}

void FloorMaze::PaintCell(RasterCanvas& canvas, std::int32_t index, TColor colour) {
    const std::int32_t pitch = cell_ + wall_;
    const std::int32_t left = (index % across_) * pitch;
    const std::int32_t top = (index / across_) * pitch;
    canvas.SetBrushColor(WallColour);
    canvas.FillRect(TRect{left, top, left + pitch + wall_, top + pitch + wall_});
    canvas.SetBrushColor(colour);
    canvas.FillRect(TRect{left + wall_, top + wall_, left + pitch, top + pitch});
}

void FloorMaze::PaintPassage(RasterCanvas& canvas, std::int32_t from, std::int32_t to,
                             TColor colour) {
    const std::int32_t pitch = cell_ + wall_;
    // The wall between the two cells lies on the far side's left or top.
    const std::int32_t far = from > to ? from : to;
    const std::int32_t left = (far % across_) * pitch;
    const std::int32_t top = (far / across_) * pitch;
    canvas.SetBrushColor(colour);
    if (to - from == 1 || from - to == 1) {
        canvas.FillRect(TRect{left, top + wall_, left + wall_, top + pitch});
    } else {
        canvas.FillRect(TRect{left + wall_, top, left + pitch, top + wall_});
    }
}

void FloorMaze::Carve(RasterCanvas& canvas, std::uint32_t seed) {
    TRandom random(seed);
    work_.clear();
    const std::int32_t start = 0;
    passages_[0] = 16;  // carved, no passage yet
    PaintCell(canvas, start, FieldColour);
    work_.push_back(start);
    while (!work_.empty()) {
        const std::int32_t here = work_.back();
        const std::int32_t x = here % across_;
        const std::int32_t y = here / across_;
        std::int32_t free[4];
        std::uint8_t way[4];
        std::int32_t count = 0;
        auto consider = [&](bool inside, std::int32_t next, std::uint8_t bit) {
            if (inside && passages_[static_cast<std::size_t>(next)] == 0) {
                free[count] = next;
                way[count] = bit;
                ++count;
            }
        };
        consider(y > 0, here - across_, 1);
        consider(x > 0, here - 1, 2);
        consider(y < down_ - 1, here + across_, 4);
        consider(x < across_ - 1, here + 1, 8);
        if (count == 0) {
            work_.pop_back();
            continue;
        }
        const std::int32_t k = random.Next(count);
        const std::int32_t next = free[k];
        const std::uint8_t bit = way[k];
        passages_[static_cast<std::size_t>(here)] |= bit;
        // The opposite bit: up <-> down, left <-> right.
        passages_[static_cast<std::size_t>(next)] |=
            static_cast<std::uint8_t>(16 | (bit == 1   ? 4
                                            : bit == 4 ? 1
                                            : bit == 2 ? 8
                                                       : 2));
        PaintCell(canvas, next, FieldColour);
        PaintPassage(canvas, here, next, FieldColour);
        work_.push_back(next);
    }
}

void FloorMaze::Solve(RasterCanvas& canvas) {
    const std::int32_t cells = across_ * down_;
    const std::int32_t goal = cells - 1;
    work_.assign(static_cast<std::size_t>(cells), -1);  // parents
    std::vector<std::int32_t> queue;
    queue.reserve(static_cast<std::size_t>(cells));
    queue.push_back(0);
    work_[0] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::int32_t here = queue[head];
        if (here == goal) {
            break;
        }
        const std::uint8_t p = passages_[static_cast<std::size_t>(here)];
        auto visit = [&](std::uint8_t bit, std::int32_t next) {
            if ((p & bit) != 0 && work_[static_cast<std::size_t>(next)] < 0) {
                work_[static_cast<std::size_t>(next)] = here;
                queue.push_back(next);
            }
        };
        visit(1, here - across_);
        visit(2, here - 1);
        visit(4, here + across_);
        visit(8, here + 1);
    }
    routeLength_ = 1;
    const std::int32_t pitch = cell_ + wall_;
    auto paintInterior = [&](std::int32_t index) {
        const std::int32_t left = (index % across_) * pitch + wall_;
        const std::int32_t top = (index / across_) * pitch + wall_;
        canvas.SetBrushColor(RouteColour);
        canvas.FillRect(TRect{left, top, left + cell_, top + cell_});
    };
    paintInterior(goal);
    for (std::int32_t at = goal; at != 0; at = work_[static_cast<std::size_t>(at)]) {
        const std::int32_t parent = work_[static_cast<std::size_t>(at)];
        paintInterior(parent);
        PaintPassage(canvas, parent, at, RouteColour);
        ++routeLength_;
    }
}

}  // namespace vg
