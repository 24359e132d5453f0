/*
 * Draws the preview in the GTK main loop: each timeout runs one frame, copies the rectangles it
 * changed into the cairo surface and queues them for redrawing, then arms the next timeout. The
 * draw handler only paints the surface, so an exposed window needs no new frame. New settings
 * enter through Follow, which recopies the whole canvas when the picture changed.
 */
#include "setup/gtk/PreviewArea.h"

#include <cstdint>

namespace vg::gtk {

namespace {

constexpr int PreviewWidth = 240;
constexpr int PreviewHeight = 180;

// The colour depth of the default screen's visual, as the Linux saver takes its window's.
std::int32_t ScreenDepth() {
    GdkScreen* screen = gdk_screen_get_default();
    GdkVisual* visual = screen != nullptr ? gdk_screen_get_system_visual(screen) : nullptr;
    return visual != nullptr ? gdk_visual_get_depth(visual) : 32;
}

}  // namespace

TPreviewArea::TPreviewArea()
    : preview_(PreviewWidth, PreviewHeight, clock_, TSettings{}, {}, ScreenDepth()),
      area_(gtk_drawing_area_new()),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, PreviewWidth, PreviewHeight)) {
    // The area belongs to this object, whichever container holds it.
    g_object_ref_sink(area_);
    gtk_widget_set_size_request(area_, PreviewWidth, PreviewHeight);
    atk_object_set_accessible_id(gtk_widget_get_accessible(area_), "PreviewArea");
    g_signal_connect(area_, "draw", G_CALLBACK(OnDraw), this);
    // The surface is filled once here, since later copies cover only the parts a frame reports.
    ShowPart(TRect{0, 0, PreviewWidth, PreviewHeight});
    Schedule(0);
}

TPreviewArea::~TPreviewArea() {
    if (timer_ != 0) {
        g_source_remove(timer_);
    }
    // A container may still hold the area after the unref below, so its draw handler must go first
    // or it would use a destroyed object.
    g_signal_handlers_disconnect_by_data(area_, this);
    g_object_unref(area_);
    cairo_surface_destroy(surface_);
}

void TPreviewArea::Follow(const TSettings& values) {
    if (preview_.Follow(values)) {
        ShowPart(TRect{0, 0, PreviewWidth, PreviewHeight});
    }
    // A new pace or pause may bring the next frame nearer.
    Schedule(0);
}

void TPreviewArea::Schedule(std::int64_t milliseconds) {
    if (timer_ != 0) {
        g_source_remove(timer_);
    }
    timer_ = g_timeout_add(static_cast<guint>(milliseconds), OnTimeout, this);
}

gboolean TPreviewArea::OnTimeout(gpointer data) {
    auto* self = static_cast<TPreviewArea*>(data);
    for (const TRect& part : self->preview_.Frame()) {
        self->ShowPart(part);
    }
    // This source is ending, so its id is cleared first; otherwise Schedule would remove the
    // source now being run.
    self->timer_ = 0;
    self->Schedule(self->preview_.SleepMilliseconds());
    return G_SOURCE_REMOVE;
}

// The canvas holds R, G, B bytes; cairo's RGB24 holds one native 32-bit word per pixel.
void TPreviewArea::ShowPart(const TRect& part) {
    // Cairo requires a flush before its pixels are written directly, and a dirty mark afterwards.
    cairo_surface_flush(surface_);
    const RasterCanvas& canvas = preview_.Canvas();
    unsigned char* rows = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const std::ptrdiff_t canvasStride = static_cast<std::ptrdiff_t>(canvas.Width()) * 3;
    for (int y = part.Top; y < part.Bottom; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * stride);
        // Canvas rows are packed without padding: at width 240, pixel (10, 2) starts at byte 2 *
        // 720 + 30 = 1470.
        const std::uint8_t* source = canvas.Data() + y * canvasStride + part.Left * 3;
        for (int x = part.Left; x < part.Right; ++x, source += 3) {
            row[x] = (std::uint32_t{source[0]} << 16) | (std::uint32_t{source[1]} << 8) | source[2];
        }
    }
    cairo_surface_mark_dirty_rectangle(surface_, part.Left, part.Top, part.Right - part.Left,
                                       part.Bottom - part.Top);
    gtk_widget_queue_draw_area(area_, part.Left, part.Top, part.Right - part.Left,
                               part.Bottom - part.Top);
}

gboolean TPreviewArea::OnDraw(GtkWidget*, cairo_t* cr, TPreviewArea* self) {
    cairo_set_source_surface(cr, self->surface_, 0, 0);
    cairo_paint(cr);
    return TRUE;
}

}  // namespace vg::gtk
