// The seat's keyboard, pointer and touch: a key, a button, a touch or a mouse moved far
// enough ends the run.
#include <unistd.h>

#include "hack/wayland/WaylandHost.h"
#include "hack/wayland/WaylandObject.h"

namespace vg {

void WaylandHost::SeatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto* self = static_cast<WaylandHost*>(data);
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

void WaylandHost::SeatName(void* /*data*/, wl_seat* /*seat*/, const char* /*name*/) {}

void WaylandHost::Keymap(void* /*data*/, wl_keyboard* /*keyboard*/, std::uint32_t /*format*/,
                         std::int32_t fd, std::uint32_t /*size*/) {
    close(fd);  // keys are not told apart: any ends the run
}

void WaylandHost::KeyboardEnter(void* /*data*/, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
                                wl_surface* /*surface*/, wl_array* /*keys*/) {}

void WaylandHost::KeyboardLeave(void* /*data*/, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
                                wl_surface* /*surface*/) {}

void WaylandHost::Key(void* data, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
                      std::uint32_t /*time*/, std::uint32_t /*key*/, std::uint32_t state) {
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
        static_cast<WaylandHost*>(data)->End();
    }
}

void WaylandHost::Modifiers(void* /*data*/, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
                            std::uint32_t /*depressed*/, std::uint32_t /*latched*/,
                            std::uint32_t /*locked*/, std::uint32_t /*group*/) {}

void WaylandHost::RepeatInfo(void* /*data*/, wl_keyboard* /*keyboard*/, std::int32_t /*rate*/,
                             std::int32_t /*delay*/) {}

void WaylandHost::PointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial,
                               wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    auto* self = static_cast<WaylandHost*>(data);
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);  // no pointer over the mazes
    self->pointerOutput_ = self->OutputOf(surface);
    self->PointerAt(x, y);
}

void WaylandHost::PointerLeave(void* data, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                               wl_surface* /*surface*/) {
    static_cast<WaylandHost*>(data)->pointerOutput_ = nullptr;
}

void WaylandHost::PointerMotion(void* data, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
                                wl_fixed_t x, wl_fixed_t y) {
    static_cast<WaylandHost*>(data)->PointerAt(x, y);
}

void WaylandHost::PointerButton(void* data, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                                std::uint32_t /*time*/, std::uint32_t /*button*/,
                                std::uint32_t state) {
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
        static_cast<WaylandHost*>(data)->End();
    }
}

void WaylandHost::PointerAxis(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
                              std::uint32_t /*axis*/, wl_fixed_t /*value*/) {}

void WaylandHost::PointerFrame(void* /*data*/, wl_pointer* /*pointer*/) {}

void WaylandHost::PointerAxisSource(void* /*data*/, wl_pointer* /*pointer*/,
                                    std::uint32_t /*source*/) {}

void WaylandHost::PointerAxisStop(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
                                  std::uint32_t /*axis*/) {}

void WaylandHost::PointerAxisDiscrete(void* /*data*/, wl_pointer* /*pointer*/,
                                      std::uint32_t /*axis*/, std::int32_t /*discrete*/) {}

void WaylandHost::TouchDown(void* data, wl_touch* /*touch*/, std::uint32_t /*serial*/,
                            std::uint32_t /*time*/, wl_surface* /*surface*/, std::int32_t /*id*/,
                            wl_fixed_t /*x*/, wl_fixed_t /*y*/) {
    static_cast<WaylandHost*>(data)->End();
}

void WaylandHost::TouchUp(void* /*data*/, wl_touch* /*touch*/, std::uint32_t /*serial*/,
                          std::uint32_t /*time*/, std::int32_t /*id*/) {}

void WaylandHost::TouchMotion(void* /*data*/, wl_touch* /*touch*/, std::uint32_t /*time*/,
                              std::int32_t /*id*/, wl_fixed_t /*x*/, wl_fixed_t /*y*/) {}

void WaylandHost::TouchFrame(void* /*data*/, wl_touch* /*touch*/) {}

void WaylandHost::TouchCancel(void* /*data*/, wl_touch* /*touch*/) {}

const wl_seat_listener WaylandHost::SeatListener = {&SeatCapabilities, &SeatName};

const wl_keyboard_listener WaylandHost::KeyboardListener = {&Keymap, &KeyboardEnter, &KeyboardLeave,
                                                            &Key,    &Modifiers,     &RepeatInfo};

const wl_pointer_listener WaylandHost::PointerListener = {
    &PointerEnter, &PointerLeave,      &PointerMotion,   &PointerButton,       &PointerAxis,
    &PointerFrame, &PointerAxisSource, &PointerAxisStop, &PointerAxisDiscrete, nullptr};

const wl_touch_listener WaylandHost::TouchListener = {
    &TouchDown, &TouchUp, &TouchMotion, &TouchFrame, &TouchCancel, nullptr, nullptr};

WaylandOutput* WaylandHost::OutputOf(wl_surface* surface) {
    for (auto& output : outputs_) {
        if (output->Surface == surface && surface != nullptr) {
            return output.get();
        }
    }
    return nullptr;
}

void WaylandHost::PointerAt(wl_fixed_t x, wl_fixed_t y) {
    if (pointerOutput_ == nullptr) {
        return;
    }
    const std::int32_t scale = pointerOutput_->BufferScale;
    const auto px = static_cast<std::int32_t>(wl_fixed_to_double(x) * scale);
    const auto py = static_cast<std::int32_t>(wl_fixed_to_double(y) * scale);
    if (MouseMoveCloses(anchor_, grace_, pointerOutput_->Place.Left + px,
                        pointerOutput_->Place.Top + py, Now())) {
        End();
    }
}

void WaylandHost::DestroyInput() {
    DestroyIfHeld(keyboard_, wl_keyboard_destroy);
    DestroyIfHeld(pointer_, wl_pointer_destroy);
    DestroyIfHeld(touch_, wl_touch_destroy);
}

}  // namespace vg
