// Lays the mazes over the outputs and shows them: each output keeps its whole picture,
// converts only the parts that changed, and commits them in shared-memory buffers the
// compositor does not hold, one frame on its way at a time.
#include <cstring>

#include "hack/wayland/WaylandHost.h"
#include "mazerun/TMazeEngine.h"
#include "platform/Colour.h"
#include "platform/SystemColours.h"

namespace vg {

// New mazes over the outputs as they are now: each starts again with its seed, as a
// saver started now would show them.
void WaylandHost::Rebuild() {
    drawing_ = false;
    std::vector<MonitorInfo> monitors;
    std::vector<WaylandOutput*> shown;
    for (auto& output : outputs_) {
        if (output->Surface == nullptr || !output->Configured) {
            continue;
        }
        output->BufferScale = output->Scale;
        const std::int32_t width = output->Width * output->BufferScale;
        const std::int32_t height = output->Height * output->BufferScale;
        output->Place = TRect{output->X, output->Y, output->X + width, output->Y + height};
        // The first output stands for the primary monitor that Wayland does not name.
        monitors.push_back(MonitorInfo{output->Place, shown.empty()});
        shown.push_back(output.get());
    }
    if (shown.empty()) {
        return;
    }
    const ScreenLayout layout = LayOutScreen(monitors, settings_.Skaerme, monitors[0].Rect);
    for (WaylandOutput* output : shown) {
        const TRect& p = output->Place;
        output->Place = TRect{p.Left - layout.Window.Left, p.Top - layout.Window.Top,
                              p.Right - layout.Window.Left, p.Bottom - layout.Window.Top};
    }
    driver_.Start(layout);
    drawing_ = true;
    for (WaylandOutput* output : shown) {
        Repaint(*output);
    }
    driver_.ForgetChanges();
}

void WaylandHost::Repaint(WaylandOutput& output) {
    const std::int32_t width = output.Place.Right - output.Place.Left;
    const std::int32_t height = output.Place.Bottom - output.Place.Top;
    if (width != output.PictureWidth || height != output.PictureHeight) {
        output.Buffers.clear();
        output.PictureWidth = width;
        output.PictureHeight = height;
        output.Picture.assign(
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    }
    const TColor rgb = ResolveColour(settings_.Baggrundsfarve);
    const std::uint32_t background = converter_.Pixel(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
    for (std::size_t i = 0; i < output.Picture.size(); i += 4) {
        std::memcpy(&output.Picture[i], &background, 4);
    }
    for (const ChangedPart& part : driver_.WholeWindow()) {
        if (const auto on = PartOn(part.Window, output.Place)) {
            Draw(output, part.Maze, *on);
        }
    }
    wl_surface_set_buffer_scale(output.Surface, output.BufferScale);
    Changed(output, TRect{0, 0, width, height});
    Commit(output);
}

// Converts the piece of maze `i` that the output shows into its picture.
void WaylandHost::Draw(WaylandOutput& output, std::size_t i, const PartOnSurface& on) {
    const RasterCanvas& source = driver_.Surface(i);
    TRect box = driver_.Mazes().SurfacePart(i, on.Layout);
    const int shiftX = on.Surface.Left - box.Left;
    const int shiftY = on.Surface.Top - box.Top;
    box = Intersection(box, TRect{0, 0, source.Width(), source.Height()});
    box = Intersection(
        box, TRect{-shiftX, -shiftY, output.PictureWidth - shiftX, output.PictureHeight - shiftY});
    if (IsEmpty(box)) {
        return;
    }
    converter_.Convert(source.Data(), static_cast<std::int64_t>(source.Width()) * 3, box,
                       output.Picture.data(), static_cast<std::int64_t>(output.PictureWidth) * 4,
                       box.Left + shiftX, box.Top + shiftY);
}

void WaylandHost::Changed(WaylandOutput& output, const TRect& part) {
    output.Damage.push_back(part);
    for (auto& buffer : output.Buffers) {
        buffer->MarkStale(part);
    }
}

// Only what changed is converted and damaged: a frame's parts, not the box around them.
void WaylandHost::Present(const std::vector<ChangedPart>& parts) {
    for (const ChangedPart& part : parts) {
        for (auto& output : outputs_) {
            if (output->Picture.empty()) {
                continue;
            }
            if (const auto on = PartOn(part.Window, output->Place)) {
                Draw(*output, part.Maze, *on);
                Changed(*output, on->Surface);
            }
        }
    }
    for (auto& output : outputs_) {
        Commit(*output);
    }
}

// Shows what changed, in a buffer the compositor does not hold, when the last frame
// has been shown: at most one frame is on its way.
void WaylandHost::Commit(WaylandOutput& output) {
    if (output.Frame != nullptr || output.Damage.empty() || output.Picture.empty() ||
        output.Surface == nullptr) {
        return;
    }
    ShmBuffer* free = nullptr;
    for (auto& buffer : output.Buffers) {
        if (!buffer->Busy()) {
            free = buffer.get();
            break;
        }
    }
    if (free == nullptr) {
        if (output.Buffers.size() >= 3) {
            return;  // all held: the next frame callback tries again
        }
        output.Buffers.push_back(
            std::make_unique<ShmBuffer>(shm_, output.PictureWidth, output.PictureHeight));
        free = output.Buffers.back().get();
    }
    free->CatchUp(output.Picture.data());
    wl_surface_attach(output.Surface, free->Get(), 0, 0);
    const bool bufferDamage =
        wl_surface_get_version(output.Surface) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
    for (const TRect& part : output.Damage) {
        if (bufferDamage) {
            wl_surface_damage_buffer(output.Surface, part.Left, part.Top, part.Right - part.Left,
                                     part.Bottom - part.Top);
        } else {
            const std::int32_t s = output.BufferScale;
            wl_surface_damage(output.Surface, part.Left / s, part.Top / s,
                              (part.Right + s - 1) / s - part.Left / s,
                              (part.Bottom + s - 1) / s - part.Top / s);
        }
    }
    output.Damage.clear();
    output.Frame = wl_surface_frame(output.Surface);
    wl_callback_add_listener(output.Frame, &FrameListener, &output);
    wl_surface_commit(output.Surface);
    free->SetBusy();
}

void WaylandHost::FrameDone(void* data, wl_callback* callback, std::uint32_t /*time*/) {
    auto* output = static_cast<WaylandOutput*>(data);
    wl_callback_destroy(callback);
    output->Frame = nullptr;
    output->Host->Commit(*output);
}

const wl_callback_listener WaylandHost::FrameListener = {&FrameDone};

}  // namespace vg
