// The Wayland host of the saver: the connection and its globals, with the state that its
// jobs share. Each job lives in its own file:
//   WaylandHost.cpp      connecting, the registry's globals, the end of the connection
//   WaylandOutputs.cpp   the outputs and where they lie
//   WaylandSurfaces.cpp  a layer-shell surface or a full-screen window on each output
//   WaylandInput.cpp     keyboard, pointer and touch, and the input that ends the run
//   WaylandPresent.cpp   the mazes laid over the outputs, shown in shared-memory buffers
//   WaylandRun.cpp       the run loop and waiting on the connection
#pragma once

#include <wayland-client.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "config/Settings.h"
#include "hack/HackOptions.h"
#include "hack/MonitorSurfaces.h"
#include "hack/wayland/WaylandOutput.h"
#include "mazerun/MouseMove.h"
#include "mazerun/PacedDriver.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/PixelFormat.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace vg {

// The static members are plain C callbacks for libwayland, which hands back the data pointer given
// when the listener was added. For the registry, the shell base and the seat that is the host; for
// wl_output it is the WaylandOutput, which reaches the host through its Host pointer. A handler
// must cast data to the type its listener was registered with.
class WaylandHost {
  public:
    // Connects and binds the globals; throws std::runtime_error as RunWaylandHack says.
    WaylandHost(const HackOptions& options, const TSettings& settings);
    ~WaylandHost();

    // Listeners and outputs hold the address of this object, and driver_ was built on its clock_,
    // so a copy would leave them pointing at the wrong host. Deleting the copies also rules out
    // implicit moves.
    WaylandHost(const WaylandHost&) = delete;
    WaylandHost& operator=(const WaylandHost&) = delete;

    // Its result is passed on unchanged as the status of RunWaylandHack.
    int Run();

    // The run ends (input, or the compositor closed a surface).
    void End() { ended_ = true; }

  private:
    // ---- globals (WaylandHost.cpp) ----
    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    // Handles the loss of an output by dropping it and setting layoutChanged_; the name is the
    // registry's number, compared with WaylandOutput::Name.
    static void GlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

    // ---- outputs (WaylandOutputs.cpp) ----
    void WatchPlace(WaylandOutput& output);
    static void OutputGeometry(void* data, wl_output* output, std::int32_t x, std::int32_t y,
                               std::int32_t mmWidth, std::int32_t mmHeight, std::int32_t subpixel,
                               const char* make, const char* model, std::int32_t transform);
    // The size here is in physical pixels of the mode, unlike LogicalSize, which is in the
    // compositor's own coordinates. A 3840 by 2160 mode shown at scale 2 has a logical size of
    // 1920 by 1080.
    static void OutputMode(void* data, wl_output* output, std::uint32_t flags, std::int32_t width,
                           std::int32_t height, std::int32_t refresh);
    // Output properties arrive as separate events, and done marks the set as complete. The
    // constructor creates surfaces just for outputs whose Done is set, so a half-described output
    // gets none there.
    static void OutputDone(void* data, wl_output* output);
    static void OutputScale(void* data, wl_output* output, std::int32_t factor);
    static void LogicalPosition(void* data, zxdg_output_v1* logical, std::int32_t x,
                                std::int32_t y);
    static void LogicalSize(void* data, zxdg_output_v1* logical, std::int32_t width,
                            std::int32_t height);
    // From version 3 of xdg-output, wl_output's done closes the batch and this event is
    // deprecated. The manager is bound at version 3 at most, so an older compositor may still rely
    // on this one.
    static void LogicalDone(void* data, zxdg_output_v1* logical);
    static void LogicalName(void* data, zxdg_output_v1* logical, const char* name);
    static void LogicalDescription(void* data, zxdg_output_v1* logical, const char* description);

    // ---- surfaces (WaylandSurfaces.cpp) ----
    void CreateSurface(WaylandOutput& output);
    void Configured(WaylandOutput& output, std::int32_t width, std::int32_t height);
    bool AllConfigured() const;
    void WaitUntilConfigured();
    void EndIfClosedForGood();
    // A layer surface gets its size and the serial to acknowledge in one event, while a window
    // gets them in two: ToplevelConfigure, then XdgSurfaceConfigure.
    static void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                               std::uint32_t width, std::uint32_t height);
    static void LayerClosed(void* data, zwlr_layer_surface_v1* layer);
    // Ends a configure sequence: the toplevel's size has come before it, and this serial is the
    // one to acknowledge before the next commit that answers it.
    static void XdgSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial);
    // A width or height of 0 is no size at all: the compositor leaves that choice to the client.
    static void ToplevelConfigure(void* data, xdg_toplevel* toplevel, std::int32_t width,
                                  std::int32_t height, wl_array* states);
    static void ToplevelClose(void* data, xdg_toplevel* toplevel);
    // The compositor expects a pong with the same serial and may treat a client that does not
    // answer as hung.
    static void Ping(void* data, xdg_wm_base* base, std::uint32_t serial);

    // ---- input (WaylandInput.cpp) ----
    WaylandOutput* OutputOf(wl_surface* surface);
    // wl_fixed_t is a signed number with 8 fractional bits, so a raw 2560 means 10.0; convert
    // before comparing with pixel counts.
    void PointerAt(wl_fixed_t x, wl_fixed_t y);
    // The destructor calls this before it destroys seat_, from which keyboard, pointer and touch
    // were obtained.
    void DestroyInput();
    // The capabilities are a bit mask of the whole present state, not a change, and the event
    // comes again when a device is plugged in or removed.
    static void SeatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
    static void SeatName(void* data, wl_seat* seat, const char* name);
    // The descriptor is received open and belongs to this process, so it must be closed even if
    // the keymap goes unread.
    static void Keymap(void* data, wl_keyboard* keyboard, std::uint32_t format, std::int32_t fd,
                       std::uint32_t size);
    // The array holds keys that were already down when focus arrived; no separate Key press is
    // sent for those.
    static void KeyboardEnter(void* data, wl_keyboard* keyboard, std::uint32_t serial,
                              wl_surface* surface, wl_array* keys);
    static void KeyboardLeave(void* data, wl_keyboard* keyboard, std::uint32_t serial,
                              wl_surface* surface);
    static void Key(void* data, wl_keyboard* keyboard, std::uint32_t serial, std::uint32_t time,
                    std::uint32_t key, std::uint32_t state);
    static void Modifiers(void* data, wl_keyboard* keyboard, std::uint32_t serial,
                          std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                          std::uint32_t group);
    static void RepeatInfo(void* data, wl_keyboard* keyboard, std::int32_t rate,
                           std::int32_t delay);
    static void PointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial,
                             wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    static void PointerLeave(void* data, wl_pointer* pointer, std::uint32_t serial,
                             wl_surface* surface);
    static void PointerMotion(void* data, wl_pointer* pointer, std::uint32_t time, wl_fixed_t x,
                              wl_fixed_t y);
    static void PointerButton(void* data, wl_pointer* pointer, std::uint32_t serial,
                              std::uint32_t time, std::uint32_t button, std::uint32_t state);
    static void PointerAxis(void* data, wl_pointer* pointer, std::uint32_t time, std::uint32_t axis,
                            wl_fixed_t value);
    // This event and the three axis events below it exist from seat version 5, the highest that
    // Global binds. libwayland aborts on an event whose listener entry is null, so each needs a
    // function even if it has nothing to do.
    static void PointerFrame(void* data, wl_pointer* pointer);
    static void PointerAxisSource(void* data, wl_pointer* pointer, std::uint32_t source);
    static void PointerAxisStop(void* data, wl_pointer* pointer, std::uint32_t time,
                                std::uint32_t axis);
    static void PointerAxisDiscrete(void* data, wl_pointer* pointer, std::uint32_t axis,
                                    std::int32_t discrete);
    static void TouchDown(void* data, wl_touch* touch, std::uint32_t serial, std::uint32_t time,
                          wl_surface* surface, std::int32_t id, wl_fixed_t x, wl_fixed_t y);
    static void TouchUp(void* data, wl_touch* touch, std::uint32_t serial, std::uint32_t time,
                        std::int32_t id);
    static void TouchMotion(void* data, wl_touch* touch, std::uint32_t time, std::int32_t id,
                            wl_fixed_t x, wl_fixed_t y);
    static void TouchFrame(void* data, wl_touch* touch);
    static void TouchCancel(void* data, wl_touch* touch);

    // ---- presenting (WaylandPresent.cpp) ----
    void Rebuild();
    void Repaint(WaylandOutput& output);
    void Draw(WaylandOutput& output, std::size_t i, const PartOnSurface& on);
    void Changed(WaylandOutput& output, const TRect& part);
    void Present(const std::vector<ChangedPart>& parts);
    void Commit(WaylandOutput& output);
    // A wl_callback fires once and is then spent, so each further frame notice needs a new
    // request.
    static void FrameDone(void* data, wl_callback* callback, std::uint32_t time);

    // ---- the connection (WaylandRun.cpp) ----
    void Wait(int milliseconds);
    void Dispatched(int result);
    // Does not return, so callers need no path after it; a broken connection leaves RunWaylandHack
    // as an exception.
    [[noreturn]] void Broken();

    // The listeners, each beside its handlers. Events of versions above those bound never
    // come: no handlers for them.
    static const wl_registry_listener RegistryListener;
    // libwayland stores the address of a listener table rather than a copy. Static storage keeps
    // the tables alive longer than the proxies that use them.
    static const wl_output_listener OutputListener;
    static const zxdg_output_v1_listener LogicalListener;
    static const zwlr_layer_surface_v1_listener LayerListener;
    static const xdg_surface_listener XdgSurfaceListener;
    static const xdg_toplevel_listener ToplevelListener;
    static const xdg_wm_base_listener WmBaseListener;
    static const wl_callback_listener FrameListener;
    static const wl_seat_listener SeatListener;
    static const wl_keyboard_listener KeyboardListener;
    static const wl_pointer_listener PointerListener;
    static const wl_touch_listener TouchListener;

    // These are references, not copies: the caller's options and settings must outlive the host.
    // Global reads options_ whenever a new global appears.
    const HackOptions& options_;
    const TSettings& settings_;
    PixelConverter converter_;
    // Must stay declared before driver_, as members are built in declaration order and the driver
    // is constructed with this clock. Destruction runs the other way, so the driver goes first.
    SteadyClock clock_;
    PacedDriver driver_;
    bool drawing_ = false;  // the driver has mazes for the outputs as they are

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    // Null when the compositor lacks the layer shell or WaylandWindows turns it down; wmBase_ must
    // then be present for the constructor to succeed.
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    // Optional: outputs can be bound while this is null.
    zxdg_output_manager_v1* outputManager_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_touch* touch_ = nullptr;
    // Held by pointer because the listeners and pointerOutput_ keep addresses of the outputs,
    // which must not shift as the vector grows or shrinks.
    std::vector<std::unique_ptr<WaylandOutput>> outputs_;
    // Not owned, and may be null. Whatever removes an output from outputs_ has to clear this first
    // if it points there.
    WaylandOutput* pointerOutput_ = nullptr;

    // False while the constructor is still collecting globals, and set once the required ones are
    // known to be there, just before the first surfaces.
    bool started_ = false;
    bool ended_ = false;
    bool closed_ = false;  // a layer surface was closed: see EndIfClosedForGood
    // Set when an output goes, together with drawing_ being cleared, since the mazes no longer fit
    // the outputs.
    bool layoutChanged_ = false;
    MouseAnchor anchor_;
    MouseGrace grace_;
};

}  // namespace vg
