// A system-wide computer-based-training hook for the tests: the system's default window
// procedure announces every system command it is about to carry out (HCBT_SYSCOMMAND), in
// whatever process the window lives. Counting those tells a test whether a WM_SYSCOMMAND a
// program was sent went on to the system or was swallowed by the program. The hook runs in the
// other programs' processes, so the counts live in the registry, where the test reads them.
#include <windows.h>

#include <string>

#include "tests/windows/SysCommandState.h"

extern "C" __declspec(dllexport) LRESULT CALLBACK
    SysCommandCbtProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_SYSCOMMAND) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, vg::test::SysCommandStateKey, 0, nullptr, 0,
                            KEY_READ | KEY_WRITE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
            const std::string name = vg::test::SysCommandValueName(wParam & 0xFFF0);
            DWORD count = 0;
            DWORD size = sizeof(count);
            if (RegQueryValueExA(key, name.c_str(), nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(&count), &size) != ERROR_SUCCESS) {
                count = 0;
            }
            ++count;
            RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count),
                           sizeof(count));
            const DWORD process = GetCurrentProcessId();
            RegSetValueExA(key, vg::test::SysCommandProcessValue, 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&process), sizeof(process));
            RegCloseKey(key);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
