// The render tool's work: runs the engine as the full-screen saver does, into a raster canvas.
#pragma once

#include <ostream>

#include "tools/RenderOptions.h"

namespace vg {

// Raised when the settings file cannot be read; the message is the reader's own.
class SettingsFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Renders as the options say and writes the pictures. The seed used, and progress when
// showProgress is set, go to log. Throws SettingsFileError, ImageWriteError or std::bad_alloc.
void Render(const RenderOptions& options, std::ostream& log, bool showProgress);

// The settings section that the saver's writer produces for the options' settings.
std::string SettingsSection(const RenderOptions& options);

}  // namespace vg
