#include "platform/win32/SetupMode.h"

#include "platform/win32/Application.h"

namespace vg::win32 {

// The Win32 view of the setup dialog plugs in here:
//     SetupForm = Application.CreateForm<TSetupForm>();
//     Application.Run();
// Until it exists, setup mode shows nothing and ends.
void RunSetupMode() {}

}  // namespace vg::win32
