#include "hack/x11/X11Idle.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/x11/X11Display.h"

namespace vg {

namespace {

// The longest look away, so that the idle time is followed closely.
constexpr std::int64_t LongestWaitMilliseconds = 1000;

class X11IdleMonitor final : public IdleMonitor {
  public:
    explicit X11IdleMonitor(const std::string& name) : display_(name) {
        int eventBase = 0;
        int errorBase = 0;
        if (!XScreenSaverQueryExtension(display_.Get(), &eventBase, &errorBase)) {
            throw std::runtime_error("the X server has no screen-saver extension to tell idle time");
        }
        info_ = XScreenSaverAllocInfo();
    }
    ~X11IdleMonitor() override { XFree(info_); }
    X11IdleMonitor(const X11IdleMonitor&) = delete;
    X11IdleMonitor& operator=(const X11IdleMonitor&) = delete;

    void WaitUntilIdle(std::int64_t milliseconds) override {
        while (true) {
            if (XScreenSaverQueryInfo(display_.Get(), DefaultRootWindow(display_.Get()), info_) ==
                0) {
                throw std::runtime_error("the X server no longer tells idle time");
            }
            // Programs that keep the screen awake (video players, xdg-screensaver reset)
            // reset the server's idle time, as input does: they hold the saver off too.
            const auto idle = static_cast<std::int64_t>(info_->idle);
            if (idle >= milliseconds) {
                return;
            }
            const std::int64_t wait =
                std::clamp<std::int64_t>(milliseconds - idle, 10, LongestWaitMilliseconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        }
    }

  private:
    X11Display display_;
    XScreenSaverInfo* info_ = nullptr;
};

}  // namespace

std::unique_ptr<IdleMonitor> MakeX11IdleMonitor(const std::string& display) {
    return std::make_unique<X11IdleMonitor>(display);
}

}  // namespace vg
