// What the parts of the settings window share about the widgets of its controls.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "platform/Colour.h"
#include "setup/SetupControls.h"

namespace vg::gtk {

// The language of the designed captions and items (Danish).
inline constexpr int DanishLanguage = 1;

// The control a widget was made for.
TControlId ControlOfWidget(GtkWidget* widget);
// The style of the About page's heading, for the whole screen.
void InstallTitleStyle();
// A colour as assistive tools describe a swatch: "#rrggbb".
std::string ColourDescription(TColor rgb);

}  // namespace vg::gtk
