// The settings window: its construction, the events of its controls, the view and the
// services that TSetupDialog asks of it, and its reports. The controls themselves are
// made in SettingsControls.cpp, the Test is run by TestRun.cpp.
#include "setup/gtk/SettingsWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "config/Errors.h"
#include "config/SettingsFile.h"
#include "config/ShownText.h"
#include "platform/SystemColours.h"
#include "setup/CaptionTable.h"
#include "setup/ControlLayout.h"
#include "setup/IdleAutostart.h"
#include "setup/ProgramTexts.h"
#include "setup/XScreenSaverFile.h"
#include "setup/gtk/PreviewArea.h"
#include "setup/gtk/SettingsControls.h"
#include "setup/gtk/TestRun.h"

namespace vg::gtk {

// The window is both the view and the services of its dialog. The dialog holds references to an
// object still under construction, so FormCreate, which may call back into the widgets, waits
// until the end.
TSettingsWindow::TSettingsWindow() : dialog_(*this, *this) {
    InstallTitleStyle();
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    gtk_container_set_border_width(GTK_CONTAINER(window_), 8);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKeyPress), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(OnDestroy), this);

    // Gives every control its designed value, though only the swatches draw from it; the entries
    // must be there before the first draw.
    for (const TControlSpec& control : ControlTable) {
        swatchColours_[control.Id] = control.Value;
    }
    gtk_container_add(GTK_CONTAINER(window_), BuildContainer(TheForm));
    // Sets labels and buttons that BuildContainer has just made, so it cannot come earlier.
    ShowProgramTexts(DanishLanguage);  // the designed captions are Danish
    dialog_.FormCreate();
}

TSettingsWindow::~TSettingsWindow() {
    // A pending idle call holds this pointer and must not outlive the object.
    if (followSource_ != 0) {
        g_source_remove(followSource_);
    }
    // When the user has closed the window, OnDestroy has set closed_ and the widget is gone.
    // Otherwise destroying it runs OnDestroy now, while the members it uses are still alive.
    if (!closed_) {
        gtk_widget_destroy(window_);
    }
}

void TSettingsWindow::Show() {
    gtk_widget_show_all(window_);
    // The callback waits for the main loop, so the dialog's activation runs after the window has
    // been asked to show.
    g_idle_add(OnFirstActivation, this);
}

gboolean TSettingsWindow::OnFirstActivation(gpointer data) {
    auto* self = static_cast<TSettingsWindow*>(data);
    self->Guarded([self] {
        self->dialog_.FormActivate();
        // Activation may load another language into the combo box, so the texts outside the table
        // are set again after it.
        self->ShowProgramTexts(self->ShownLanguage());
    });
    self->FollowValues();
    return G_SOURCE_REMOVE;
}

// Ok: the minutes go into the settings, and the session's autostart entry is made or
// removed as the switch says (the runner reads the minutes again by itself).
void TSettingsWindow::StoreIdleControls() {
    // Stored before any return or failure below, so the minutes are kept even when there is no
    // place for an autostart entry.
    Settings.StartEfterMin =
        gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(idleMinutes_));
    const std::filesystem::path entry =
        IdleAutostartPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (entry.empty()) {
        return;
    }
    std::error_code error;
    if (!gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(startWithSession_))) {
        // Removing an entry that does not exist is no error, so a box that was never ticked passes
        // quietly.
        std::filesystem::remove(entry, error);
        return;
    }
    // Found before the stream empties the file, so an exception here leaves an existing entry as
    // it was.
    const std::filesystem::path hack = HackToRun(ShownLanguage());
    // The error is not looked at here: without the directory the stream fails to open, and the
    // test after close reports it.
    std::filesystem::create_directories(entry.parent_path(), error);
    std::ofstream out(entry, std::ios::binary | std::ios::trunc);
    out << IdleAutostartEntry(hack.string());
    // Closing writes out what is still buffered, so a full disk shows up in the test below and not
    // unseen in the destructor.
    out.close();
    if (!out) {
        throw std::runtime_error("Unable to write to " + entry.string());
    }
}

// Covers the texts that are not in ControlTable and so are out of SetCaption's reach. It has to be
// called again whenever the shown language changes.
void TSettingsWindow::ShowProgramTexts(int language) {
    gtk_label_set_text(GTK_LABEL(startAfterLabel_),
                       std::string(ProgramText(TProgramText::StartAfterLabel, language)).c_str());
    gtk_label_set_text(GTK_LABEL(idleMinutesLabel_),
                       std::string(ProgramText(TProgramText::IdleMinutesLabel, language)).c_str());
    // The button was made with a mnemonic and keeps that mode, so an underscore in the new label
    // still marks the access key.
    gtk_button_set_label(
        GTK_BUTTON(startWithSession_),
        UnderlineMnemonic(ProgramText(TProgramText::StartWithSession, language)).c_str());
    gtk_button_set_label(
        GTK_BUTTON(xscreensaverButton_),
        UnderlineMnemonic(ProgramText(TProgramText::AddToXScreenSaver, language)).c_str());
    gtk_frame_set_label(GTK_FRAME(previewFrame_),
                        std::string(ProgramText(TProgramText::PreviewCaption, language)).c_str());
}

int TSettingsWindow::ShownLanguage() {
    // Goes by the combo box and not by Settings, so a language chosen but not yet saved already
    // counts.
    return LanguageIndex(Text(SprogComboBox));
}

// --- Events ---

void TSettingsWindow::OnClicked(GtkWidget* widget, TSettingsWindow* self) {
    // The id is read before the click is handled, because the click may close the window. In that
    // case FollowValues finds closed_ set and does nothing.
    const TControlId control = ControlOfWidget(widget);
    self->Guarded([self, control] { self->dialog_.Click(control); });
    self->FollowValues();
}

void TSettingsWindow::OnToggled(GtkWidget* widget, TSettingsWindow* self) {
    // GTK sends "toggled" for changes made by the program too; loading_ tells those from the
    // user's, which alone are passed to the dialog as clicks. The preview follows both.
    if (!self->loading_) {
        const TControlId control = ControlOfWidget(widget);
        self->Guarded([self, control] { self->dialog_.Click(control); });
    }
    self->FollowValues();
}

void TSettingsWindow::OnValueChanged(GtkWidget*, TSettingsWindow* self) {
    // Needs no test of loading_, since it only queues an update and leaves the dialog alone.
    self->FollowValues();
}

void TSettingsWindow::OnComboChanged(GtkWidget* widget, TSettingsWindow* self) {
    // Only the language box has an action of its own; other combo boxes just update the preview.
    // The loading_ test also stops SetItems and SelectItem from starting another language change.
    if (!self->loading_ && ControlOfWidget(widget) == SprogComboBox) {
        self->Guarded([self] { self->dialog_.SprogComboBoxChange(); });
        self->ShowProgramTexts(self->ShownLanguage());
    }
    self->FollowValues();
}

gboolean TSettingsWindow::OnSpinFocusOut(GtkWidget* widget, GdkEvent*, TSettingsWindow* self) {
    const TControlId control = ControlOfWidget(widget);
    self->Guarded([self, control] { self->dialog_.SpinEditExit(control); });
    return FALSE;  // the spin button updates itself as well
}

gboolean TSettingsWindow::OnDrawSwatch(GtkWidget* widget, cairo_t* cr, TSettingsWindow* self) {
    // swatchColours_ holds the colour as the dialog set it, and it is resolved to RGB only for
    // drawing and for the accessible description.
    const TColor rgb = self->ResolveColour(self->swatchColours_[ControlOfWidget(widget)]);
    const double width = gtk_widget_get_allocated_width(widget);
    const double height = gtk_widget_get_allocated_height(widget);
    cairo_set_source_rgb(cr, RedOf(rgb) / 255.0, GreenOf(rgb) / 255.0, BlueOf(rgb) / 255.0);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    // The classic swatch's one-pixel black outline.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    // Cairo centres a line on its path, so the half-pixel offset makes it cover whole pixels: at
    // width 20 the edges lie at 0.5 and 19.5 and fill columns 0 and 19. On whole coordinates the
    // line would blur over two columns.
    cairo_rectangle(cr, 0.5, 0.5, width - 1, height - 1);
    cairo_stroke(cr);
    return TRUE;
}

// Esc presses the cancel button, as in the Windows dialog.
gboolean TSettingsWindow::OnKeyPress(GtkWidget*, GdkEventKey* event, TSettingsWindow* self) {
    if (event->keyval != GDK_KEY_Escape) {
        return FALSE;
    }
    for (const TControlSpec& control : ControlTable) {
        if (control.Flags & cfCancel) {
            // Sends the button's own "clicked" signal, so Esc takes the same path through
            // OnClicked as the mouse.
            gtk_button_clicked(GTK_BUTTON(self->widgets_[control.Id]));
            return TRUE;
        }
    }
    return FALSE;
}

// The close box closes like Annuller; not while a Test runs.
gboolean TSettingsWindow::OnDelete(GtkWidget*, GdkEvent*, TSettingsWindow* self) {
    // TRUE keeps the window open; FALSE lets GTK go on to destroy it, which leads to OnDestroy.
    return self->dialog_.TestRunning() ? TRUE : FALSE;
}

void TSettingsWindow::OnDestroy(GtkWidget*, TSettingsWindow* self) {
    // Set first, so that whatever runs below no longer uses the window: CloseForm and FocusForm do
    // nothing, and ReportError shows its box without a parent.
    self->closed_ = true;
    // While the pages are taken down, the accessibility bridge asks each removed page
    // for its tab's label, which GTK then reports as a critical error; without tabs
    // shown it does not ask.
    gtk_notebook_set_show_tabs(GTK_NOTEBOOK(self->widgets_[SetupPageControl]), FALSE);
    // Ends the preview's timer and draw handler before the widgets go.
    self->preview_.reset();
    // Guarded, so that a failing FormClose is reported and the main loop is still told to quit.
    self->Guarded([self] { self->dialog_.FormClose(); });
    gtk_main_quit();
}

// Loading the controls changes many at once; the preview follows once they are done.
void TSettingsWindow::FollowValues() {
    // A nonzero followSource_ means an update is already waiting, so a burst of changes costs one
    // update, which reads the final values.
    if (closed_ || !preview_ || followSource_ != 0) {
        return;
    }
    followSource_ = g_idle_add(
        [](gpointer data) {
            auto* self = static_cast<TSettingsWindow*>(data);
            // The source ends with this call; clearing the id lets later changes queue a new one
            // and keeps the destructor from removing a finished source.
            self->followSource_ = 0;
            if (!self->closed_ && self->preview_) {
                // The values as Test copies them, taken into a scratch record so that
                // Settings changes only on OK or Test.
                TSettings values = Settings;
                // A second dialog over the same view reads the controls into the scratch record by
                // the dialog's own rules, so the preview needs no conversion of its own.
                TSetupDialog reader(*self, *self, values);
                reader.DialogToSettings();
                self->preview_->Follow(values);
            }
            return G_SOURCE_REMOVE;
        },
        this);
}

void TSettingsWindow::AddToXScreenSaverClick() {
    const std::filesystem::path file = std::filesystem::path(g_get_home_dir()) / ".xscreensaver";
    // The result of the edit comes back as a ready message in the shown language, and its Error
    // flag picks the kind of box. Exceptions go to the Guarded call around the button's handler.
    const TProgramMessage message = DaemonFileMessage(
        AddToDaemonFile(file, std::string(DaemonDefaultsFile)), file, ShownLanguage());
    if (message.Error) {
        ReportError(message.Text);
    } else {
        ReportInfo(message.Text);
    }
}

// --- SetupView ---

void TSettingsWindow::SetFormCaption(std::string_view text) {
    gtk_window_set_title(GTK_WINDOW(window_), std::string(text).c_str());
}

void TSettingsWindow::SetCaption(TControlId control, std::string_view text) {
    // Only tab sheets have an entry in captionWidgets_, so here a sheet gives its tab label, which
    // is what the label cast below relies on.
    GtkWidget* widget = captionWidgets_[control] ? captionWidgets_[control] : widgets_[control];
    const std::string caption = UnderlineMnemonic(text);
    switch (ControlOf(control).Kind) {
        case TControlKind::TabSheet:
        case TControlKind::Label:
            gtk_label_set_text_with_mnemonic(GTK_LABEL(widget), caption.c_str());
            break;
        case TControlKind::Button:
        case TControlKind::CheckBox:
            gtk_button_set_label(GTK_BUTTON(widget), caption.c_str());
            break;
        case TControlKind::GroupBox:
            gtk_frame_set_label(GTK_FRAME(widget), WithoutMnemonic(text).c_str());
            break;
        default:
            break;
    }
}

void TSettingsWindow::SetChecked(TControlId control, bool checked) {
    // GTK sends the signal during the call that sets the value, so the flag need only be up around
    // that call.
    loading_ = true;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widgets_[control]), checked);
    loading_ = false;
}

bool TSettingsWindow::Checked(TControlId control) {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widgets_[control]));
}

void TSettingsWindow::SetPosition(TControlId control, std::int32_t value) {
    loading_ = true;
    // A spin button is an entry and not a GtkRange, so the two kinds need different calls.
    if (ControlOf(control).Kind == TControlKind::SpinEdit) {
        gtk_spin_button_set_value(GTK_SPIN_BUTTON(widgets_[control]), value);
    } else {
        gtk_range_set_value(GTK_RANGE(widgets_[control]), value);
    }
    loading_ = false;
}

std::int32_t TSettingsWindow::Position(TControlId control) {
    // For track bars only, because of the cast to GtkRange; a spin edit is read through Text. GTK
    // keeps the value as a double, hence the rounding.
    return static_cast<std::int32_t>(
        std::lround(gtk_range_get_value(GTK_RANGE(widgets_[control]))));
}

std::string TSettingsWindow::Text(TControlId control) {
    if (ControlOf(control).Kind == TControlKind::ComboBox) {
        // Returns a new string that must be freed, or null when nothing is selected, which becomes
        // an empty text. The entry's text below stays GTK's own and is just copied.
        gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(widgets_[control]));
        std::string result = text ? text : "";
        g_free(text);
        return result;
    }
    // This is the text as typed, which may be empty or out of range until the spin button commits
    // it.
    return gtk_entry_get_text(GTK_ENTRY(widgets_[control]));
}

void TSettingsWindow::SetSwatchColour(TControlId control, TColor colour) {
    swatchColours_[control] = colour;
    atk_object_set_description(gtk_widget_get_accessible(widgets_[control]),
                               ColourDescription(ResolveColour(colour)).c_str());
    gtk_widget_queue_draw(widgets_[control]);
}

TColor TSettingsWindow::SwatchColour(TControlId control) {
    return swatchColours_[control];
}

void TSettingsWindow::SelectItem(TControlId control, int index) {
    loading_ = true;
    gtk_combo_box_set_active(GTK_COMBO_BOX(widgets_[control]), index);
    loading_ = false;
}

int TSettingsWindow::SelectedItem(TControlId control) {
    return gtk_combo_box_get_active(GTK_COMBO_BOX(widgets_[control]));
}

void TSettingsWindow::SetItems(TControlId control, const std::vector<std::string_view>& items) {
    GtkComboBoxText* box = GTK_COMBO_BOX_TEXT(widgets_[control]);
    loading_ = true;
    // Removing the items clears the selection, so its index is remembered and set again. With item
    // 2 selected the box falls to -1 and returns to 2, which fits a new list in the same order,
    // such as a translation; with nothing selected it stays at -1.
    const int selected = gtk_combo_box_get_active(GTK_COMBO_BOX(box));
    gtk_combo_box_text_remove_all(box);
    for (const std::string_view item : items) {
        gtk_combo_box_text_append_text(box, std::string(item).c_str());
    }
    gtk_combo_box_set_active(GTK_COMBO_BOX(box), selected);
    loading_ = false;
}

void TSettingsWindow::CloseForm() {
    if (!closed_) {
        // Runs OnDestroy before it returns, so closed_ is set by then and a second call does
        // nothing.
        gtk_widget_destroy(window_);
    }
}

void TSettingsWindow::FocusForm() {
    if (!closed_) {
        gtk_window_present(GTK_WINDOW(window_));
    }
}

// --- SetupServices ---

// A file that cannot be read is told at once, before anything could be written; the
// defaults are shown, and Ok fails rather than replace the file.
void TSettingsWindow::ReadSettings() {
    const std::filesystem::path path = SettingsReadPath();
    try {
        // Only EReadError is handled here; other exceptions go on to the caller.
        ReadSettingsChecked(path, Settings);
    } catch (const EReadError& error) {
        ReportError(SettingsUnreadableMessage(path, error.what(), LanguageIndex(Settings.Sprog)));
    }
    if (idleMinutes_ != nullptr) {
        // A value outside the spin button's range is shown at the nearest limit, and the next Ok
        // stores that: 500 in the file becomes 120.
        gtk_spin_button_set_value(GTK_SPIN_BUTTON(idleMinutes_),
                                  std::clamp(Settings.StartEfterMin, 0, 120));
    }
}

void TSettingsWindow::WriteSettings() {
    // Comes first because it puts the minutes into Settings, which are then written. If the
    // autostart entry cannot be written, the exception leaves the settings file untouched. The
    // vg:: prefix below picks the free function; without it the method would call itself.
    StoreIdleControls();
    vg::WriteSettings();
}

// The hack runs full screen with the dialog's values from a file of its own; the
// window takes no input until it ends.
void TSettingsWindow::RunFullScreenTest() {
    RunTest(Settings, ShownLanguage(), window_);
}

// Returns the chosen colour, or nothing when the dialog is cancelled or closed, so the caller can
// keep the old one.
std::optional<TColor> TSettingsWindow::ChooseColour(TColor presetRgb) {
    GtkWidget* chooser = gtk_color_chooser_dialog_new("Vindelgang", GTK_WINDOW(window_));
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(chooser), FALSE);
    const GdkRGBA preset{RedOf(presetRgb) / 255.0, GreenOf(presetRgb) / 255.0,
                         BlueOf(presetRgb) / 255.0, 1.0};
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(chooser), &preset);
    std::optional<TColor> chosen;
    if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_OK) {
        GdkRGBA rgba;
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(chooser), &rgba);
        auto byte = [](double channel) {
            // GTK's channels run from 0 to 1, so 0.5 gives 127.5 and rounds to 128. Rounding also
            // brings an unchanged preset back exactly, where cutting off could lose one step.
            return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0, 1.0) * 255));
        };
        chosen = MakeColour(byte(rgba.red), byte(rgba.green), byte(rgba.blue));
    }
    gtk_widget_destroy(chooser);
    return chosen;
}

TColor TSettingsWindow::ResolveColour(TColor colour) {
    // The prefix is needed: the bare name would find this method and recurse without end.
    return vg::ResolveColour(colour);
}

// --- Reports ---

void TSettingsWindow::Guarded(const std::function<void()>& handler) {
    // The handlers are called from GTK's C code, which an exception must not unwind through. The
    // message gets its full stop here, so the texts thrown should not end in one.
    try {
        handler();
    } catch (const std::exception& error) {
        ReportError(std::string(error.what()) + ".");
    }
}

// A message may quote the settings file, whose bytes need not be UTF-8; GTK shows only UTF-8.
void TSettingsWindow::ReportError(const std::string& text) {
    GtkWidget* box =
        gtk_message_dialog_new(closed_ ? nullptr : GTK_WINDOW(window_), GTK_DIALOG_MODAL,
                               GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", ShownAsUtf8(text).c_str());
    gtk_window_set_title(GTK_WINDOW(box), "Vindelgang");
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
}

void TSettingsWindow::ReportInfo(const std::string& text) {
    // Always takes the window as parent, so unlike ReportError it may be called only while the
    // window exists.
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(window_), GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                            GTK_BUTTONS_OK, "%s", ShownAsUtf8(text).c_str());
    gtk_window_set_title(GTK_WINDOW(box), "Vindelgang");
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
}

}  // namespace vg::gtk
