// Connecting to the compositor, binding its globals as they come and go, and letting all
// of it go again at the end.
#include "hack/wayland/WaylandHost.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "hack/HackMazes.h"
#include "hack/wayland/WaylandHack.h"
#include "hack/wayland/WaylandObject.h"
#include "mazerun/TMazeEngine.h"

namespace vg {

namespace {

// The depth whose palette the mazes take: what the X11 hack sees on a 24-bit screen.
constexpr std::int32_t PaletteDepth = 24;

// XRGB8888 in memory order B, G, R, X.
PixelFormat WaylandFormat() {
    // Each mask selects one channel of the pixel read as a 32-bit little-endian word: 0xFF0000
    // picks the third byte in memory, which is red.
    return PixelFormat{0xFF0000, 0x00FF00, 0x0000FF, 24, 4, false};
}

}  // namespace

// The driver is built before any connection exists, so it cannot know the outputs yet; drawing_
// stays false until there are mazes for them. The constructor then connects, binds, checks what it
// got and gives surfaces to the outputs that are ready, in that order.
WaylandHost::WaylandHost(const HackOptions& options, const TSettings& settings)
    : options_(options),
      settings_(settings),
      converter_(WaylandFormat()),
      // The first seed chosen once, so a new layout starts the same mazes again.
      driver_(clock_, settings,
              HackMazeOptions(MazeSeeds(options.Seed, 1).front(), PaletteDepth, options.Steps)) {
    display_ = wl_display_connect(nullptr);
    if (display_ == nullptr) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        throw std::runtime_error(std::string("cannot connect to the Wayland compositor '") +
                                 (name != nullptr ? name : "wayland-0") + "'");
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &RegistryListener, this);
    // Global runs inside this call, once for each global announced, and its bind requests go out
    // from there. The events of the objects bound that way can only arrive afterwards, so a single
    // roundtrip would leave the outputs without their Done.
    wl_display_roundtrip(display_);  // the globals
    wl_display_roundtrip(display_);  // the outputs' and the seat's first events
    if (compositor_ == nullptr || shm_ == nullptr) {
        throw std::runtime_error("the Wayland compositor offers no shared-memory surfaces");
    }
    // With WaylandWindows set, Global never binds the layer shell, so this test then demands
    // xdg_wm_base even where layer surfaces are on offer.
    if (layerShell_ == nullptr && wmBase_ == nullptr) {
        throw std::runtime_error(
            "the Wayland compositor offers neither layer-shell "
            "surfaces nor xdg-shell windows");
    }
    started_ = true;
    for (auto& output : outputs_) {
        if (output->Done) {
            CreateSurface(*output);
        }
    }
}

WaylandHost::~WaylandHost() {
    // The outputs go first, as what they hold was made from the globals released below. Destroying
    // xdg_wm_base while one of its surfaces still lives is a protocol error.
    outputs_.clear();
    DestroyInput();
    // A null here is normal: one shell is enough to start, and the output manager is not required
    // at all.
    DestroyIfHeld(layerShell_, zwlr_layer_shell_v1_destroy);
    DestroyIfHeld(outputManager_, zxdg_output_manager_v1_destroy);
    DestroyIfHeld(wmBase_, xdg_wm_base_destroy);
    DestroyIfHeld(seat_, wl_seat_destroy);
    DestroyIfHeld(shm_, wl_shm_destroy);
    DestroyIfHeld(compositor_, wl_compositor_destroy);
    DestroyIfHeld(registry_, wl_registry_destroy);
    // Must come last, because the proxies above belong to this display and their destroy requests
    // need it.
    wl_display_disconnect(display_);
}

// Called for the globals present at the start and again for those that appear later. The name is
// the registry's number for the global, not a text; GlobalRemove gets the same number back.
void WaylandHost::Global(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version) {
    auto* self = static_cast<WaylandHost*>(data);
    const std::string_view which = interface;
    const auto bind = [&](const wl_interface* type, std::uint32_t highest) {
        // Binding above the advertised version is a protocol error, and binding above the highest
        // given would bring events the listener tables have no entry for. An output advertised at
        // version 4 is bound at 3, one at 2 stays at 2.
        return wl_registry_bind(registry, name, type, std::min(version, highest));
    };
    if (which == wl_compositor_interface.name) {
        self->compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (which == wl_shm_interface.name) {
        self->shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (which == zwlr_layer_shell_v1_interface.name && !self->options_.WaylandWindows) {
        self->layerShell_ =
            static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 4));
    } else if (which == xdg_wm_base_interface.name) {
        self->wmBase_ = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 3));
        xdg_wm_base_add_listener(self->wmBase_, &WmBaseListener, self);
    } else if (which == wl_seat_interface.name && self->seat_ == nullptr) {
        // The first seat announced is kept; while seat_ is held, further seats match no branch and
        // are ignored.
        self->seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
        wl_seat_add_listener(self->seat_, &SeatListener, self);
    } else if (which == zxdg_output_manager_v1_interface.name) {
        self->outputManager_ =
            static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 3));
        // Globals come in no fixed order. Outputs announced before the manager are caught up here,
        // while those announced after it get their WatchPlace call in the output branch.
        for (auto& output : self->outputs_) {
            self->WatchPlace(*output);
        }
    } else if (which == wl_output_interface.name) {
        auto output = std::make_unique<WaylandOutput>();
        output->Host = self;
        output->Name = name;
        output->Proxy = static_cast<wl_output*>(bind(&wl_output_interface, 3));
        // The listener keeps this raw pointer. It stays valid when the unique_ptr moves into
        // outputs_ and when that vector grows, since the output itself does not move.
        wl_output_add_listener(output->Proxy, &OutputListener, output.get());
        self->WatchPlace(*output);
        self->outputs_.push_back(std::move(output));
    }
}

void WaylandHost::GlobalRemove(void* data, wl_registry* /*registry*/, std::uint32_t name) {
    auto* self = static_cast<WaylandHost*>(data);
    // The number may belong to another kind of global; then no output matches and nothing changes.
    const auto gone =
        std::find_if(self->outputs_.begin(), self->outputs_.end(),
                     [name](const std::unique_ptr<WaylandOutput>& o) { return o->Name == name; });
    if (gone != self->outputs_.end()) {
        // pointerOutput_ points into outputs_ without owning, so it has to be cleared before the
        // erase frees the output.
        if (self->pointerOutput_ == gone->get()) {
            self->pointerOutput_ = nullptr;
        }
        // The mazes are laid out over the old outputs; new ones come with the new layout.
        self->drawing_ = false;
        self->outputs_.erase(gone);
        // The callback records the change and does not lay out anew itself, as it runs in the
        // middle of event dispatch.
        self->layoutChanged_ = true;
    }
}

// The entries are positional and must follow the order of the fields in wl_registry_listener.
const wl_registry_listener WaylandHost::RegistryListener = {&Global, &GlobalRemove};

int RunWaylandHack(const HackOptions& options, const TSettings& settings) {
    // The host lives on this stack frame, so its destructor closes the connection both on a normal
    // return and when Run throws.
    WaylandHost host(options, settings);
    return host.Run();
}

}  // namespace vg
