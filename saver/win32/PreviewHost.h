// The preview host on Windows: draws into the display settings' preview window.
#pragma once

namespace vg::win32 {

// The whole preview run for the window named by Param2Handle.
void RunPreview();

}  // namespace vg::win32
