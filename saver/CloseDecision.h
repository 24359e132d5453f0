// Whether a close request of the full-screen window in real saver mode is granted:
// with the system's screen-saver password protection on, only after the right password.
#pragma once

#include <cstdint>
#include <optional>

namespace vg {

// The system services the password check uses. Any of them may throw; an error
// while the cursor is shown decides to close, like every other failure on this path.
class PasswordServices {
  public:
    virtual ~PasswordServices() = default;
    // HKEY_CURRENT_USER "Control Panel\Desktop", read only, never created.
    virtual bool OpenDesktopKey() = 0;
    virtual void CloseDesktopKey() = 0;
    // "ScreenSaveUsePassword" as a 32-bit number; nothing when missing or of another type.
    virtual std::optional<std::int32_t> ReadUsePassword() = 0;
    virtual void ShowCursor(bool show) = 0;
    // "PASSWORD.CPL" from the system directory.
    virtual bool LoadPasswordLibrary() = 0;
    virtual bool HasVerifyEntry() = 0;  // "VerifyScreenSavePwd"
    // Shows the system's password dialog owned by the window; true for the right password.
    virtual bool VerifyPassword() = 0;
    virtual void FreePasswordLibrary() = 0;
};

// True when the window may close. Only a FALSE answer of the password dialog keeps
// it open; every missing piece on the way decides to close. The cursor is shown
// while the dialog can appear and hidden again however the check ends.
bool PasswordAllowsClose(PasswordServices& services);

}  // namespace vg
