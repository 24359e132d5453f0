#include "platform/x11/X11Presenter.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/SystemColours.h"
#include "platform/x11/X11Display.h"

namespace vg {

namespace {

// MIT-SHM 1.2 takes the memory as a descriptor, which travels only over a local socket.
bool ServerTakesDescriptors(Display* display) {
    int major = 0;
    int minor = 0;
    Bool pixmaps = False;
    if (!XShmQueryVersion(display, &major, &minor, &pixmaps) || major * 100 + minor < 102) {
        return false;
    }
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    auto* name = reinterpret_cast<sockaddr*>(&address);
    return getsockname(ConnectionNumber(display), name, &length) == 0 &&
           address.ss_family == AF_UNIX;
}

}  // namespace

X11Presenter::X11Presenter(Display* display, Window window, Visual* visual, int depth, int width,
                           int height)
    : display_(display),
      window_(window),
      gc_(XCreateGC(display, window, 0, nullptr)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)) {
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(visual);
    int count = 0;
    XVisualInfo* info = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
    const bool trueColour = info != nullptr && count > 0 && info->c_class == TrueColor;
    if (info != nullptr) {
        XFree(info);
    }
    if (!trueColour) {
        XFreeGC(display_, gc_);
        throw std::runtime_error("the window's visual is not TrueColor");
    }
    if (!CreateShared(visual, depth)) {
        CreatePlain(visual, depth);
    }
    PixelFormat format;
    format.RedMask = static_cast<std::uint32_t>(image_->red_mask);
    format.GreenMask = static_cast<std::uint32_t>(image_->green_mask);
    format.BlueMask = static_cast<std::uint32_t>(image_->blue_mask);
    format.Depth = depth;
    format.BytesPerPixel = image_->bits_per_pixel / 8;
    format.MostSignificantFirst = image_->byte_order == MSBFirst;
    converter_ = std::make_unique<PixelConverter>(format);
}

bool X11Presenter::CreateShared(Visual* visual, int depth) {
    if (!XShmQueryExtension(display_)) {
        return false;
    }
    image_ =
        XShmCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment_,
                        static_cast<unsigned>(width_), static_cast<unsigned>(height_));
    if (image_ == nullptr) {
        return false;
    }
    const std::size_t size =
        static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height_);
    if (!ShareByDescriptor(size) && !ShareBySystemV(size)) {
        XDestroyImage(image_);
        image_ = nullptr;
        return false;
    }
    image_->data = segment_.shmaddr;
    shm_ = true;
    return true;
}

// Memory without a name, handed over as a descriptor: nothing of it outlives the
// processes that map it, however this one ends.
bool X11Presenter::ShareByDescriptor(std::size_t size) {
    if (!ServerTakesDescriptors(display_)) {
        return false;
    }
    const int fd = memfd_create("vindelgang-image", MFD_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    void* memory = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(size)) == 0) {
        memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    xcb_connection_t* connection = XGetXCBConnection(display_);
    const xcb_shm_seg_t id = xcb_generate_id(connection);
    if (memory == MAP_FAILED || id == static_cast<xcb_shm_seg_t>(-1)) {
        close(fd);
        if (memory != MAP_FAILED) {
            munmap(memory, size);
        }
        return false;
    }
    // XCB closes the descriptor once it is sent; the mapping keeps the memory. Xlib
    // hands over its own queued requests first, so the order is kept.
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_shm_attach_fd_checked(connection, id, fd, 0));
    if (error != nullptr) {
        std::free(error);
        munmap(memory, size);
        return false;
    }
    segment_.shmseg = id;
    segment_.shmid = -1;
    segment_.shmaddr = static_cast<char*>(memory);
    segment_.readOnly = False;
    mappedSize_ = size;
    return true;
}

// A System V segment, marked for removal before the server is even asked to attach
// it (Linux lets a marked segment be attached by its id), so it goes with its last
// user. Only a SIGKILL between the two system calls that create and mark it can
// leave it behind; no handler runs in between.
bool X11Presenter::ShareBySystemV(std::size_t size) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    void* memory = id < 0 ? reinterpret_cast<void*>(-1) : shmat(id, nullptr, 0);
    if (id >= 0) {
        shmctl(id, IPC_RMID, nullptr);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (memory == reinterpret_cast<void*>(-1)) {
        return false;
    }
    segment_.shmid = id;
    segment_.shmaddr = static_cast<char*>(memory);
    segment_.readOnly = False;
    TakeAnyX11Error();
    XShmAttach(display_, &segment_);
    // A server on another machine refuses the segment; that shows only after a round trip.
    XSync(display_, False);
    if (TakeAnyX11Error()) {
        shmdt(memory);
        return false;
    }
    return true;
}

void X11Presenter::CreatePlain(Visual* visual, int depth) {
    const int pad = 32;
    image_ = XCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                          static_cast<unsigned>(width_), static_cast<unsigned>(height_), pad, 0);
    if (image_ == nullptr) {
        throw std::runtime_error("cannot create an image for the window");
    }
    // XDestroyImage frees the data with free().
    image_->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(image_->bytes_per_line),
                                                  static_cast<std::size_t>(height_)));
    if (image_->data == nullptr) {
        XDestroyImage(image_);
        throw std::runtime_error("not enough memory for the window's image");
    }
}

X11Presenter::~X11Presenter() {
    if (shm_) {
        // The server keeps its own mapping until it has read the detach request.
        XShmDetach(display_, &segment_);
        if (segment_.shmid < 0) {
            munmap(segment_.shmaddr, mappedSize_);
        } else {
            shmdt(segment_.shmaddr);
        }
        image_->data = nullptr;
    }
    XDestroyImage(image_);
    XFreeGC(display_, gc_);
}

void X11Presenter::Fill(TColor colour) {
    const TColor rgb = ResolveColour(colour);
    const std::uint8_t pixel[3] = {RedOf(rgb), GreenOf(rgb), BlueOf(rgb)};
    auto* data = reinterpret_cast<std::uint8_t*>(image_->data);
    // The first pixel converted, then copied along the first row and down the rows.
    converter_->Convert(pixel, 3, TRect{0, 0, 1, 1}, data, image_->bytes_per_line, 0, 0);
    const int bytes = image_->bits_per_pixel / 8;
    for (int x = 1; x < width_; ++x) {
        std::copy(data, data + bytes, data + x * bytes);
    }
    for (int y = 1; y < height_; ++y) {
        std::copy(
            data, data + static_cast<std::size_t>(width_) * static_cast<std::size_t>(bytes),
            data + static_cast<std::size_t>(y) * static_cast<std::size_t>(image_->bytes_per_line));
    }
}

void X11Presenter::Draw(const RasterCanvas& source, const TRect& box, int destX, int destY) {
    // Clipped to both the source and the image.
    TRect area{std::max(box.Left, 0), std::max(box.Top, 0), std::min(box.Right, source.Width()),
               std::min(box.Bottom, source.Height())};
    const int shiftX = destX - box.Left;
    const int shiftY = destY - box.Top;
    area.Left = std::max(area.Left, -shiftX);
    area.Top = std::max(area.Top, -shiftY);
    area.Right = std::min(area.Right, width_ - shiftX);
    area.Bottom = std::min(area.Bottom, height_ - shiftY);
    if (area.Right <= area.Left || area.Bottom <= area.Top) {
        return;
    }
    converter_->Convert(source.Data(), static_cast<std::int64_t>(source.Width()) * 3, area,
                        reinterpret_cast<std::uint8_t*>(image_->data), image_->bytes_per_line,
                        area.Left + shiftX, area.Top + shiftY);
}

void X11Presenter::Show(const TRect& box) {
    const int left = std::max(box.Left, 0);
    const int top = std::max(box.Top, 0);
    const int right = std::min(box.Right, width_);
    const int bottom = std::min(box.Bottom, height_);
    if (right <= left || bottom <= top) {
        return;
    }
    const auto w = static_cast<unsigned>(right - left);
    const auto h = static_cast<unsigned>(bottom - top);
    if (shm_) {
        XShmPutImage(display_, window_, gc_, image_, left, top, left, top, w, h, False);
    } else {
        XPutImage(display_, window_, gc_, image_, left, top, left, top, w, h);
    }
}

void X11Presenter::Sync() {
    // The shared image is written again for the next frame; the server must have read it.
    XSync(display_, False);
}

}  // namespace vg
