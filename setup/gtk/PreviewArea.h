// The live preview: a small maze drawn with the dialog's values as they are being
// edited, shown in a drawing area and ticked by a GLib timeout.
#pragma once

#include <gtk/gtk.h>

#include "config/Settings.h"

namespace vg::gtk {

class TPreviewArea {
  public:
    TPreviewArea();
    ~TPreviewArea();
    TPreviewArea(const TPreviewArea&) = delete;
    TPreviewArea& operator=(const TPreviewArea&) = delete;

    GtkWidget* Widget() const { return area_; }
    // The values to draw with from now on; a change that alters the picture starts a new maze.
    void Follow(const TSettings& values);

  private:
    GtkWidget* area_ = nullptr;
};

}  // namespace vg::gtk
