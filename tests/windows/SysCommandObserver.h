#pragma once

// Tells whether a system command reached the system's default handling, in any process: while
// an observer lives, the system-command hook (a library beside the test program) is installed
// system-wide and counts every command the default window procedure is about to carry out.
#include <windows.h>

namespace vg::test {

class SysCommandObserver {
  public:
    SysCommandObserver();  // installs the hook and clears the counts
    ~SysCommandObserver();
    SysCommandObserver(const SysCommandObserver&) = delete;
    SysCommandObserver& operator=(const SysCommandObserver&) = delete;

    bool Installed() const { return hook_ != nullptr; }
    void Reset() const;
    // How often the command (SC_SCREENSAVE, SC_MONITORPOWER, ...) reached default handling.
    DWORD Count(WPARAM command) const;
    // The process in which the last one did.
    DWORD LastProcess() const;

  private:
    HMODULE library_ = nullptr;
    HHOOK hook_ = nullptr;
};

}  // namespace vg::test
