// The program entry: the command line picks one of the four modes.
#include <windows.h>

#include <exception>
#include <memory>
#include <string>

#include "config/Globals.h"
#include "engine/Labyrint.h"
#include "platform/win32/Application.h"
#include "platform/win32/SystemServices.h"
#include "platform/win32/Text.h"
#include "saver/ProgramEntry.h"
#include "saver/win32/FullScreenForm.h"
#include "saver/win32/PreviewHost.h"
#include "saver/win32/SetupMode.h"

namespace vg::win32 {
namespace {

// Handles cross this interface as intptr_t and become HWND only inside the two calls. The leading
// :: reaches the Windows function; without it each method would call itself.
class SystemWindowQueries final : public WindowQueries {
  public:
    bool IsWindow(std::intptr_t window) override {
        return ::IsWindow(reinterpret_cast<HWND>(window)) != FALSE;
    }
    std::intptr_t GetParent(std::intptr_t window) override {
        return reinterpret_cast<std::intptr_t>(::GetParent(reinterpret_cast<HWND>(window)));
    }
};

class MprPasswordChange final : public PasswordChangeService {
  public:
    bool LoadLibrary() override {
        library_ = LoadSystemLibrary("MPR.DLL");
        return library_ != nullptr;
    }
    bool HasEntryPoint() override { return Entry() != nullptr; }
    // Calls through Entry() without a null check, so it may run only after LoadLibrary and
    // HasEntryPoint have both returned true.
    void ChangePassword(const char* provider, std::int32_t window) override {
        // The 32-bit handle widens with its sign: -2 becomes 0xFFFFFFFFFFFFFFFE in a 64-bit build,
        // the form in which Windows extends handles.
        Entry()(provider, reinterpret_cast<HWND>(static_cast<std::intptr_t>(window)), 0, 0);
    }
    void FreeLibrary() override {
        ::FreeLibrary(library_);
        library_ = nullptr;
    }

  private:
    using PwdChangePasswordA = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);
    // Looks the export up afresh on each call, so no pointer into the library outlives
    // FreeLibrary.
    PwdChangePasswordA Entry() {
        return reinterpret_cast<PwdChangePasswordA>(
            reinterpret_cast<void*>(GetProcAddress(library_, "PwdChangePasswordA")));
    }
    HMODULE library_ = nullptr;
};

int Run() {
    SystemWindowQueries windows;
    // Must come before the first look at RunMode, which decides everything below.
    ParseCommandLine(SplitCommandLine(GetCommandLineA()), windows);
    SetDisplayDepthQuery(&QueryDisplayDepth);

    // Leaves before Application.Initialize: this mode creates no form and runs no message loop.
    if (RunMode == rmChangePassword) {
        MprPasswordChange service;
        RunChangePassword(service, Param2);
        return 0;
    }
    Application.Initialize();
    switch (RunMode) {
        case rmPreview:
            RunPreview();
            break;
        case rmSetup:
            RunSetupMode();
            break;
        case rmSaver:
        // A RunMode without a case of its own also starts the saver. The false marks a real run;
        // the setup dialog's Test passes true.
        default: {
            // Held here so that the form outlives the message loop and is destroyed once Run
            // returns.
            const std::unique_ptr<TFullScreenForm> form(
                Application.CreateForm<TFullScreenForm>(FullScreenStart{RunMode, false}));
            Application.Run();
            break;
        }
    }
    return 0;
}

}  // namespace
}  // namespace vg::win32

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        return vg::win32::Run();
    } catch (const std::exception& error) {
        // The last resort outside the message loop: the preview's settings failure
        // and a password-change handle that is no number end the program here.
        vg::win32::Application.HandleException(error);
        return 1;
    }
}
