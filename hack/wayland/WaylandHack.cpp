/*
 * Runs the saver on a Wayland compositor: one full-screen surface per output, all showing pieces
 * of a single maze layout. Registry events fill the list of outputs, and each surface's configure
 * event supplies its size. Run then lays out the mazes, asks the driver for frames and waits for
 * events in between. Changed parts are converted into an output's picture, noted as damage and
 * stale buffer parts, and sent by Commit, which frame callbacks pace. Callbacks mostly set flags
 * such as layoutChanged_, closed_ and ended_, and Run acts on them between dispatches.
 */
#include "hack/wayland/WaylandHack.h"

#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hack/HackMazes.h"
#include "hack/MonitorSurfaces.h"
#include "hack/wayland/ShmBuffer.h"
#include "mazerun/MouseMove.h"
#include "mazerun/TMazeEngine.h"
#include "mazerun/PacedDriver.h"
#include "platform/Clock.h"
#include "platform/Colour.h"
#include "platform/PixelFormat.h"
#include "platform/SystemColours.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace vg {

namespace {

// The depth whose palette the mazes take: what the X11 hack sees on a 24-bit screen.
constexpr std::int32_t PaletteDepth = 24;
// How long the compositor may take to configure every surface at the start; a busy
// machine's compositor can be slow.
constexpr int ConfigurePatienceMilliseconds = 30'000;

// XRGB8888 in memory order B, G, R, X.
PixelFormat WaylandFormat() {
    // The three masks place red, green and blue as WL_SHM_FORMAT_XRGB8888 has them, the format in
    // which ShmBuffer creates its buffers.
    return PixelFormat{0xFF0000, 0x00FF00, 0x0000FF, 24, 4, false};
}

class WaylandHack;

// One output and the saver's surface on it.
struct Output {
    // Listener callbacks for an output receive only the Output and reach the shared state through
    // this pointer.
    WaylandHack* Host = nullptr;
    wl_output* Proxy = nullptr;
    zxdg_output_v1* Logical = nullptr;  // where it lies, where the compositor tells
    std::uint32_t Name = 0;             // the registry's
    // From xdg-output when the compositor offers it, otherwise from wl_output's geometry event.
    std::int32_t X = 0;                 // its place in the compositor's space
    std::int32_t Y = 0;
    // Size of the current mode in device pixels, needed only when the compositor leaves a window's
    // size open.
    std::int32_t ModeWidth = 0;
    std::int32_t ModeHeight = 0;
    std::int32_t Scale = 1;
    // Set by wl_output's first done event and not cleared again; no surface is made before it.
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
    // The scale that the last Rebuild took up, while Scale follows the output's events. A
    // difference between the two calls for a new layout.
    std::int32_t BufferScale = 1;
    // Relative to the corner of the layout's window once Rebuild has finished, which is what
    // PartOn and PointerAt count on.
    TRect Place{};  // device pixels of the layout

    // What it shows: the whole picture, and buffers brought up to date from it.
    std::vector<std::uint8_t> Picture;
    // The size that Picture and Buffers were made for; Repaint makes them anew when Place has
    // another size.
    std::int32_t PictureWidth = 0;
    std::int32_t PictureHeight = 0;
    // Commit adds these on demand, up to three.
    std::vector<std::unique_ptr<ShmBuffer>> Buffers;
    std::vector<TRect> Damage;  // device pixels, not committed yet
    // Held from a commit until the compositor asks for the next frame; while it is set, Commit
    // sends nothing.
    wl_callback* Frame = nullptr;

    // The order matters: xdg-shell wants the toplevel destroyed before its xdg_surface, and the
    // role objects before the wl_surface. The pending callback is destroyed too, since it carries
    // a pointer to this Output.
    ~Output() {
        if (Frame != nullptr) {
            wl_callback_destroy(Frame);
        }
        Buffers.clear();
        if (Layer != nullptr) {
            zwlr_layer_surface_v1_destroy(Layer);
        }
        if (Toplevel != nullptr) {
            xdg_toplevel_destroy(Toplevel);
        }
        if (XdgSurface != nullptr) {
            xdg_surface_destroy(XdgSurface);
        }
        if (Surface != nullptr) {
            wl_surface_destroy(Surface);
        }
        if (Logical != nullptr) {
            zxdg_output_v1_destroy(Logical);
        }
        if (Proxy != nullptr) {
            // The release request exists from version 3 on; for an older binding only the client's
            // side can be destroyed.
            if (wl_output_get_version(Proxy) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
                wl_output_release(Proxy);
            } else {
                wl_output_destroy(Proxy);
            }
        }
    }
};

// Events are handled only inside the roundtrips and dispatches made here, so handlers run on the
// caller's thread and need no locks. The proxies hold raw pointers to this object and to its
// Outputs; owning each Output through a unique_ptr keeps its address when the vector grows or
// shrinks.
class WaylandHack {
  public:
    WaylandHack(const HackOptions& options, const TSettings& settings)
        : options_(options),
          settings_(settings),
          converter_(WaylandFormat()),
          // The first seed chosen once, so a new layout starts the same mazes again.
          driver_(clock_, settings,
                  HackMazeOptions(MazeSeeds(options.Seed, 1).front(), PaletteDepth,
                                  options.Steps)) {
        display_ = wl_display_connect(nullptr);
        if (display_ == nullptr) {
            // libwayland falls back to wayland-0 when the variable is unset, so the message names
            // the same socket.
            const char* name = std::getenv("WAYLAND_DISPLAY");
            throw std::runtime_error(std::string("cannot connect to the Wayland compositor '") +
                                     (name != nullptr ? name : "wayland-0") + "'");
        }
        registry_ = wl_display_get_registry(display_);
        wl_registry_add_listener(registry_, &RegistryListener, this);
        // One round is not enough: the handlers of the first bind the outputs and the seat, and
        // the events that those bindings cause are sure to have come only after a second.
        wl_display_roundtrip(display_);  // the globals
        wl_display_roundtrip(display_);  // the outputs' and the seat's first events
        if (compositor_ == nullptr || shm_ == nullptr) {
            throw std::runtime_error("the Wayland compositor offers no shared-memory surfaces");
        }
        if (layerShell_ == nullptr && wmBase_ == nullptr) {
            throw std::runtime_error("the Wayland compositor offers neither layer-shell "
                                     "surfaces nor xdg-shell windows");
        }
        // From here on OutputDone creates surfaces itself. Earlier it only marks the output,
        // because the shell that CreateSurface needs may be announced after the outputs.
        started_ = true;
        for (auto& output : outputs_) {
            if (output->Done) {
                CreateSurface(*output);
            }
        }
    }

    ~WaylandHack() {
        // The outputs go first, as their surfaces must be gone before xdg_wm_base is destroyed.
        // The display goes last, because the other proxies belong to its connection.
        outputs_.clear();
        DestroyInput();
        if (layerShell_ != nullptr) {
            zwlr_layer_shell_v1_destroy(layerShell_);
        }
        if (outputManager_ != nullptr) {
            zxdg_output_manager_v1_destroy(outputManager_);
        }
        if (wmBase_ != nullptr) {
            xdg_wm_base_destroy(wmBase_);
        }
        if (seat_ != nullptr) {
            wl_seat_destroy(seat_);
        }
        if (shm_ != nullptr) {
            wl_shm_destroy(shm_);
        }
        if (compositor_ != nullptr) {
            wl_compositor_destroy(compositor_);
        }
        if (registry_ != nullptr) {
            wl_registry_destroy(registry_);
        }
        wl_display_disconnect(display_);
    }

    WaylandHack(const WaylandHack&) = delete;
    WaylandHack& operator=(const WaylandHack&) = delete;

    // Each pass settles closed surfaces first, then a changed layout, then draws one frame, and
    // last waits for events or for the next frame's time. Handlers run in that wait, so their
    // flags are seen on the next pass.
    int Run() {
        WaitUntilConfigured();
        while (!ended_) {
            if (closed_) {
                EndIfClosedForGood();
            }
            // A rebuild waits until all surfaces have a size. Several changes that arrive
            // together, such as two outputs plugged in at once, then cost one restart of the
            // mazes.
            if (layoutChanged_ && AllConfigured()) {
                layoutChanged_ = false;
                Rebuild();
            }
            // Left empty while nothing is being drawn: Wait then gets -1 and sleeps until the
            // compositor sends something.
            std::optional<std::int64_t> sleep;
            if (drawing_) {
                const PacedFrame frame = driver_.Frame();
                if (frame.Ran) {
                    Present(frame.Parts);
                }
                sleep = frame.SleepMilliseconds;
            }
            if (layoutChanged_ && AllConfigured()) {
                sleep = 0;
            }
            // The cap of 1 << 30 milliseconds, about twelve days, makes the narrowing to int
            // lossless.
            Wait(sleep ? static_cast<int>(std::min<std::int64_t>(*sleep, 1 << 30)) : -1);
        }
        wl_display_flush(display_);
        return 0;
    }

    // The run ends (input, or the compositor closed a surface).
    void End() { ended_ = true; }

  private:
    // ---- events ----
    static void Global(void* data, wl_registry* registry, std::uint32_t name,
                       const char* interface, std::uint32_t version) {
        auto* self = static_cast<WaylandHack*>(data);
        const std::string_view which = interface;
        // Takes the lower of the offered version and the highest one handled here: a compositor
        // global offered at 6 is bound at 4, one offered at 3 stays at 3.
        const auto bind = [&](const wl_interface* type, std::uint32_t highest) {
            return wl_registry_bind(registry, name, type, std::min(version, highest));
        };
        if (which == wl_compositor_interface.name) {
            self->compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
        } else if (which == wl_shm_interface.name) {
            self->shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
        } else if (which == zwlr_layer_shell_v1_interface.name &&
                   !self->options_.WaylandWindows) {
            // With WaylandWindows set this branch is not reached; layerShell_ stays null and
            // CreateSurface makes xdg-shell windows instead.
            self->layerShell_ =
                static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 4));
        } else if (which == xdg_wm_base_interface.name) {
            self->wmBase_ = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 3));
            xdg_wm_base_add_listener(self->wmBase_, &WmBaseListener, self);
        } else if (which == wl_seat_interface.name && self->seat_ == nullptr) {
            self->seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
            wl_seat_add_listener(self->seat_, &SeatListener, self);
        } else if (which == zxdg_output_manager_v1_interface.name) {
            self->outputManager_ =
                static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 3));
            // Globals come in any order. Outputs announced before the manager get their logical
            // place watched here, later ones as they are added.
            for (auto& output : self->outputs_) {
                self->WatchPlace(*output);
            }
        } else if (which == wl_output_interface.name) {
            auto output = std::make_unique<Output>();
            output->Host = self;
            output->Name = name;
            output->Proxy = static_cast<wl_output*>(bind(&wl_output_interface, 3));
            wl_output_add_listener(output->Proxy, &OutputListener, output.get());
            self->WatchPlace(*output);
            // The listener already holds the Output's address; moving the unique_ptr does not
            // change it.
            self->outputs_.push_back(std::move(output));
        }
    }

    // wl_output's own position is no help: wlroots, for one, always gives 0, 0 there.
    void WatchPlace(Output& output) {
        // Called from both sides, when an output appears and when the manager does. Whichever
        // comes second does the work, and the second test keeps it to one object per output.
        if (outputManager_ != nullptr && output.Logical == nullptr) {
            output.Logical = zxdg_output_manager_v1_get_xdg_output(outputManager_, output.Proxy);
            zxdg_output_v1_add_listener(output.Logical, &LogicalListener, &output);
        }
    }

    static void GlobalRemove(void* data, wl_registry* /*registry*/, std::uint32_t name) {
        auto* self = static_cast<WaylandHack*>(data);
        const auto gone =
            std::find_if(self->outputs_.begin(), self->outputs_.end(),
                         [name](const std::unique_ptr<Output>& o) { return o->Name == name; });
        if (gone != self->outputs_.end()) {
            // Cleared before the Output is erased, or the next pointer motion would use a dangling
            // pointer.
            if (self->pointerOutput_ == gone->get()) {
                self->pointerOutput_ = nullptr;
            }
            // The mazes are laid out over the old outputs; new ones come with the new layout.
            self->drawing_ = false;
            self->outputs_.erase(gone);
            self->layoutChanged_ = true;
        }
    }

    static void OutputGeometry(void* data, wl_output* /*output*/, std::int32_t x, std::int32_t y,
                               std::int32_t /*mmWidth*/, std::int32_t /*mmHeight*/,
                               std::int32_t /*subpixel*/, const char* /*make*/,
                               const char* /*model*/, std::int32_t /*transform*/) {
        auto* output = static_cast<Output*>(data);
        // Only a fallback: once xdg-output is watched, a later geometry event must not overwrite
        // the position it gave.
        if (output->Logical == nullptr) {
            output->X = x;
            output->Y = y;
        }
    }
    static void LogicalPosition(void* data, zxdg_output_v1* /*logical*/, std::int32_t x,
                                std::int32_t y) {
        auto* output = static_cast<Output*>(data);
        output->X = x;
        output->Y = y;
    }
    static void LogicalSize(void* /*data*/, zxdg_output_v1* /*logical*/, std::int32_t /*width*/,
                            std::int32_t /*height*/) {}
    // Sent by versions before 3 only, after the others; wl_output's done follows.
    static void LogicalDone(void* data, zxdg_output_v1* /*logical*/) {
        auto* output = static_cast<Output*>(data);
        // Before its first configure the output has no part in a layout, and Configured will ask
        // for one then.
        output->Host->layoutChanged_ = output->Host->layoutChanged_ || output->Configured;
    }
    static void LogicalName(void* /*data*/, zxdg_output_v1* /*logical*/, const char* /*name*/) {}
    static void LogicalDescription(void* /*data*/, zxdg_output_v1* /*logical*/,
                                   const char* /*description*/) {}
    static void OutputMode(void* data, wl_output* /*output*/, std::uint32_t flags,
                           std::int32_t width, std::int32_t height, std::int32_t /*refresh*/) {
        // A compositor may list several modes; only the one marked current tells the output's
        // size.
        if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
            auto* output = static_cast<Output*>(data);
            output->ModeWidth = width;
            output->ModeHeight = height;
        }
    }
    static void OutputDone(void* data, wl_output* /*output*/) {
        auto* output = static_cast<Output*>(data);
        WaylandHack* self = output->Host;
        output->Done = true;
        // Still inside the constructor, which creates the surfaces of finished outputs once it has
        // checked the globals.
        if (!self->started_) {
            return;
        }
        // An output plugged in during the run. The new layout is asked for later, when its surface
        // is configured.
        if (output->Surface == nullptr) {
            self->CreateSurface(*output);
        } else if (output->Scale != output->BufferScale) {
            self->layoutChanged_ = true;  // a new scale: pictures in other device pixels
        }
        // This also catches an output that was moved, as the position handlers store X and Y
        // without asking for a layout.
        self->layoutChanged_ = self->layoutChanged_ || output->Configured;
    }
    static void OutputScale(void* data, wl_output* /*output*/, std::int32_t factor) {
        // Held to at least 1 because sizes are divided by it.
        static_cast<Output*>(data)->Scale = std::max(factor, 1);
    }

    static void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                               std::uint32_t width, std::uint32_t height) {
        auto* output = static_cast<Output*>(data);
        // Configure events must be acknowledged before the commit that answers them; buffers are
        // committed only later, from Run or a frame callback.
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        output->Host->Configured(*output, static_cast<std::int32_t>(width),
                                 static_cast<std::int32_t>(height));
    }
    static void LayerClosed(void* data, zwlr_layer_surface_v1* /*layer*/) {
        auto* output = static_cast<Output*>(data);
        // Only noted here, since the output itself may be about to go; Run has EndIfClosedForGood
        // find out.
        output->Closed = true;
        output->Host->closed_ = true;
    }

    static void XdgSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
        auto* output = static_cast<Output*>(data);
        xdg_surface_ack_configure(surface, serial);
        // The toplevel's event came just before and left its size behind. Layer surfaces get
        // theirs in a single event, and both kinds meet in Configured.
        output->Host->Configured(*output, output->ToplevelWidth, output->ToplevelHeight);
    }
    static void ToplevelConfigure(void* data, xdg_toplevel* /*toplevel*/, std::int32_t width,
                                  std::int32_t height, wl_array* /*states*/) {
        auto* output = static_cast<Output*>(data);
        // No size: the window chooses, and takes its output's.
        const std::int32_t scale = std::max(output->Scale, 1);
        // Configured sizes are in surface coordinates, so the mode is divided by the scale: a mode
        // 3840 wide at scale 2 gives a window 1920 wide.
        output->ToplevelWidth = width > 0 ? width : output->ModeWidth / scale;
        output->ToplevelHeight = height > 0 ? height : output->ModeHeight / scale;
    }
    static void ToplevelClose(void* data, xdg_toplevel* /*toplevel*/) {
        // Unlike a closed layer surface, this is a request to close the window, and it ends the
        // run without a further look at the outputs.
        static_cast<Output*>(data)->Host->End();
    }
    static void Ping(void* /*data*/, xdg_wm_base* base, std::uint32_t serial) {
        // A client that leaves pings unanswered may be treated as hung by the compositor.
        xdg_wm_base_pong(base, serial);
    }

    static void FrameDone(void* data, wl_callback* callback, std::uint32_t /*time*/) {
        auto* output = static_cast<Output*>(data);
        // A callback fires once. Frame must be null before Commit is called, or Commit would
        // return at its first test; the call sends the damage that has gathered since the last
        // commit.
        wl_callback_destroy(callback);
        output->Frame = nullptr;
        output->Host->Commit(*output);
    }

    static void SeatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
        auto* self = static_cast<WaylandHack*>(data);
        // This event can come again when devices are plugged in; the null tests keep it to one
        // object and one listener of each kind.
        if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && self->keyboard_ == nullptr) {
            self->keyboard_ = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(self->keyboard_, &KeyboardListener, self);
        }
        if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && self->pointer_ == nullptr) {
            self->pointer_ = wl_seat_get_pointer(seat);
            wl_pointer_add_listener(self->pointer_, &PointerListener, self);
        }
        if ((capabilities & WL_SEAT_CAPABILITY_TOUCH) != 0 && self->touch_ == nullptr) {
            self->touch_ = wl_seat_get_touch(seat);
            wl_touch_add_listener(self->touch_, &TouchListener, self);
        }
    }
    static void SeatName(void* /*data*/, wl_seat* /*seat*/, const char* /*name*/) {}

    static void Keymap(void* /*data*/, wl_keyboard* /*keyboard*/, std::uint32_t /*format*/,
                       std::int32_t fd, std::uint32_t /*size*/) {
        // The event hands the descriptor over to the client, so leaving it open would cost one
        // with each keymap.
        close(fd);  // keys are not told apart: any ends the run
    }
    static void KeyboardEnter(void* /*data*/, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
                              wl_surface* /*surface*/, wl_array* /*keys*/) {}
    static void KeyboardLeave(void* /*data*/, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
                              wl_surface* /*surface*/) {}
    static void Key(void* data, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
                    std::uint32_t /*time*/, std::uint32_t /*key*/, std::uint32_t state) {
        // Releases are ignored, so letting go of a key that was already down when the saver
        // appeared does not end it.
        if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
            static_cast<WaylandHack*>(data)->End();
        }
    }
    static void Modifiers(void* /*data*/, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
                          std::uint32_t /*depressed*/, std::uint32_t /*latched*/,
                          std::uint32_t /*locked*/, std::uint32_t /*group*/) {}
    static void RepeatInfo(void* /*data*/, wl_keyboard* /*keyboard*/, std::int32_t /*rate*/,
                           std::int32_t /*delay*/) {}

    static void PointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial,
                             wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
        auto* self = static_cast<WaylandHack*>(data);
        wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);  // no pointer over the mazes
        // Set before PointerAt, which needs the output to turn surface coordinates into layout
        // coordinates.
        self->pointerOutput_ = self->OutputOf(surface);
        self->PointerAt(x, y);
    }
    static void PointerLeave(void* data, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                             wl_surface* /*surface*/) {
        // PointerAt ignores positions until the pointer enters a surface again.
        static_cast<WaylandHack*>(data)->pointerOutput_ = nullptr;
    }
    static void PointerMotion(void* data, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
                              wl_fixed_t x, wl_fixed_t y) {
        static_cast<WaylandHack*>(data)->PointerAt(x, y);
    }
    static void PointerButton(void* data, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                              std::uint32_t /*time*/, std::uint32_t /*button*/,
                              std::uint32_t state) {
        // Only a press ends the run; the release of a button held since before the start does not.
        if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
            static_cast<WaylandHack*>(data)->End();
        }
    }
    static void PointerAxis(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
                            std::uint32_t /*axis*/, wl_fixed_t /*value*/) {}
    static void PointerFrame(void* /*data*/, wl_pointer* /*pointer*/) {}
    static void PointerAxisSource(void* /*data*/, wl_pointer* /*pointer*/,
                                  std::uint32_t /*source*/) {}
    static void PointerAxisStop(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
                                std::uint32_t /*axis*/) {}
    static void PointerAxisDiscrete(void* /*data*/, wl_pointer* /*pointer*/,
                                    std::uint32_t /*axis*/, std::int32_t /*discrete*/) {}

    static void TouchDown(void* data, wl_touch* /*touch*/, std::uint32_t /*serial*/,
                          std::uint32_t /*time*/, wl_surface* /*surface*/, std::int32_t /*id*/,
                          wl_fixed_t /*x*/, wl_fixed_t /*y*/) {
        // A touch ends the run at once, without the anchor and grace that pointer movement gets.
        static_cast<WaylandHack*>(data)->End();
    }
    static void TouchUp(void* /*data*/, wl_touch* /*touch*/, std::uint32_t /*serial*/,
                        std::uint32_t /*time*/, std::int32_t /*id*/) {}
    static void TouchMotion(void* /*data*/, wl_touch* /*touch*/, std::uint32_t /*time*/,
                            std::int32_t /*id*/, wl_fixed_t /*x*/, wl_fixed_t /*y*/) {}
    static void TouchFrame(void* /*data*/, wl_touch* /*touch*/) {}
    static void TouchCancel(void* /*data*/, wl_touch* /*touch*/) {}

    // libwayland keeps pointers to these tables, so they are static. It aborts on an event whose
    // entry is null, which is why events of no interest still have empty handlers.
    static constexpr wl_registry_listener RegistryListener = {&Global, &GlobalRemove};
    // Events of versions above those bound never come: no handlers for them.
    static constexpr wl_output_listener OutputListener = {&OutputGeometry, &OutputMode,
                                                          &OutputDone,     &OutputScale,
                                                          nullptr,         nullptr};
    static constexpr zxdg_output_v1_listener LogicalListener = {
        &LogicalPosition, &LogicalSize, &LogicalDone, &LogicalName, &LogicalDescription};
    static constexpr zwlr_layer_surface_v1_listener LayerListener = {&LayerConfigure,
                                                                     &LayerClosed};
    static constexpr xdg_surface_listener XdgSurfaceListener = {&XdgSurfaceConfigure};
    static constexpr xdg_toplevel_listener ToplevelListener = {&ToplevelConfigure,
                                                               &ToplevelClose, nullptr, nullptr};
    static constexpr xdg_wm_base_listener WmBaseListener = {&Ping};
    static constexpr wl_callback_listener FrameListener = {&FrameDone};
    static constexpr wl_seat_listener SeatListener = {&SeatCapabilities, &SeatName};
    static constexpr wl_keyboard_listener KeyboardListener = {
        &Keymap, &KeyboardEnter, &KeyboardLeave, &Key, &Modifiers, &RepeatInfo};
    static constexpr wl_pointer_listener PointerListener = {
        &PointerEnter, &PointerLeave,      &PointerMotion,   &PointerButton,      &PointerAxis,
        &PointerFrame, &PointerAxisSource, &PointerAxisStop, &PointerAxisDiscrete, nullptr};
    static constexpr wl_touch_listener TouchListener = {
        &TouchDown, &TouchUp, &TouchMotion, &TouchFrame, &TouchCancel, nullptr, nullptr};

    // ---- surfaces ----
    void CreateSurface(Output& output) {
        output.Surface = wl_compositor_create_surface(compositor_);
        wl_surface_set_user_data(output.Surface, &output);
        if (layerShell_ != nullptr) {
            output.Layer = zwlr_layer_shell_v1_get_layer_surface(
                layerShell_, output.Surface, output.Proxy, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
                "vindelgang");
            zwlr_layer_surface_v1_add_listener(output.Layer, &LayerListener, &output);
            zwlr_layer_surface_v1_set_anchor(
                output.Layer,
                ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
            // Zero leaves the size to the compositor; layer-shell allows that only for a dimension
            // anchored at both ends, as all four edges are above.
            zwlr_layer_surface_v1_set_size(output.Layer, 0, 0);
            // -1: the whole output, over the space that panels keep for themselves.
            zwlr_layer_surface_v1_set_exclusive_zone(output.Layer, -1);
            // Key can end the run only if key events reach this surface, so it asks for the
            // keyboard focus.
            zwlr_layer_surface_v1_set_keyboard_interactivity(
                output.Layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
        } else {
            output.XdgSurface = xdg_wm_base_get_xdg_surface(wmBase_, output.Surface);
            xdg_surface_add_listener(output.XdgSurface, &XdgSurfaceListener, &output);
            output.Toplevel = xdg_surface_get_toplevel(output.XdgSurface);
            xdg_toplevel_add_listener(output.Toplevel, &ToplevelListener, &output);
            xdg_toplevel_set_title(output.Toplevel, "Vindelgang");
            xdg_toplevel_set_app_id(output.Toplevel, "vindelgang");
            // Naming the output asks for one window on each monitor instead of all on the same
            // one.
            xdg_toplevel_set_fullscreen(output.Toplevel, output.Proxy);
        }
        // This first commit carries no buffer. It makes the compositor send the configure event,
        // and both shells forbid attaching a buffer before that.
        wl_surface_commit(output.Surface);
    }

    // Layer surfaces and windows both end up here. A configure that changes nothing must not set
    // layoutChanged_, because a rebuild starts all the mazes again.
    void Configured(Output& output, std::int32_t width, std::int32_t height) {
        if (options_.Verbose && (!output.Configured || width != output.Width ||
                                 height != output.Height)) {
            std::cerr << "vindelgang: " << (output.Layer != nullptr ? "an overlay surface" : "a window")
                      << " of " << width << "x" << height << " on the output at " << output.X
                      << "," << output.Y << "\n";
        }
        // Worked out before the fields below are overwritten with the new values.
        const bool changed = !output.Configured || width != output.Width ||
                             height != output.Height || output.Scale != output.BufferScale;
        output.Configured = true;
        output.Width = width;
        output.Height = height;
        layoutChanged_ = layoutChanged_ || changed;
    }

    // A compositor closes the surfaces of an output that goes before it removes the
    // output: only a surface closed on an output that stays ends the run.
    void EndIfClosedForGood() {
        // Cleared before the roundtrip, whose handlers may set it again for a surface closed in
        // the meantime.
        closed_ = false;
        // Gives a removal that follows the closing time to arrive: GlobalRemove then erases the
        // Output along with its Closed flag, and the test below no longer finds it.
        wl_display_roundtrip(display_);
        if (std::any_of(outputs_.begin(), outputs_.end(),
                        [](const std::unique_ptr<Output>& o) { return o->Closed; })) {
            End();
        }
    }

    // An output still without a surface does not hold up the others. With no outputs at all this
    // is true, and Rebuild copes with the empty list.
    bool AllConfigured() const {
        return std::all_of(outputs_.begin(), outputs_.end(), [](const std::unique_ptr<Output>& o) {
            return o->Surface == nullptr || o->Configured;
        });
    }

    // At most 300 rounds of up to 100 ms each. Giving up is not an error: Run goes on, and its own
    // test holds the first layout back until the remaining surfaces are configured.
    void WaitUntilConfigured() {
        int waited = 0;
        while (!ended_ && !AllConfigured() && waited < ConfigurePatienceMilliseconds) {
            Wait(100);
            waited += 100;
        }
    }

    Output* OutputOf(wl_surface* surface) {
        for (auto& output : outputs_) {
            // An event can name a surface already destroyed, which arrives as null. Without the
            // second test that would match an output whose Surface is still null.
            if (output->Surface == surface && surface != nullptr) {
                return output.get();
            }
        }
        return nullptr;
    }

    void PointerAt(wl_fixed_t x, wl_fixed_t y) {
        if (pointerOutput_ == nullptr) {
            return;
        }
        const std::int32_t scale = pointerOutput_->BufferScale;
        // Surface coordinates times the scale are device pixels: 100.5 at scale 2 becomes 201.
        // Place then moves them into the layout, so that positions on different outputs can be
        // compared with the same anchor.
        const auto px = static_cast<std::int32_t>(wl_fixed_to_double(x) * scale);
        const auto py = static_cast<std::int32_t>(wl_fixed_to_double(y) * scale);
        if (MouseMoveCloses(anchor_, grace_, pointerOutput_->Place.Left + px,
                            pointerOutput_->Place.Top + py, Now())) {
            End();
        }
    }

    // New mazes over the outputs as they are now: each starts again with its seed, as a
    // saver started now would show them.
    void Rebuild() {
        // Stays false if no output can be shown, so Run asks the driver for no frames until a
        // later rebuild succeeds.
        drawing_ = false;
        std::vector<MonitorInfo> monitors;
        std::vector<Output*> shown;
        for (auto& output : outputs_) {
            if (output->Surface == nullptr || !output->Configured) {
                continue;
            }
            // Taken up here and not in the scale event, so that picture, damage and pointer
            // positions change scale together.
            output->BufferScale = output->Scale;
            const std::int32_t width = output->Width * output->BufferScale;
            const std::int32_t height = output->Height * output->BufferScale;
            output->Place = TRect{output->X, output->Y, output->X + width, output->Y + height};
            // The first output stands for the primary monitor that Wayland does not name.
            monitors.push_back(MonitorInfo{output->Place, shown.empty()});
            shown.push_back(output.get());
        }
        // With the last output unplugged the run goes on without mazes and waits for another;
        // monitors[0] below needs at least one entry.
        if (shown.empty()) {
            return;
        }
        const ScreenLayout layout = LayOutScreen(monitors, settings_.Skaerme, monitors[0].Rect);
        for (Output* output : shown) {
            const TRect& p = output->Place;
            // The layout's window need not start at 0, 0, and the driver's parts are relative to
            // its corner. With the window's left edge at -1920, an output whose left edge is 0
            // gets 1920.
            output->Place = TRect{p.Left - layout.Window.Left, p.Top - layout.Window.Top,
                                  p.Right - layout.Window.Left, p.Bottom - layout.Window.Top};
        }
        // The mazes must be started before the repaints, which read their surfaces from the
        // driver.
        driver_.Start(layout);
        drawing_ = true;
        for (Output* output : shown) {
            Repaint(*output);
        }
        // The repaints have just taken in the whole window, so changes noted up to now need not be
        // drawn a second time by Present.
        driver_.ForgetChanges();
    }

    // Paints one output's picture from scratch, background first and then the mazes over it, and
    // sends it whole.
    void Repaint(Output& output) {
        const std::int32_t width = output.Place.Right - output.Place.Left;
        const std::int32_t height = output.Place.Bottom - output.Place.Top;
        if (width != output.PictureWidth || height != output.PictureHeight) {
            // A buffer's size is fixed, so none fits a picture of another size. At an unchanged
            // size the buffers are kept and only marked stale.
            output.Buffers.clear();
            output.PictureWidth = width;
            output.PictureHeight = height;
            output.Picture.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
        }
        const TColor rgb = ResolveColour(settings_.Baggrundsfarve);
        const std::uint32_t background = converter_.Pixel(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
        // Covers what an earlier layout left in the picture; where no maze is drawn over it, this
        // colour is what shows.
        for (std::size_t i = 0; i < output.Picture.size(); i += 4) {
            std::memcpy(&output.Picture[i], &background, 4);
        }
        for (const ChangedPart& part : driver_.WholeWindow()) {
            if (const auto on = PartOn(part.Window, output.Place)) {
                Draw(output, part.Maze, *on);
            }
        }
        // Pending state that takes effect with the next commit, the same one that brings a buffer
        // of this scale.
        wl_surface_set_buffer_scale(output.Surface, output.BufferScale);
        Changed(output, TRect{0, 0, width, height});
        // If an earlier frame is still on its way this sends nothing, and FrameDone sends the
        // picture afterwards.
        Commit(output);
    }

    // Converts the piece of maze `i` that the output shows into its picture.
    void Draw(Output& output, std::size_t i, const PartOnSurface& on) {
        const RasterCanvas& source = driver_.Surface(i);
        TRect box = driver_.Mazes().SurfacePart(i, on.Layout);
        // `box` is in the maze surface's own pixels, and the shifts lead from there to the
        // picture: a box starting at 40 that belongs at 100 has a shift of 60.
        const int shiftX = on.Surface.Left - box.Left;
        const int shiftY = on.Surface.Top - box.Top;
        // The first cut keeps reads inside the source, the second keeps writes inside the picture.
        // With a shift of 60 and a picture 800 wide, source columns -60 to 740 are allowed, which
        // land on 0 to 800.
        box = Intersection(box, TRect{0, 0, source.Width(), source.Height()});
        box = Intersection(box, TRect{-shiftX, -shiftY, output.PictureWidth - shiftX,
                                      output.PictureHeight - shiftY});
        if (IsEmpty(box)) {
            return;
        }
        // Row lengths are in bytes, three a pixel in the source and four in the picture, without
        // padding in either.
        converter_.Convert(source.Data(), static_cast<std::int64_t>(source.Width()) * 3, box,
                           output.Picture.data(), static_cast<std::int64_t>(output.PictureWidth) * 4,
                           box.Left + shiftX, box.Top + shiftY);
    }

    // Records a change twice, for two readers: Damage tells the compositor what differs since the
    // last commit, while each buffer's stale list gathers what that buffer missed, perhaps over
    // several frames.
    void Changed(Output& output, const TRect& part) {
        output.Damage.push_back(part);
        for (auto& buffer : output.Buffers) {
            buffer->MarkStale(part);
        }
    }

    // Only what changed is converted and damaged: a frame's parts, not the box around them.
    void Present(const std::vector<ChangedPart>& parts) {
        for (const ChangedPart& part : parts) {
            for (auto& output : outputs_) {
                // No Repaint has reached this output yet; the rebuild that includes it will paint
                // it whole.
                if (output->Picture.empty()) {
                    continue;
                }
                if (const auto on = PartOn(part.Window, output->Place)) {
                    Draw(*output, part.Maze, *on);
                    Changed(*output, on->Surface);
                }
            }
        }
        // Done once, after all the parts, so that an output's changes from one frame go out
        // together. Outputs without damage return at once.
        for (auto& output : outputs_) {
            Commit(*output);
        }
    }

    // Shows what changed, in a buffer the compositor does not hold, when the last frame
    // has been shown: at most one frame is on its way.
    void Commit(Output& output) {
        // With a frame still on its way the damage stays listed, and FrameDone calls here again.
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
            // A further buffer is made only when the existing ones are all held. It starts out
            // wholly stale, so CatchUp below fills it completely.
            output.Buffers.push_back(
                std::make_unique<ShmBuffer>(shm_, output.PictureWidth, output.PictureHeight));
            free = output.Buffers.back().get();
        }
        // This may copy more than Damage lists: a buffer last shown two frames ago also lacks the
        // frame in between.
        free->CatchUp(output.Picture.data());
        wl_surface_attach(output.Surface, free->Get(), 0, 0);
        const bool bufferDamage =
            wl_surface_get_version(output.Surface) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
        for (const TRect& part : output.Damage) {
            if (bufferDamage) {
                wl_surface_damage_buffer(output.Surface, part.Left, part.Top,
                                         part.Right - part.Left, part.Bottom - part.Top);
            } else {
                // Older surfaces take damage in surface coordinates, so the part is rounded
                // outwards to cover it fully. At scale 2, device pixels 3 to 6 become 3 / 2 = 1 to
                // (6 + 1) / 2 = 3, a width of 2.
                const std::int32_t s = output.BufferScale;
                wl_surface_damage(output.Surface, part.Left / s, part.Top / s,
                                  (part.Right + s - 1) / s - part.Left / s,
                                  (part.Bottom + s - 1) / s - part.Top / s);
            }
        }
        output.Damage.clear();
        // Asked for before the commit, since the callback belongs to the commit that follows the
        // request.
        output.Frame = wl_surface_frame(output.Surface);
        wl_callback_add_listener(output.Frame, &FrameListener, &output);
        wl_surface_commit(output.Surface);
        // A release cannot slip in before this line, because its handler runs only in a later
        // dispatch.
        free->SetBusy();
    }

    // Sends what is queued and handles what comes, waiting at most `milliseconds` (-1:
    // until something comes).
    void Wait(int milliseconds) {
        // Preparing to read fails while events are still queued, so those are handled first. Once
        // it succeeds, it must be matched by one read or one cancel, and each path below does
        // exactly one of them.
        while (wl_display_prepare_read(display_) != 0) {
            Dispatched(wl_display_dispatch_pending(display_));
        }
        // EAGAIN means that the socket is full for now; the remaining requests stay queued for a
        // later flush.
        if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display_);
            Broken();
        }
        pollfd wait = {wl_display_get_fd(display_), POLLIN, 0};
        if (poll(&wait, 1, milliseconds) > 0 && (wait.revents & POLLIN) != 0) {
            if (wl_display_read_events(display_) < 0) {
                Broken();
            }
        } else {
            // Reached on a timeout, and also when a signal interrupts the poll. Neither is an
            // error, and the caller's loop goes round again.
            wl_display_cancel_read(display_);
            if ((wait.revents & (POLLERR | POLLHUP)) != 0) {
                Broken();
            }
        }
        // Reading only puts events in the queue; the handlers run here.
        Dispatched(wl_display_dispatch_pending(display_));
    }

    void Dispatched(int result) {
        if (result < 0) {
            Broken();
        }
    }

    [[noreturn]] void Broken() {
        // A connection can end without libwayland having noted an error; it is then reported as
        // EPIPE instead of as success.
        const int error = wl_display_get_error(display_);
        throw std::runtime_error(std::string("the Wayland connection broke: ") +
                                 std::strerror(error != 0 ? error : EPIPE));
    }

    void DestroyInput() {
        if (keyboard_ != nullptr) {
            wl_keyboard_destroy(keyboard_);
        }
        if (pointer_ != nullptr) {
            wl_pointer_destroy(pointer_);
        }
        if (touch_ != nullptr) {
            wl_touch_destroy(touch_);
        }
    }

    // References only: the caller's options and settings must outlive this object.
    const HackOptions& options_;
    const TSettings& settings_;
    PixelConverter converter_;
    // Members are initialised in the order of their declaration, and driver_ is constructed with
    // this clock, so it must stay above it.
    SteadyClock clock_;
    PacedDriver driver_;
    bool drawing_ = false;  // the driver has mazes for the outputs as they are

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    zxdg_output_manager_v1* outputManager_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_touch* touch_ = nullptr;
    std::vector<std::unique_ptr<Output>> outputs_;
    // Not owned, and null while the pointer is over none of the surfaces.
    Output* pointerOutput_ = nullptr;

    // Tells OutputDone whether the constructor has finished checking the globals.
    bool started_ = false;
    bool ended_ = false;
    bool closed_ = false;  // a layer surface was closed: see EndIfClosedForGood
    // Set by event handlers and cleared by Run just before it rebuilds, so a change that arrives
    // later is not lost.
    bool layoutChanged_ = false;
    // One anchor and one grace for all outputs, so moving from one monitor to the next does not
    // start the measuring afresh.
    MouseAnchor anchor_;
    MouseGrace grace_;
};

}  // namespace

// Returns 0 once input or a closed surface ends the run. A setup that fails or a connection that
// breaks leaves as std::runtime_error.
int RunWaylandHack(const HackOptions& options, const TSettings& settings) {
    WaylandHack hack(options, settings);
    return hack.Run();
}

}  // namespace vg
