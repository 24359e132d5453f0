/*
 * Waits for the session to fall idle by polling two D-Bus services with blocking calls. The
 * constructor connects and makes one trial query, so a finished object has had at least one answer
 * from the idle monitor. WaitUntilIdle then asks for the idle time, asks about inhibitors once
 * that time is long enough, and sleeps between rounds. Both questions go through Call, which gives
 * a null reply on failure; each caller decides what that means.
 */
#include "hack/gnome/MutterIdle.h"

#include <gio/gio.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace vg {

namespace {

constexpr const char* MonitorName = "org.gnome.Mutter.IdleMonitor";
constexpr const char* MonitorPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* SessionName = "org.gnome.SessionManager";
constexpr const char* SessionPath = "/org/gnome/SessionManager";
// The session manager's inhibitor flag for "do not count the session as idle".
constexpr guint InhibitIdle = 8;
// The longest look away, so that the idle time is followed closely.
constexpr std::int64_t LongestWaitMilliseconds = 1000;
// A service that has not answered by then counts as a failed call.
constexpr int CallTimeoutMilliseconds = 5000;

class MutterIdleMonitor final : public IdleMonitor {
  public:
    MutterIdleMonitor() {
        GError* error = nullptr;
        bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (bus_ == nullptr) {
            const std::string message = error->message;
            g_error_free(error);
            throw std::runtime_error("no session bus to ask GNOME's idle monitor: " + message);
        }
        // The destructor does not run when a constructor throws, so the bus reference is dropped
        // by hand here.
        if (!IdleTime()) {
            g_object_unref(bus_);
            throw std::runtime_error("the session bus has no idle monitor of GNOME's");
        }
    }
    ~MutterIdleMonitor() override { g_object_unref(bus_); }
    MutterIdleMonitor(const MutterIdleMonitor&) = delete;
    MutterIdleMonitor& operator=(const MutterIdleMonitor&) = delete;

    void WaitUntilIdle(std::int64_t milliseconds) override {
        while (true) {
            const auto idle = IdleTime();
            if (!idle) {
                throw std::runtime_error("GNOME's idle monitor has gone");
            }
            if (*idle >= milliseconds && !Inhibited()) {
                return;
            }
            // For a limit of 60000, an idle time of 59700 gives a sleep of 300 and one of 20000
            // the full 1000. The floor of 10 avoids a burst of tiny sleeps just before the limit.
            // Past the limit but inhibited, it looks again after a second.
            const std::int64_t wait = *idle >= milliseconds
                                          ? LongestWaitMilliseconds
                                          : std::clamp<std::int64_t>(milliseconds - *idle, 10,
                                                                     LongestWaitMilliseconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        }
    }

  private:
    // The reply of a method, nothing when the call failed.
    GVariant* Call(const char* name, const char* path, const char* interface, const char* method,
                   GVariant* arguments, const char* replyType) {
        // The call takes over a floating `arguments`, so callers do not unref it, but a reply is
        // theirs to unref. A reply of another type than `replyType` also comes back as null.
        return g_dbus_connection_call_sync(bus_, name, path, interface, method, arguments,
                                           G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE,
                                           CallTimeoutMilliseconds, nullptr, nullptr);
    }

    std::optional<std::int64_t> IdleTime() {
        GVariant* reply = Call(MonitorName, MonitorPath, MonitorName, "GetIdletime", nullptr, "(t)");
        if (reply == nullptr) {
            return std::nullopt;
        }
        guint64 idle = 0;
        g_variant_get(reply, "(t)", &idle);
        g_variant_unref(reply);
        // Capped while still unsigned, since a larger value would turn negative in the cast.
        return static_cast<std::int64_t>(std::min<guint64>(idle, INT64_MAX));
    }

    // A program that holds the session awake (a video player) inhibits idleness; without
    // a session manager nothing does.
    bool Inhibited() {
        GVariant* reply = Call(SessionName, SessionPath, SessionName, "IsInhibited",
                               g_variant_new("(u)", InhibitIdle), "(b)");
        if (reply == nullptr) {
            return false;
        }
        gboolean inhibited = FALSE;
        g_variant_get(reply, "(b)", &inhibited);
        g_variant_unref(reply);
        return inhibited != FALSE;
    }

    GDBusConnection* bus_ = nullptr;
};

}  // namespace

std::unique_ptr<IdleMonitor> MakeMutterIdleMonitor() {
    return std::make_unique<MutterIdleMonitor>();
}

}  // namespace vg
