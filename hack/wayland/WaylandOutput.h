// One output of the compositor and the saver's surface on it, with the picture it shows.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "hack/wayland/ShmBuffer.h"
#include "platform/Canvas.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace vg {

class WaylandHost;

// One output and the saver's surface on it.
struct WaylandOutput {
    WaylandHost* Host = nullptr;
    wl_output* Proxy = nullptr;
    zxdg_output_v1* Logical = nullptr;  // where it lies, where the compositor tells
    std::uint32_t Name = 0;             // the registry's
    std::int32_t X = 0;                 // its place in the compositor's space
    std::int32_t Y = 0;
    std::int32_t ModeWidth = 0;
    std::int32_t ModeHeight = 0;
    std::int32_t Scale = 1;
    bool Done = false;

    // The surface.
    wl_surface* Surface = nullptr;
    zwlr_layer_surface_v1* Layer = nullptr;
    xdg_surface* XdgSurface = nullptr;
    xdg_toplevel* Toplevel = nullptr;
    bool Configured = false;
    bool Closed = false;     // the compositor took the surface away
    std::int32_t Width = 0;  // surface coordinates, as configured
    std::int32_t Height = 0;
    // A window's size from its last toplevel configure, which takes effect with the
    // surface configure that follows it.
    std::int32_t ToplevelWidth = 0;
    std::int32_t ToplevelHeight = 0;
    std::int32_t BufferScale = 1;
    TRect Place{};  // device pixels of the layout

    // What it shows: the whole picture, and buffers brought up to date from it.
    std::vector<std::uint8_t> Picture;
    std::int32_t PictureWidth = 0;
    std::int32_t PictureHeight = 0;
    std::vector<std::unique_ptr<ShmBuffer>> Buffers;
    std::vector<TRect> Damage;  // device pixels, not committed yet
    wl_callback* Frame = nullptr;

    // Destroys the surface and its buffers, then lets the output go.
    ~WaylandOutput();
};

}  // namespace vg
