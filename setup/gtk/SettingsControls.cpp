// The window's controls: one GTK widget for each control of ControlTable, placed in
// grids by GridLayoutOf, with the live preview beside the pages.
#include "setup/gtk/SettingsControls.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "config/ShownText.h"
#include "setup/CaptionTable.h"
#include "setup/ControlLayout.h"
#include "setup/IdleAutostart.h"
#include "setup/gtk/PreviewArea.h"
#include "setup/gtk/SettingsWindow.h"

namespace vg::gtk {

namespace {

// Connect stores a widget's TControlId under this key and ControlOfWidget reads it back.
constexpr char ControlKey[] = "vg-control";

// The About page's heading font from the control table (a negative height is the
// character height in pixels); the serif fallbacks stand in where the first is missing.
std::string TitleCss() {
    return ".vg-title { font-family: \"" + std::string(TitleFontName) +
           "\", \"Liberation Serif\", serif; font-weight: bold; font-size: " +
           std::to_string(-TitleFontHeight) + "px; color: #0000ff; }";
}


// Tests and assistive tools find each control by its name in the control table.
void NameForAccessibility(GtkWidget* widget, std::string_view name) {
    // A string_view need not end in a zero byte, so it is copied into a string for the C call.
    atk_object_set_accessible_id(gtk_widget_get_accessible(widget), std::string(name).c_str());
}


// A gap that takes up the design's wide empty stretches.
GtkWidget* Stretch(bool across) {
    // An empty box that expands in one direction only; GTK lets the whole grid column or row
    // holding it grow with it.
    GtkWidget* gap = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_set_hexpand(gap, across);
    gtk_widget_set_vexpand(gap, !across);
    return gap;
}

}  // namespace

TControlId ControlOfWidget(GtkWidget* widget) {
    // A widget that never went through Connect has no data under the key, which reads as control
    // 0, so ask only for connected widgets.
    return static_cast<TControlId>(
        GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), ControlKey)));
}

void InstallTitleStyle() {
    // Needs an initialised GTK with a default screen. The screen takes its own reference to the
    // provider, so ours is dropped at the end.
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, TitleCss().c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
}

std::string ColourDescription(TColor rgb) {
    // Exactly '#', six digits and the closing zero byte: red 255, green 0, blue 16 gives
    // "#ff0010".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
    return text;
}

// Containers become grids: the places of GridLayoutOf, with stretchable gaps where
// the design leaves wide empty space.
GtkWidget* TSettingsWindow::BuildContainer(TControlId container) {
    const TGridLayout layout = GridLayoutOf(container);
    // Each gap takes a grid column or row of its own, so an index moves on by the number of gaps
    // at or before it. With gaps before 1 and 3, the indexes 0, 1, 2, 3 become 0, 2, 3, 5, and the
    // gaps themselves go to 1 and 4, one before the shifted place.
    auto shifted = [](const std::vector<int>& gaps, int index) {
        int shift = 0;
        for (const int gap : gaps) {
            shift += gap <= index ? 1 : 0;
        }
        return index + shift;
    };
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    for (const int gap : layout.GapBeforeColumn) {
        gtk_grid_attach(GTK_GRID(grid), Stretch(true), shifted(layout.GapBeforeColumn, gap) - 1, 0,
                        1, 1);
    }
    for (const int gap : layout.GapBeforeRow) {
        gtk_grid_attach(GTK_GRID(grid), Stretch(false), 0, shifted(layout.GapBeforeRow, gap) - 1, 1,
                        1);
    }
    for (const TGridPlace& place : layout.Places) {
        const int column = shifted(layout.GapBeforeColumn, place.Column);
        // The last column is shifted by itself, so that a control spanning a gap also covers the
        // gap's column: with a gap before 2, column 1 with span 2 runs from 1 to 3 and is attached
        // with width 3.
        const int lastColumn = shifted(layout.GapBeforeColumn, place.Column + place.ColumnSpan - 1);
        // CreateControl comes back to BuildContainer for group boxes and tab sheets, so a nested
        // container is complete before it is attached here.
        gtk_grid_attach(GTK_GRID(grid), CreateControl(ControlOf(place.Id)), column,
                        shifted(layout.GapBeforeRow, place.Row), lastColumn - column + 1, 1);
    }
    // These controls are not in ControlTable, so the layout has no places for them; they take the
    // two rows after its own.
    if (container == AboutTabSheet) {
        gtk_grid_attach(GTK_GRID(grid), CreateXScreenSaverButton(), 0,
                        shifted(layout.GapBeforeRow, layout.Rows), 2, 1);
        gtk_grid_attach(GTK_GRID(grid), CreateIdleControls(), 0,
                        shifted(layout.GapBeforeRow, layout.Rows) + 1, 2, 1);
    }
    return grid;
}

void TSettingsWindow::Connect(GtkWidget* widget, const char* signal, GCallback callback,
                              TControlId control) {
    // The id is stored before the signal is connected, so a handler can ask for it from its first
    // call. A widget may be connected several times with the same id, as the spin edits are.
    g_object_set_data(G_OBJECT(widget), ControlKey, GINT_TO_POINTER(control));
    g_signal_connect(widget, signal, callback, this);
}

// Makes the widget for one table entry, sets its designed value, and records it in widgets_, where
// the view methods look it up by id. Initial values are set before Connect, so that building the
// window does not run the handlers for user changes.
GtkWidget* TSettingsWindow::CreateControl(const TControlSpec& control) {
    const std::string caption = UnderlineMnemonic(control.Caption);
    GtkWidget* widget = nullptr;
    switch (control.Kind) {
        case TControlKind::PageControl:
            // Returns at once because the page control registers its notebook itself, while the
            // widget to be placed is the box around the notebook and the preview.
            return CreatePageControl(control);
        case TControlKind::TabSheet:
            break;  // made by the page control
        case TControlKind::GroupBox: {
            // A frame's label is plain text and would show a mnemonic's underscore, so the marker
            // is taken out instead of converted.
            widget = gtk_frame_new(WithoutMnemonic(control.Caption).c_str());
            GtkWidget* inside = BuildContainer(control.Id);
            gtk_container_set_border_width(GTK_CONTAINER(inside), 6);
            gtk_container_add(GTK_CONTAINER(widget), inside);
            gtk_widget_set_hexpand(widget, TRUE);
            break;
        }
        case TControlKind::Label:
            widget = gtk_label_new_with_mnemonic(caption.c_str());
            gtk_label_set_xalign(GTK_LABEL(widget), control.Flags & cfRightAligned ? 1.0f : 0.0f);
            if (control.Flags & cfTitleFont) {
                gtk_style_context_add_class(gtk_widget_get_style_context(widget), "vg-title");
            }
            break;
        case TControlKind::Button:
            widget = gtk_button_new_with_mnemonic(caption.c_str());
            Connect(widget, "clicked", G_CALLBACK(OnClicked), control.Id);
            if (control.Flags & cfDefault) {
                // GTK accepts a window's default widget only if it can be the default, so this
                // comes first. It also needs window_ to exist, which is why the constructor
                // creates the window before the controls.
                gtk_widget_set_can_default(widget, TRUE);
                gtk_window_set_default(GTK_WINDOW(window_), widget);
            }
            break;
        case TControlKind::CheckBox:
            widget = gtk_check_button_new_with_mnemonic(caption.c_str());
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), control.Value != 0);
            Connect(widget, "toggled", G_CALLBACK(OnToggled), control.Id);
            break;
        case TControlKind::ColourSwatch:
            widget = gtk_drawing_area_new();
            gtk_widget_set_size_request(widget, control.Width, control.Height);
            gtk_widget_set_valign(widget, GTK_ALIGN_CENTER);
            Connect(widget, "draw", G_CALLBACK(OnDrawSwatch), control.Id);
            // The colour is only painted, so it is also given as text, which SetSwatchColour keeps
            // up to date.
            atk_object_set_description(gtk_widget_get_accessible(widget),
                                       ColourDescription(ResolveColour(control.Value)).c_str());
            break;
        case TControlKind::SpinEdit: {
            // The page size, the last argument, is 0 because GTK limits the value to the maximum
            // less the page size; any other size would put control.Max out of reach.
            GtkAdjustment* range =
                gtk_adjustment_new(control.Value, control.Min, control.Max, 1, 1, 0);
            widget = gtk_spin_button_new(range, 1, 0);
            gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(widget), TRUE);
            gtk_entry_set_width_chars(GTK_ENTRY(widget), 3);
            // Enter in the field presses the window's default button.
            gtk_entry_set_activates_default(GTK_ENTRY(widget), TRUE);
            gtk_widget_set_halign(widget, GTK_ALIGN_START);
            // "value-changed" comes when the number itself changes, "changed" with every edit of
            // the text, so the preview also follows typing that is not yet committed. One step of
            // the arrows may send both; FollowValues merges them into one update.
            Connect(widget, "value-changed", G_CALLBACK(OnValueChanged), control.Id);
            Connect(widget, "changed", G_CALLBACK(OnValueChanged), control.Id);
            Connect(widget, "focus-out-event", G_CALLBACK(OnSpinFocusOut), control.Id);
            break;
        }
        case TControlKind::TrackBar:
            widget =
                gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, control.Min, control.Max, 1);
            gtk_scale_set_draw_value(GTK_SCALE(widget), FALSE);
            // Rounding to 0 digits keeps the slider on whole numbers while it is dragged, not just
            // when it is moved by keys.
            gtk_scale_set_digits(GTK_SCALE(widget), 0);
            gtk_range_set_round_digits(GTK_RANGE(widget), 0);
            gtk_range_set_increments(GTK_RANGE(widget), 1, TrackBarPageSize);
            // One mark per value, both ends included: a range of 1 to 10 gets ten marks.
            for (std::int32_t mark = control.Min; mark <= control.Max; ++mark) {
                gtk_scale_add_mark(GTK_SCALE(widget), mark, GTK_POS_BOTTOM, nullptr);
            }
            gtk_range_set_value(GTK_RANGE(widget), control.Value);
            gtk_widget_set_size_request(widget, control.Width, -1);
            gtk_widget_set_hexpand(widget, TRUE);
            Connect(widget, "value-changed", G_CALLBACK(OnValueChanged), control.Id);
            break;
        case TControlKind::ComboBox:
            widget = gtk_combo_box_text_new();
            // The designed items are the Danish ones, as the designed captions are.
            for (const std::string_view item : ComboBoxItems(control.Id, DanishLanguage)) {
                gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(widget),
                                               std::string(item).c_str());
            }
            // An index can be selected only once its item exists, so this follows the loop.
            gtk_combo_box_set_active(GTK_COMBO_BOX(widget), control.Value);
            Connect(widget, "changed", G_CALLBACK(OnComboChanged), control.Id);
            break;
    }
    widgets_[control.Id] = widget;
    NameForAccessibility(widget, control.Name);
    return widget;
}

// The pages, with the live preview beside them.
GtkWidget* TSettingsWindow::CreatePageControl(const TControlSpec& control) {
    // Builds one page for each tab sheet whose container is this control, in the order of
    // ControlTable, which is therefore the order of the tabs.
    GtkWidget* notebook = gtk_notebook_new();
    for (const TControlSpec& sheet : ControlTable) {
        if (sheet.Container != control.Id || sheet.Kind != TControlKind::TabSheet) {
            continue;
        }
        GtkWidget* page = BuildContainer(sheet.Id);
        gtk_container_set_border_width(GTK_CONTAINER(page), 8);
        GtkWidget* tab = gtk_label_new_with_mnemonic(UnderlineMnemonic(sheet.Caption).c_str());
        gtk_notebook_append_page(GTK_NOTEBOOK(notebook), page, tab);
        // A sheet has two widgets: the page under widgets_ and its tab label under
        // captionWidgets_. SetCaption prefers the latter, since the page is a grid with no caption
        // to set.
        widgets_[sheet.Id] = page;
        captionWidgets_[sheet.Id] = tab;
        NameForAccessibility(page, sheet.Name);
    }
    widgets_[control.Id] = notebook;
    NameForAccessibility(notebook, control.Name);

    // Until this point preview_ is empty and FollowValues does nothing, so controls made earlier
    // cannot reach a missing preview.
    preview_ = std::make_unique<TPreviewArea>();
    previewFrame_ = gtk_frame_new(nullptr);
    gtk_container_add(GTK_CONTAINER(previewFrame_), preview_->Widget());
    // Keeps the frame at the preview's height instead of stretching it to that of the pages.
    gtk_widget_set_valign(previewFrame_, GTK_ALIGN_START);

    GtkWidget* beside = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_box_pack_start(GTK_BOX(beside), notebook, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(beside), previewFrame_, FALSE, FALSE, 0);
    return beside;
}

GtkWidget* TSettingsWindow::CreateXScreenSaverButton() {
    // The caption stays empty until ShowProgramTexts sets it in the shown language; the same goes
    // for the texts of the idle controls.
    xscreensaverButton_ = gtk_button_new_with_mnemonic("");
    gtk_widget_set_halign(xscreensaverButton_, GTK_ALIGN_START);
    gtk_widget_set_margin_top(xscreensaverButton_, 12);
    // The swapped connection passes the window as the first argument, and the plus sign turns the
    // lambda into the plain function pointer that G_CALLBACK can cast. Guarded keeps exceptions
    // from passing through GTK's C code.
    g_signal_connect_swapped(xscreensaverButton_, "clicked", G_CALLBACK(+[](TSettingsWindow* self) {
                                 self->Guarded([self] { self->AddToXScreenSaverClick(); });
                             }),
                             this);
    NameForAccessibility(xscreensaverButton_, "AddToXScreenSaverButton");
    return xscreensaverButton_;
}

// The minutes of idle time after which `vindelgang --idle` starts the saver (the
// settings' StartEfterMin, 0 for never), and whether the session starts that runner.
GtkWidget* TSettingsWindow::CreateIdleControls() {
    GtkWidget* row = gtk_grid_new();
    gtk_grid_set_column_spacing(GTK_GRID(row), 8);
    gtk_grid_set_row_spacing(GTK_GRID(row), 6);
    gtk_widget_set_margin_top(row, 6);
    startAfterLabel_ = gtk_label_new("");
    // ReadSettings clamps the minutes to these same limits, so a change here must be made there
    // too.
    idleMinutes_ = gtk_spin_button_new_with_range(0, 120, 1);
    gtk_label_set_mnemonic_widget(GTK_LABEL(startAfterLabel_), idleMinutes_);
    idleMinutesLabel_ = gtk_label_new("");
    startWithSession_ = gtk_check_button_new_with_mnemonic("");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::error_code error;
    // The tick shows whether the autostart entry exists now, not a stored setting. With the
    // error_code form a failed lookup leaves the box clear instead of throwing. No handler is
    // connected: the box is read only when StoreIdleControls runs.
    gtk_toggle_button_set_active(
        GTK_TOGGLE_BUTTON(startWithSession_),
        std::filesystem::exists(IdleAutostartPath(config, home), error) ? TRUE : FALSE);
    NameForAccessibility(idleMinutes_, "StartEfterMinSpinEdit");
    NameForAccessibility(startWithSession_, "StartWithSessionCheckBox");
    gtk_grid_attach(GTK_GRID(row), startAfterLabel_, 0, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(row), idleMinutes_, 1, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(row), idleMinutesLabel_, 2, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(row), startWithSession_, 0, 1, 3, 1);
    return row;
}

}  // namespace vg::gtk
