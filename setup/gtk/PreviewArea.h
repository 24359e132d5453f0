// The live preview on screen: the portable TLivePreview's canvas shown in a GTK
// drawing area through a cairo image surface, ticked by a GLib timeout.
#pragma once

#include <gtk/gtk.h>

#include "config/Settings.h"
#include "setup/LivePreview.h"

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
    static gboolean OnTimeout(gpointer self);
    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, TPreviewArea* self);
    void CopyCanvasToSurface();

    TLivePreview preview_;
    GtkWidget* area_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    guint timer_ = 0;
};

}  // namespace vg::gtk
