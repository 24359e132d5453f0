#include "saver/win32/SetupMode.h"

#include <memory>

#include "platform/win32/Application.h"
#include "saver/win32/FullScreenForm.h"
#include "setup/win32/SetupForm.h"

namespace vg::win32 {

void RunSetupMode() {
    SetupFormHooks hooks;
    // Test: a full-screen window owned by the application, placed off screen with no
    // size (it covers the screen itself at its first activation), run modally, freed.
    hooks.runFullScreenTest = [] {
        std::unique_ptr<TFullScreenForm> form(
            Application.CreateForm<TFullScreenForm>(FullScreenStart{rmSetup, true}));
        TForm& window = *form;
        window.SetBounds(-1000, -1000, 0, 0);
        window.ShowModal();
    };
    const std::unique_ptr<TSetupForm> form(Application.CreateForm<TSetupForm>(hooks));
    Application.Run();
}

}  // namespace vg::win32
