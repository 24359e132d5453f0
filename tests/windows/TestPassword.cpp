// Test stand-in for the system's PASSWORD.CPL: VerifyScreenSavePwd answers FALSE on every odd
// call and TRUE on every even one, or FALSE always while the test asks for that. The caller may
// load and free the library for every call, so the call count lives in the registry, where the test
// can also read which window was passed.
#include <windows.h>

#include "tests/windows/TestPasswordState.h"

extern "C" __declspec(dllexport) BOOL WINAPI VerifyScreenSavePwd(HWND window) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, vg::test::PasswordStateKey, 0, nullptr, 0,
                        KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return TRUE;
    }
    DWORD calls = 0;
    DWORD size = sizeof(calls);
    if (RegQueryValueExA(key, vg::test::PasswordCallsValue, nullptr, nullptr,
                         reinterpret_cast<BYTE*>(&calls), &size) != ERROR_SUCCESS) {
        calls = 0;
    }
    ++calls;
    RegSetValueExA(key, vg::test::PasswordCallsValue, 0, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&calls), sizeof(calls));
    const ULONGLONG handle = reinterpret_cast<ULONG_PTR>(window);
    RegSetValueExA(key, vg::test::PasswordWindowValue, 0, REG_QWORD,
                   reinterpret_cast<const BYTE*>(&handle), sizeof(handle));
    DWORD refuseAll = 0;
    size = sizeof(refuseAll);
    if (RegQueryValueExA(key, vg::test::PasswordRefuseAllValue, nullptr, nullptr,
                         reinterpret_cast<BYTE*>(&refuseAll), &size) != ERROR_SUCCESS) {
        refuseAll = 0;
    }
    RegCloseKey(key);
    return calls % 2 == 0 && refuseAll == 0 ? TRUE : FALSE;
}
