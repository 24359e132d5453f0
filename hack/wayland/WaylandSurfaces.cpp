// The saver's surface on each output: a layer-shell overlay where the compositor offers
// one, else an xdg-shell window made full screen, and their configure and close events.
#include <algorithm>
#include <iostream>

#include "hack/wayland/WaylandHost.h"

namespace vg {

namespace {

// How long the compositor may take to configure every surface at the start; a busy
// machine's compositor can be slow.
constexpr int ConfigurePatienceMilliseconds = 30'000;

}  // namespace

// Gives the output a surface and a role, but no picture: a buffer may be attached only after the
// first configure, which leads to Rebuild through layoutChanged_. The listeners keep the address
// of `output`, so it must not move while they live.
void WaylandHost::CreateSurface(WaylandOutput& output) {
    output.Surface = wl_compositor_create_surface(compositor_);
    wl_surface_set_user_data(output.Surface, &output);
    if (layerShell_ != nullptr) {
        output.Layer =
            zwlr_layer_shell_v1_get_layer_surface(layerShell_, output.Surface, output.Proxy,
                                                  ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "vindelgang");
        zwlr_layer_surface_v1_add_listener(output.Layer, &LayerListener, &output);
        zwlr_layer_surface_v1_set_anchor(output.Layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                           ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                           ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                           ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        // Zero by zero leaves the size to the compositor, which the protocol allows only with
        // opposite edges anchored, as all four are above.
        zwlr_layer_surface_v1_set_size(output.Layer, 0, 0);
        // -1: the whole output, over the space that panels keep for themselves.
        zwlr_layer_surface_v1_set_exclusive_zone(output.Layer, -1);
        // Keys must reach this surface without a click first, since a pressed key ends the run.
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            output.Layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    } else {
        output.XdgSurface = xdg_wm_base_get_xdg_surface(wmBase_, output.Surface);
        xdg_surface_add_listener(output.XdgSurface, &XdgSurfaceListener, &output);
        output.Toplevel = xdg_surface_get_toplevel(output.XdgSurface);
        xdg_toplevel_add_listener(output.Toplevel, &ToplevelListener, &output);
        xdg_toplevel_set_title(output.Toplevel, "Vindelgang");
        xdg_toplevel_set_app_id(output.Toplevel, "vindelgang");
        xdg_toplevel_set_fullscreen(output.Toplevel, output.Proxy);
    }
    // This commit carries no buffer: it asks the compositor for the first configure, without which
    // AllConfigured would stay false.
    wl_surface_commit(output.Surface);
}

// Both kinds of surface end up here once their configure is acknowledged. Width and height are in
// surface coordinates; Rebuild multiplies them by the scale to get device pixels.
void WaylandHost::Configured(WaylandOutput& output, std::int32_t width, std::int32_t height) {
    if (options_.Verbose &&
        (!output.Configured || width != output.Width || height != output.Height)) {
        std::cerr << "vindelgang: " << (output.Layer != nullptr ? "an overlay surface" : "a window")
                  << " of " << width << "x" << height << " on the output at " << output.X << ","
                  << output.Y << "\n";
    }
    // Compared before the fields are overwritten. A repeated configure of the same size starts no
    // new mazes, but a scale gone from 1 to 2 does even at the same size, because BufferScale
    // keeps the old value until Rebuild.
    const bool changed = !output.Configured || width != output.Width || height != output.Height ||
                         output.Scale != output.BufferScale;
    output.Configured = true;
    output.Width = width;
    output.Height = height;
    // Keeps a change that is already waiting, which Run alone clears.
    layoutChanged_ = layoutChanged_ || changed;
}

// Outputs without a surface do not hold up the others, and with no outputs at all the answer is
// true.
bool WaylandHost::AllConfigured() const {
    return std::all_of(outputs_.begin(), outputs_.end(),
                       [](const std::unique_ptr<WaylandOutput>& o) {
                           return o->Surface == nullptr || o->Configured;
                       });
}

// Makes at most 300 waits of up to 100 milliseconds each, and stops early when the run ends.
// Running out is no error: Run goes on, and its own check of AllConfigured holds back the first
// Rebuild.
void WaylandHost::WaitUntilConfigured() {
    int waited = 0;
    while (!ended_ && !AllConfigured() && waited < ConfigurePatienceMilliseconds) {
        Wait(100);
        waited += 100;
    }
}

// A compositor closes the surfaces of an output that goes before it removes the
// output: only a surface closed on an output that stays ends the run.
void WaylandHost::EndIfClosedForGood() {
    // Cleared before the roundtrip, so that a close arriving during it sets the flag again and is
    // looked at on the next turn.
    closed_ = false;
    // Lets events already on their way come in, among them the removal of an output whose surface
    // was just closed.
    wl_display_roundtrip(display_);
    if (std::any_of(outputs_.begin(), outputs_.end(),
                    [](const std::unique_ptr<WaylandOutput>& o) { return o->Closed; })) {
        End();
    }
}

void WaylandHost::LayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                                 std::uint32_t width, std::uint32_t height) {
    auto* output = static_cast<WaylandOutput*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    output->Host->Configured(*output, static_cast<std::int32_t>(width),
                             static_cast<std::int32_t>(height));
}

// Only marks the close, since the output itself may be about to go; Run settles it later in
// EndIfClosedForGood.
void WaylandHost::LayerClosed(void* data, zwlr_layer_surface_v1* /*layer*/) {
    auto* output = static_cast<WaylandOutput*>(data);
    output->Closed = true;
    output->Host->closed_ = true;
}

// Ends a configure sequence: the size stored by ToplevelConfigure takes effect only now. The
// acknowledgement must come before the commit that answers it, which Commit makes later.
void WaylandHost::XdgSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto* output = static_cast<WaylandOutput*>(data);
    xdg_surface_ack_configure(surface, serial);
    output->Host->Configured(*output, output->ToplevelWidth, output->ToplevelHeight);
}

void WaylandHost::ToplevelConfigure(void* data, xdg_toplevel* /*toplevel*/, std::int32_t width,
                                    std::int32_t height, wl_array* /*states*/) {
    auto* output = static_cast<WaylandOutput*>(data);
    // No size: the window chooses, and takes its output's.
    const std::int32_t scale = std::max(output->Scale, 1);
    // The mode is in device pixels and the window in surface coordinates, hence the division: a
    // mode 3840 wide at scale 2 gives 1920. Width and height fall back separately.
    output->ToplevelWidth = width > 0 ? width : output->ModeWidth / scale;
    output->ToplevelHeight = height > 0 ? height : output->ModeHeight / scale;
}

// Ends the run at once, unlike a closed overlay, which may only mean that its output is going.
void WaylandHost::ToplevelClose(void* data, xdg_toplevel* /*toplevel*/) {
    static_cast<WaylandOutput*>(data)->Host->End();
}

// The answer must carry the ping's serial; a compositor may treat a client that does not answer as
// hung.
void WaylandHost::Ping(void* /*data*/, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}

const zwlr_layer_surface_v1_listener WaylandHost::LayerListener = {&LayerConfigure, &LayerClosed};

const xdg_surface_listener WaylandHost::XdgSurfaceListener = {&XdgSurfaceConfigure};

// The two empty places are for events of later protocol versions.
const xdg_toplevel_listener WaylandHost::ToplevelListener = {&ToplevelConfigure, &ToplevelClose,
                                                             nullptr, nullptr};

const xdg_wm_base_listener WaylandHost::WmBaseListener = {&Ping};

}  // namespace vg
