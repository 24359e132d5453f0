// The compositor's outputs: their modes, scales and places in its space, and telling the
// host when the layout of the mazes no longer fits them.
#include <algorithm>

#include "hack/wayland/WaylandHost.h"
#include "hack/wayland/WaylandObject.h"

namespace vg {

WaylandOutput::~WaylandOutput() {
    DestroyIfHeld(Frame, wl_callback_destroy);
    Buffers.clear();
    DestroyIfHeld(Layer, zwlr_layer_surface_v1_destroy);
    DestroyIfHeld(Toplevel, xdg_toplevel_destroy);
    DestroyIfHeld(XdgSurface, xdg_surface_destroy);
    DestroyIfHeld(Surface, wl_surface_destroy);
    DestroyIfHeld(Logical, zxdg_output_v1_destroy);
    if (Proxy != nullptr) {
        if (wl_output_get_version(Proxy) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
            wl_output_release(Proxy);
        } else {
            wl_output_destroy(Proxy);
        }
    }
}

// wl_output's own position is no help: wlroots, for one, always gives 0, 0 there.
void WaylandHost::WatchPlace(WaylandOutput& output) {
    if (outputManager_ != nullptr && output.Logical == nullptr) {
        output.Logical = zxdg_output_manager_v1_get_xdg_output(outputManager_, output.Proxy);
        zxdg_output_v1_add_listener(output.Logical, &LogicalListener, &output);
    }
}

void WaylandHost::OutputGeometry(void* data, wl_output* /*output*/, std::int32_t x, std::int32_t y,
                                 std::int32_t /*mmWidth*/, std::int32_t /*mmHeight*/,
                                 std::int32_t /*subpixel*/, const char* /*make*/,
                                 const char* /*model*/, std::int32_t /*transform*/) {
    auto* output = static_cast<WaylandOutput*>(data);
    if (output->Logical == nullptr) {
        output->X = x;
        output->Y = y;
    }
}

void WaylandHost::LogicalPosition(void* data, zxdg_output_v1* /*logical*/, std::int32_t x,
                                  std::int32_t y) {
    auto* output = static_cast<WaylandOutput*>(data);
    output->X = x;
    output->Y = y;
}

void WaylandHost::LogicalSize(void* /*data*/, zxdg_output_v1* /*logical*/, std::int32_t /*width*/,
                              std::int32_t /*height*/) {}

// Sent by versions before 3 only, after the others; wl_output's done follows.
void WaylandHost::LogicalDone(void* data, zxdg_output_v1* /*logical*/) {
    auto* output = static_cast<WaylandOutput*>(data);
    output->Host->layoutChanged_ = output->Host->layoutChanged_ || output->Configured;
}

void WaylandHost::LogicalName(void* /*data*/, zxdg_output_v1* /*logical*/, const char* /*name*/) {}

void WaylandHost::LogicalDescription(void* /*data*/, zxdg_output_v1* /*logical*/,
                                     const char* /*description*/) {}

void WaylandHost::OutputMode(void* data, wl_output* /*output*/, std::uint32_t flags,
                             std::int32_t width, std::int32_t height, std::int32_t /*refresh*/) {
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        auto* output = static_cast<WaylandOutput*>(data);
        output->ModeWidth = width;
        output->ModeHeight = height;
    }
}

void WaylandHost::OutputDone(void* data, wl_output* /*output*/) {
    auto* output = static_cast<WaylandOutput*>(data);
    WaylandHost* self = output->Host;
    output->Done = true;
    if (!self->started_) {
        return;
    }
    if (output->Surface == nullptr) {
        self->CreateSurface(*output);
    } else if (output->Scale != output->BufferScale) {
        self->layoutChanged_ = true;  // a new scale: pictures in other device pixels
    }
    self->layoutChanged_ = self->layoutChanged_ || output->Configured;
}

void WaylandHost::OutputScale(void* data, wl_output* /*output*/, std::int32_t factor) {
    static_cast<WaylandOutput*>(data)->Scale = std::max(factor, 1);
}

// Events of versions above those bound never come: no handlers for them.
const wl_output_listener WaylandHost::OutputListener = {&OutputGeometry, &OutputMode, &OutputDone,
                                                        &OutputScale,    nullptr,     nullptr};

const zxdg_output_v1_listener WaylandHost::LogicalListener = {
    &LogicalPosition, &LogicalSize, &LogicalDone, &LogicalName, &LogicalDescription};

}  // namespace vg
