/*
 * Walks through the password check and answers whether the saver may close. PasswordAllowsClose
 * holds the registry key and the shown cursor around CheckWithCursorShown, which loads and frees
 * the library.
 */
#include "saver/CloseDecision.h"

namespace vg {

namespace {

// Step 4 of the check; any error in it decides to close.
bool CheckWithCursorShown(PasswordServices& services) {
    const std::optional<std::int32_t> usePassword = services.ReadUsePassword();
    if (!usePassword || *usePassword == 0) {
        return true;
    }
    if (!services.LoadPasswordLibrary()) {
        return true;
    }
    bool close = true;
    if (services.HasVerifyEntry()) {
        try {
            close = services.VerifyPassword();
        } catch (...) {
            // Freed here, since the rethrown error leaves the function; PasswordAllowsClose
            // catches it and decides to close.
            services.FreePasswordLibrary();
            throw;
        }
    }
    services.FreePasswordLibrary();
    return close;
}

}  // namespace

bool PasswordAllowsClose(PasswordServices& services) {
    if (!services.OpenDesktopKey()) {
        return true;
    }
    services.ShowCursor(true);
    bool close = true;
    try {
        close = CheckWithCursorShown(services);
    } catch (...) {
        close = true;
    }
    services.ShowCursor(false);
    services.CloseDesktopKey();
    return close;
}

}  // namespace vg
