#include "setup/gtk/PreviewArea.h"

namespace vg::gtk {

namespace {
constexpr int PreviewWidth = 240;
constexpr int PreviewHeight = 180;
}  // namespace

TPreviewArea::TPreviewArea() : area_(gtk_drawing_area_new()) {
    g_object_ref_sink(area_);
    gtk_widget_set_size_request(area_, PreviewWidth, PreviewHeight);
    atk_object_set_accessible_id(gtk_widget_get_accessible(area_), "PreviewArea");
}

TPreviewArea::~TPreviewArea() {
    g_object_unref(area_);
}

void TPreviewArea::Follow(const TSettings&) {}

}  // namespace vg::gtk
