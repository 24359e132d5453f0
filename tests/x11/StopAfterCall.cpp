// Preloaded into the hack (LD_PRELOAD) by the tests of how it ends: stops the hack
// (SIGSTOP) right after the first call of each function named in VG_TEST_STOP_AFTER
// (names separated by commas) returns, so that a test can kill it at exactly that
// step, and with VG_TEST_NO_MEMFD set makes memfd_create fail, as on a kernel
// without it, so the System V way is taken. VG_TEST_STOP_BEFORE=XSync#N stops it just
// before its Nth call of XSync (XSync#* before every call), so that a test can make
// something happen while the hack is at exactly that point. With VG_TEST_SLEEP_REPORT
// naming a file, each time the hack itself goes to sleep in poll() while Xlib holds
// events it has not answered, a line is added to that file.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <xcb/shm.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

bool Named(const char* list, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* at = list; at != nullptr && *at != '\0';) {
        const char* end = std::strchr(at, ',');
        const std::size_t size =
            end != nullptr ? static_cast<std::size_t>(end - at) : std::strlen(at);
        if (size == length && std::strncmp(at, name, length) == 0) {
            return true;
        }
        at = end != nullptr ? end + 1 : nullptr;
    }
    return false;
}

// `done` is the call's own flag: only its first return stops.
void StopIfAfter(const char* call, bool& done) {
    if (!done && Named(std::getenv("VG_TEST_STOP_AFTER"), call)) {
        done = true;
        raise(SIGSTOP);
    }
}

// Counts the calls of `call`; stops before the one that VG_TEST_STOP_BEFORE names.
void StopIfBefore(const char* call, long& calls) {
    ++calls;
    const char* wanted = std::getenv("VG_TEST_STOP_BEFORE");
    if (wanted == nullptr) {
        return;
    }
    const char* hash = std::strchr(wanted, '#');
    const std::size_t length = std::strlen(call);
    if (hash != nullptr && static_cast<std::size_t>(hash - wanted) == length &&
        std::strncmp(wanted, call, length) == 0 &&
        (std::strcmp(hash + 1, "*") == 0 || std::atol(hash + 1) == calls)) {
        raise(SIGSTOP);
    }
}

// The hack's connection, as its XSync calls show it.
Display* g_display = nullptr;

// Whether `address` lies in the X libraries, which poll() while they wait for a reply;
// the hack's own poll() is its sleep.
bool InXLibraries(void* address) {
    Dl_info info{};
    return dladdr(address, &info) != 0 && info.dli_fname != nullptr &&
           (std::strstr(info.dli_fname, "libxcb") != nullptr ||
            std::strstr(info.dli_fname, "libX11") != nullptr);
}

// Whether this poll() was called by the X libraries. The frames of this library, and in
// a sanitizer build the sanitizer's own poll() and backtrace() put before ours, are passed
// over to reach the caller; asking Xlib for its queue from inside Xlib would wait for its
// own lock for ever.
bool CalledFromXLibraries() {
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&InXLibraries), &self);
    void* frames[12] = {};
    const int depth = backtrace(frames, 12);
    for (int frame = 0; frame < depth; ++frame) {
        Dl_info info{};
        if (dladdr(frames[frame], &info) == 0) {
            return false;
        }
        const bool ours = info.dli_fbase == self.dli_fbase;
        const bool interceptor =
            info.dli_sname != nullptr && (std::strcmp(info.dli_sname, "poll") == 0 ||
                                          std::strcmp(info.dli_sname, "backtrace") == 0);
        if (!ours && !interceptor) {
            return InXLibraries(frames[frame]);
        }
    }
    return false;
}

template <typename Function>
Function Next(Function, const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int memfd_create(const char* name, unsigned int flags) noexcept {
    if (std::getenv("VG_TEST_NO_MEMFD") != nullptr) {
        errno = ENOSYS;
        return -1;
    }
    static const auto next = Next(&memfd_create, "memfd_create");
    const int fd = next(name, flags);
    static bool done = false;
    StopIfAfter("memfd_create", done);
    return fd;
}

Bool XShmQueryExtension(Display* display) {
    static const auto next = Next(&XShmQueryExtension, "XShmQueryExtension");
    const Bool result = next(display);
    static bool done = false;
    StopIfAfter("XShmQueryExtension", done);
    return result;
}

Bool XShmAttach(Display* display, XShmSegmentInfo* segment) {
    static const auto next = Next(&XShmAttach, "XShmAttach");
    const Bool result = next(display, segment);
    static bool done = false;
    StopIfAfter("XShmAttach", done);
    return result;
}

xcb_void_cookie_t xcb_shm_attach_fd_checked(xcb_connection_t* connection, xcb_shm_seg_t segment,
                                            int32_t fd, uint8_t readOnly) {
    static const auto next = Next(&xcb_shm_attach_fd_checked, "xcb_shm_attach_fd_checked");
    const xcb_void_cookie_t cookie = next(connection, segment, fd, readOnly);
    static bool done = false;
    StopIfAfter("xcb_shm_attach_fd_checked", done);
    return cookie;
}

Bool XShmPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int sourceX,
                  int sourceY, int destX, int destY, unsigned int width, unsigned int height,
                  Bool sendEvent) {
    static const auto next = Next(&XShmPutImage, "XShmPutImage");
    const Bool result = next(display, drawable, gc, image, sourceX, sourceY, destX, destY, width,
                             height, sendEvent);
    static bool done = false;
    StopIfAfter("XShmPutImage", done);
    return result;
}

int XSync(Display* display, Bool discard) {
    static const auto next = Next(&XSync, "XSync");
    static long calls = 0;
    g_display = display;
    StopIfBefore("XSync", calls);
    return next(display, discard);
}

int poll(pollfd* fds, nfds_t count, int timeout) {
    static const auto next = Next(&poll, "poll");
    const char* report = std::getenv("VG_TEST_SLEEP_REPORT");
    if (report != nullptr && timeout != 0 && g_display != nullptr && !CalledFromXLibraries()) {
        // QueuedAlready only counts; it reads and writes nothing.
        if (const int queued = XEventsQueued(g_display, QueuedAlready); queued > 0) {
            std::ofstream(report, std::ios::app)
                << "asleep for " << timeout << " ms with " << queued << " events queued\n";
        }
    }
    return next(fds, count, timeout);
}

}  // extern "C"
