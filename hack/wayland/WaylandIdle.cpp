/*
 * Waits for the user to be idle by asking the Wayland compositor for a notification rather than by
 * polling. A monitor opens its own connection and binds a seat and an idle protocol, preferring
 * ext-idle-notify to KDE's. Each wait then requests a one-off notification and dispatches events
 * until a callback sets the shared idle_ flag. The callbacks run inside that dispatch, on the
 * waiting thread, so the flag needs no locking.
 */
#include "hack/wayland/WaylandIdle.h"

#include <wayland-client.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"
#include "hack/wayland/WaylandObject.h"

namespace vg {

namespace {

class WaylandIdleMonitor final : public IdleMonitor {
  public:
    // Either ends with a seat and at least one idle protocol bound or throws, so WaitUntilIdle
    // need not check for them again.
    WaylandIdleMonitor() {
        display_ = wl_display_connect(nullptr);
        if (display_ == nullptr) {
            throw std::runtime_error("cannot connect to the Wayland compositor");
        }
        registry_ = wl_display_get_registry(display_);
        wl_registry_add_listener(registry_, &RegistryListener, this);
        // One roundtrip is enough: it delivers the globals, and nothing here depends on events
        // from the objects bound.
        wl_display_roundtrip(display_);
        // The seat is as necessary as the protocol, because both protocols measure idleness per
        // seat.
        if (seat_ == nullptr || (notifier_ == nullptr && kdeIdle_ == nullptr)) {
            // A constructor that throws does not get its destructor run, so the connection must be
            // released by hand.
            Release();
            throw std::runtime_error(
                "the Wayland compositor tells no idle time (it offers neither "
                "ext-idle-notify nor KDE's idle protocol)");
        }
    }
    ~WaylandIdleMonitor() override { Release(); }
    WaylandIdleMonitor(const WaylandIdleMonitor&) = delete;
    WaylandIdleMonitor& operator=(const WaylandIdleMonitor&) = delete;

    // Blocks until the seat has had no input for the given time. The time is clamped to what the
    // protocols' unsigned 32-bit argument can carry: 0 or a negative value becomes 1 ms, and
    // anything above 4294967295 ms, about 49.7 days, is held there instead of wrapping to a short
    // wait.
    void WaitUntilIdle(std::int64_t milliseconds) override {
        // A new notification counts from now: the input that ended the last saver is past.
        const auto timeout = static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(milliseconds, 1, std::int64_t{UINT32_MAX}));
        // Cleared before the request, or the flag left from an earlier wait would end this one at
        // once.
        idle_ = false;
        ext_idle_notification_v1* notification = nullptr;
        org_kde_kwin_idle_timeout* kdeTimeout = nullptr;
        // Just one of the two pointers gets set, even when the compositor offers both protocols.
        if (notifier_ != nullptr) {
            notification = ext_idle_notifier_v1_get_idle_notification(notifier_, timeout, seat_);
            ext_idle_notification_v1_add_listener(notification, &NotificationListener, this);
        } else {
            kdeTimeout = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat_, timeout);
            org_kde_kwin_idle_timeout_add_listener(kdeTimeout, &KdeTimeoutListener, this);
        }
        // A dispatch may return after handling events that have nothing to do with idleness, hence
        // the loop. It also sends the buffered request before it blocks.
        while (!idle_) {
            if (wl_display_dispatch(display_) < 0) {
                throw std::runtime_error("the Wayland connection broke");
            }
        }
        // The pointer of the protocol not used is still null. Dropping the other keeps a stale
        // notification from setting idle_ during a later wait.
        DestroyIfHeld(notification, ext_idle_notification_v1_destroy);
        DestroyIfHeld(kdeTimeout, org_kde_kwin_idle_timeout_release);
        // Destroying only queues the requests. Without a flush they would sit in the buffer until
        // the next wait, and the compositor would keep the old notification running meanwhile.
        wl_display_flush(display_);
    }

  private:
    static void Global(void* data, wl_registry* registry, std::uint32_t name,
                       const char* interface, std::uint32_t /*version*/) {
        auto* self = static_cast<WaylandIdleMonitor*>(data);
        const std::string_view which = interface;
        if (which == ext_idle_notifier_v1_interface.name) {
            // Version 1 is requested for each global here, which an advertised global supports by
            // definition, so the version argument can be ignored.
            self->notifier_ = static_cast<ext_idle_notifier_v1*>(
                wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
        } else if (which == org_kde_kwin_idle_interface.name) {
            self->kdeIdle_ = static_cast<org_kde_kwin_idle*>(
                wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
        } else if (which == wl_seat_interface.name && self->seat_ == nullptr) {
            self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        }
    }
    static void GlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}
    static void Idled(void* data, ext_idle_notification_v1* /*notification*/) {
        static_cast<WaylandIdleMonitor*>(data)->idle_ = true;
    }
    // Input after the idle moment changes nothing, as idle_ must stay set until the loop sees it.
    // The entry still has to exist, since libwayland aborts on a null one.
    static void Resumed(void* /*data*/, ext_idle_notification_v1* /*notification*/) {}
    static void KdeIdle(void* data, org_kde_kwin_idle_timeout* /*timeout*/) {
        static_cast<WaylandIdleMonitor*>(data)->idle_ = true;
    }
    static void KdeResumed(void* /*data*/, org_kde_kwin_idle_timeout* /*timeout*/) {}

    static constexpr wl_registry_listener RegistryListener = {&Global, &GlobalRemove};
    static constexpr ext_idle_notification_v1_listener NotificationListener = {&Idled, &Resumed};
    static constexpr org_kde_kwin_idle_timeout_listener KdeTimeoutListener = {&KdeIdle,
                                                                              &KdeResumed};

    // Serves both the destructor and the failed constructor, where some globals may be null. The
    // disconnect comes last because the proxies depend on the display.
    void Release() {
        DestroyIfHeld(notifier_, ext_idle_notifier_v1_destroy);
        DestroyIfHeld(kdeIdle_, org_kde_kwin_idle_destroy);
        DestroyIfHeld(seat_, wl_seat_destroy);
        DestroyIfHeld(registry_, wl_registry_destroy);
        wl_display_disconnect(display_);
        display_ = nullptr;
    }

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    ext_idle_notifier_v1* notifier_ = nullptr;
    org_kde_kwin_idle* kdeIdle_ = nullptr;
    bool idle_ = false;
};

}  // namespace

// Throws what the constructor throws, so a caller never receives a null monitor.
std::unique_ptr<IdleMonitor> MakeWaylandIdleMonitor() {
    return std::make_unique<WaylandIdleMonitor>();
}

}  // namespace vg
