// Preloaded into the hack (LD_PRELOAD) by the tests of how it ends: stops the hack
// (SIGSTOP) right after the call named in VG_TEST_STOP_AFTER returns, so that a test
// can kill it at exactly that step, and with VG_TEST_NO_MEMFD set makes
// memfd_create fail, as on a kernel without it, so the System V way is taken.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/mman.h>
#include <xcb/shm.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

void StopIfAfter(const char* call) {
    const char* wanted = std::getenv("VG_TEST_STOP_AFTER");
    if (wanted != nullptr && std::strcmp(wanted, call) == 0) {
        raise(SIGSTOP);
    }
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
    StopIfAfter("memfd_create");
    return fd;
}

Bool XShmAttach(Display* display, XShmSegmentInfo* segment) {
    static const auto next = Next(&XShmAttach, "XShmAttach");
    const Bool result = next(display, segment);
    StopIfAfter("XShmAttach");
    return result;
}

xcb_void_cookie_t xcb_shm_attach_fd_checked(xcb_connection_t* connection, xcb_shm_seg_t segment,
                                            int32_t fd, uint8_t readOnly) {
    static const auto next = Next(&xcb_shm_attach_fd_checked, "xcb_shm_attach_fd_checked");
    const xcb_void_cookie_t cookie = next(connection, segment, fd, readOnly);
    StopIfAfter("xcb_shm_attach_fd_checked");
    return cookie;
}

Bool XShmPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int sourceX,
                  int sourceY, int destX, int destY, unsigned int width, unsigned int height,
                  Bool sendEvent) {
    static const auto next = Next(&XShmPutImage, "XShmPutImage");
    const Bool result = next(display, drawable, gc, image, sourceX, sourceY, destX, destY, width,
                             height, sendEvent);
    StopIfAfter("XShmPutImage");
    return result;
}

}  // extern "C"
