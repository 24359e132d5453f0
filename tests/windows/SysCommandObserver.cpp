/*
 * Installs the hook library for the observer's lifetime and reads back what the hook recorded. The
 * two sides meet only in one registry key under the current user. Observers alive at once would
 * therefore share its counts and clear them for each other.
 */
#include "tests/windows/SysCommandObserver.h"

#include <filesystem>

#include "tests/windows/SysCommandState.h"

namespace vg::test {

namespace {
std::filesystem::path HookLibraryPath() {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return std::filesystem::path(std::wstring(buffer, length)).parent_path() /
           L"vindelgang-syscommand-hook.dll";
}

DWORD ReadDword(const char* name) {
    HKEY key = nullptr;
    // No key means nothing was counted since the last Reset, so it reads as 0.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SysCommandStateKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return 0;
    }
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
        ERROR_SUCCESS) {
        value = 0;
    }
    RegCloseKey(key);
    return value;
}
}  // namespace

SysCommandObserver::SysCommandObserver() {
    Reset();
    // The full path goes to the system with the hook, so other processes load the same file.
    library_ = LoadLibraryW(HookLibraryPath().c_str());
    if (!library_) {
        return;
    }
    const auto procedure = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(GetProcAddress(library_, "SysCommandCbtProc")));
    if (procedure) {
        // Thread id 0 hooks every thread on the desktop, which needs the procedure to be in a
        // library.
        hook_ = SetWindowsHookExW(WH_CBT, procedure, library_, 0);
    }
}

SysCommandObserver::~SysCommandObserver() {
    // Unhook before clearing: a command counted afterwards would create the key again.
    if (hook_) {
        UnhookWindowsHookEx(hook_);
    }
    if (library_) {
        FreeLibrary(library_);
    }
    Reset();
}

void SysCommandObserver::Reset() const {
    RegDeleteKeyA(HKEY_CURRENT_USER, SysCommandStateKey);
}

DWORD SysCommandObserver::Count(WPARAM command) const {
    // The low four bits are the system's own and the hook masks them too: 0xF142 is looked up as
    // "F140".
    return ReadDword(SysCommandValueName(command & 0xFFF0).c_str());
}

DWORD SysCommandObserver::LastProcess() const {
    return ReadDword(SysCommandProcessValue);
}

}  // namespace vg::test
