// The live preview on screen: the portable TLivePreview's canvas shown in a GTK
// drawing area through a cairo image surface, into which only the parts that changed are
// copied and for which only those are redrawn. A one-shot GLib timeout runs each frame
// when the preview says the next is due, so a pause is slept through; the palette is
// chosen for the depth of the screen's visual.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>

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
    // The next frame after the given milliseconds, in place of any pending one.
    void Schedule(std::int64_t milliseconds);
    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, TPreviewArea* self);
    // Copies `part` of the preview's canvas into the cairo surface and has it redrawn.
    void ShowPart(const TRect& part);

    SteadyClock clock_;
    TLivePreview preview_;
    GtkWidget* area_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    guint timer_ = 0;
};

}  // namespace vg::gtk
