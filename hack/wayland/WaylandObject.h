// Releasing a Wayland object that may not have been made (an interface the compositor does
// not offer, a surface not created yet).
#pragma once

namespace vg {

// Destroys `object` with `destroy` (a generated destroy or release function, which takes no
// null) when there is one, and forgets it.
template <typename T>
void DestroyIfHeld(T*& object, void (*destroy)(T*)) {
    if (object != nullptr) {
        destroy(object);
        object = nullptr;
    }
}

}  // namespace vg
