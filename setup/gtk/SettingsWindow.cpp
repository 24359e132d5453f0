#include "setup/gtk/SettingsWindow.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "config/Errors.h"
#include "config/Globals.h"
#include "config/IniFile.h"
#include "config/SettingsFile.h"
#include "config/ShownText.h"
#include "platform/SystemColours.h"
#include "setup/CaptionTable.h"
#include "setup/ControlLayout.h"
#include "setup/HackLocation.h"
#include "setup/ProgramTexts.h"
#include "setup/XScreenSaverFile.h"
#include "setup/gtk/PreviewArea.h"

namespace vg::gtk {

namespace {

constexpr char ControlKey[] = "vg-control";
constexpr int DanishLanguage = 1;

// The About page's heading font from the control table (a negative height is the
// character height in pixels); the serif fallbacks stand in where the first is missing.
std::string TitleCss() {
    return ".vg-title { font-family: \"" + std::string(TitleFontName) +
           "\", \"Liberation Serif\", serif; font-weight: bold; font-size: " +
           std::to_string(-TitleFontHeight) + "px; color: #0000ff; }";
}

TControlId ControlOfWidget(GtkWidget* widget) {
    return static_cast<TControlId>(
        GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), ControlKey)));
}

// Tests and assistive tools find each control by its name in the control table.
void NameForAccessibility(GtkWidget* widget, std::string_view name) {
    atk_object_set_accessible_id(gtk_widget_get_accessible(widget), std::string(name).c_str());
}

void InstallTitleStyle() {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, TitleCss().c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
}

// A gap that takes up the design's wide empty stretches.
GtkWidget* Stretch(bool across) {
    GtkWidget* gap = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_set_hexpand(gap, across);
    gtk_widget_set_vexpand(gap, !across);
    return gap;
}

std::string ColourDescription(TColor rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
    return text;
}

std::filesystem::path OwnFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

bool IsExecutableFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// The Test's settings as a file without a name: written through the descriptor it
// was made with, read by the hack through the copy it inherits, and gone with the last
// of the two, however either ends. No name, so nothing to remove and nothing that
// another program could put in its place.
class TestSettingsFile {
  public:
    explicit TestSettingsFile(std::string_view bytes)
        : fd_(memfd_create("vindelgang-test.ini", MFD_CLOEXEC)) {
        if (fd_ < 0) {
            throw std::runtime_error(std::string("Cannot hold the settings for the Test: ") +
                                     std::strerror(errno));
        }
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                const int error = errno;
                ::close(fd_);
                throw std::runtime_error(std::string("Cannot hold the settings for the Test: ") +
                                         std::strerror(error));
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    ~TestSettingsFile() { ::close(fd_); }
    TestSettingsFile(const TestSettingsFile&) = delete;
    TestSettingsFile& operator=(const TestSettingsFile&) = delete;

    int Fd() const { return fd_; }

  private:
    int fd_;
};

// The descriptor the hack finds its settings on, and the name it opens them by.
constexpr int HackSettingsFd = 3;
const std::filesystem::path HackSettingsPath = "/dev/fd/3";

// Runs in the child between fork and exec, so only async-signal-safe calls: the hack
// gets SIGTERM when this program's main thread (the one that started it) ends in any
// way, SIGKILL included. A program that ended before the request took effect is no
// longer the parent; the check closes that gap.
void EndWithThisProgram(gpointer parent) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != *static_cast<const pid_t*>(parent)) {
        _exit(127);
    }
}

// Runs the hack (no shell: the arguments go as they are) with the settings on
// HackSettingsFd and no other descriptor of this program, and waits for it to end
// while the window's events go on being handled.
void RunAndWait(const std::vector<std::string>& command, int settingsFd) {
    std::vector<gchar*> argv;
    for (const std::string& argument : command) {
        argv.push_back(const_cast<gchar*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t parent = getpid();
    const gint sources[] = {settingsFd};
    const gint targets[] = {HackSettingsFd};
    GPid pid = 0;
    GError* error = nullptr;
    if (!g_spawn_async_with_pipes_and_fds(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD,
                                          EndWithThisProgram, &parent, -1, -1, -1, sources, targets,
                                          1, &pid, nullptr, nullptr, nullptr, &error)) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error(message);
    }
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_child_watch_add(
        pid,
        [](GPid child, gint, gpointer data) {
            g_spawn_close_pid(child);
            g_main_loop_quit(static_cast<GMainLoop*>(data));
        },
        loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
}

}  // namespace

TSettingsWindow::TSettingsWindow() : dialog_(*this, *this) {
    InstallTitleStyle();
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    gtk_container_set_border_width(GTK_CONTAINER(window_), 8);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKeyPress), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(OnDestroy), this);

    for (const TControlSpec& control : ControlTable) {
        swatchColours_[control.Id] = control.Value;
    }
    gtk_container_add(GTK_CONTAINER(window_), BuildContainer(TheForm));
    ShowProgramTexts(DanishLanguage);  // the designed captions are Danish
    dialog_.FormCreate();
}

TSettingsWindow::~TSettingsWindow() {
    if (followSource_ != 0) {
        g_source_remove(followSource_);
    }
    if (!closed_) {
        gtk_widget_destroy(window_);
    }
}

void TSettingsWindow::Show() {
    gtk_widget_show_all(window_);
    g_idle_add(OnFirstActivation, this);
}

gboolean TSettingsWindow::OnFirstActivation(gpointer data) {
    auto* self = static_cast<TSettingsWindow*>(data);
    self->Guarded([self] {
        self->dialog_.FormActivate();
        self->ShowProgramTexts(self->ShownLanguage());
    });
    self->FollowValues();
    return G_SOURCE_REMOVE;
}

// Containers become grids: the places of GridLayoutOf, with stretchable gaps where
// the design leaves wide empty space.
GtkWidget* TSettingsWindow::BuildContainer(TControlId container) {
    const TGridLayout layout = GridLayoutOf(container);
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
        const int lastColumn = shifted(layout.GapBeforeColumn, place.Column + place.ColumnSpan - 1);
        gtk_grid_attach(GTK_GRID(grid), CreateControl(ControlOf(place.Id)), column,
                        shifted(layout.GapBeforeRow, place.Row), lastColumn - column + 1, 1);
    }
    if (container == AboutTabSheet) {
        gtk_grid_attach(GTK_GRID(grid), CreateXScreenSaverButton(), 0,
                        shifted(layout.GapBeforeRow, layout.Rows), 2, 1);
    }
    return grid;
}

void TSettingsWindow::Connect(GtkWidget* widget, const char* signal, GCallback callback,
                              TControlId control) {
    g_object_set_data(G_OBJECT(widget), ControlKey, GINT_TO_POINTER(control));
    g_signal_connect(widget, signal, callback, this);
}

GtkWidget* TSettingsWindow::CreateControl(const TControlSpec& control) {
    const std::string caption = UnderlineMnemonic(control.Caption);
    GtkWidget* widget = nullptr;
    switch (control.Kind) {
        case TControlKind::PageControl:
            return CreatePageControl(control);
        case TControlKind::TabSheet:
            break;  // made by the page control
        case TControlKind::GroupBox: {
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
            atk_object_set_description(gtk_widget_get_accessible(widget),
                                       ColourDescription(ResolveColour(control.Value)).c_str());
            break;
        case TControlKind::SpinEdit: {
            GtkAdjustment* range =
                gtk_adjustment_new(control.Value, control.Min, control.Max, 1, 1, 0);
            widget = gtk_spin_button_new(range, 1, 0);
            gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(widget), TRUE);
            gtk_entry_set_width_chars(GTK_ENTRY(widget), 3);
            gtk_entry_set_activates_default(GTK_ENTRY(widget), TRUE);
            gtk_widget_set_halign(widget, GTK_ALIGN_START);
            Connect(widget, "value-changed", G_CALLBACK(OnValueChanged), control.Id);
            Connect(widget, "changed", G_CALLBACK(OnValueChanged), control.Id);
            Connect(widget, "focus-out-event", G_CALLBACK(OnSpinFocusOut), control.Id);
            break;
        }
        case TControlKind::TrackBar:
            widget =
                gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, control.Min, control.Max, 1);
            gtk_scale_set_draw_value(GTK_SCALE(widget), FALSE);
            gtk_scale_set_digits(GTK_SCALE(widget), 0);
            gtk_range_set_round_digits(GTK_RANGE(widget), 0);
            gtk_range_set_increments(GTK_RANGE(widget), 1, TrackBarPageSize);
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
    GtkWidget* notebook = gtk_notebook_new();
    for (const TControlSpec& sheet : ControlTable) {
        if (sheet.Container != control.Id || sheet.Kind != TControlKind::TabSheet) {
            continue;
        }
        GtkWidget* page = BuildContainer(sheet.Id);
        gtk_container_set_border_width(GTK_CONTAINER(page), 8);
        GtkWidget* tab = gtk_label_new_with_mnemonic(UnderlineMnemonic(sheet.Caption).c_str());
        gtk_notebook_append_page(GTK_NOTEBOOK(notebook), page, tab);
        widgets_[sheet.Id] = page;
        captionWidgets_[sheet.Id] = tab;
        NameForAccessibility(page, sheet.Name);
    }
    widgets_[control.Id] = notebook;
    NameForAccessibility(notebook, control.Name);

    preview_ = std::make_unique<TPreviewArea>();
    previewFrame_ = gtk_frame_new(nullptr);
    gtk_container_add(GTK_CONTAINER(previewFrame_), preview_->Widget());
    gtk_widget_set_valign(previewFrame_, GTK_ALIGN_START);

    GtkWidget* beside = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_box_pack_start(GTK_BOX(beside), notebook, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(beside), previewFrame_, FALSE, FALSE, 0);
    return beside;
}

GtkWidget* TSettingsWindow::CreateXScreenSaverButton() {
    xscreensaverButton_ = gtk_button_new_with_mnemonic("");
    gtk_widget_set_halign(xscreensaverButton_, GTK_ALIGN_START);
    gtk_widget_set_margin_top(xscreensaverButton_, 12);
    g_signal_connect_swapped(xscreensaverButton_, "clicked", G_CALLBACK(+[](TSettingsWindow* self) {
                                 self->Guarded([self] { self->AddToXScreenSaverClick(); });
                             }),
                             this);
    NameForAccessibility(xscreensaverButton_, "AddToXScreenSaverButton");
    return xscreensaverButton_;
}

void TSettingsWindow::ShowProgramTexts(int language) {
    gtk_button_set_label(
        GTK_BUTTON(xscreensaverButton_),
        UnderlineMnemonic(ProgramText(TProgramText::AddToXScreenSaver, language)).c_str());
    gtk_frame_set_label(GTK_FRAME(previewFrame_),
                        std::string(ProgramText(TProgramText::PreviewCaption, language)).c_str());
}

int TSettingsWindow::ShownLanguage() {
    return LanguageIndex(Text(SprogComboBox));
}

// --- Events ---

void TSettingsWindow::OnClicked(GtkWidget* widget, TSettingsWindow* self) {
    const TControlId control = ControlOfWidget(widget);
    self->Guarded([self, control] { self->dialog_.Click(control); });
    self->FollowValues();
}

void TSettingsWindow::OnToggled(GtkWidget* widget, TSettingsWindow* self) {
    if (!self->loading_) {
        const TControlId control = ControlOfWidget(widget);
        self->Guarded([self, control] { self->dialog_.Click(control); });
    }
    self->FollowValues();
}

void TSettingsWindow::OnValueChanged(GtkWidget*, TSettingsWindow* self) {
    self->FollowValues();
}

void TSettingsWindow::OnComboChanged(GtkWidget* widget, TSettingsWindow* self) {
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
    const TColor rgb = self->ResolveColour(self->swatchColours_[ControlOfWidget(widget)]);
    const double width = gtk_widget_get_allocated_width(widget);
    const double height = gtk_widget_get_allocated_height(widget);
    cairo_set_source_rgb(cr, RedOf(rgb) / 255.0, GreenOf(rgb) / 255.0, BlueOf(rgb) / 255.0);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    // The classic swatch's one-pixel black outline.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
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
            gtk_button_clicked(GTK_BUTTON(self->widgets_[control.Id]));
            return TRUE;
        }
    }
    return FALSE;
}

// The close box closes like Annuller; not while a Test runs.
gboolean TSettingsWindow::OnDelete(GtkWidget*, GdkEvent*, TSettingsWindow* self) {
    return self->dialog_.TestRunning() ? TRUE : FALSE;
}

void TSettingsWindow::OnDestroy(GtkWidget*, TSettingsWindow* self) {
    self->closed_ = true;
    // While the pages are taken down, the accessibility bridge asks each removed page
    // for its tab's label, which GTK then reports as a critical error; without tabs
    // shown it does not ask.
    gtk_notebook_set_show_tabs(GTK_NOTEBOOK(self->widgets_[SetupPageControl]), FALSE);
    self->preview_.reset();
    self->Guarded([self] { self->dialog_.FormClose(); });
    gtk_main_quit();
}

// Loading the controls changes many at once; the preview follows once they are done.
void TSettingsWindow::FollowValues() {
    if (closed_ || !preview_ || followSource_ != 0) {
        return;
    }
    followSource_ = g_idle_add(
        [](gpointer data) {
            auto* self = static_cast<TSettingsWindow*>(data);
            self->followSource_ = 0;
            if (!self->closed_ && self->preview_) {
                // The values as Test copies them, taken into a scratch record so that
                // Settings changes only on OK or Test.
                TSettings values = Settings;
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
    loading_ = true;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widgets_[control]), checked);
    loading_ = false;
}

bool TSettingsWindow::Checked(TControlId control) {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widgets_[control]));
}

void TSettingsWindow::SetPosition(TControlId control, std::int32_t value) {
    loading_ = true;
    if (ControlOf(control).Kind == TControlKind::SpinEdit) {
        gtk_spin_button_set_value(GTK_SPIN_BUTTON(widgets_[control]), value);
    } else {
        gtk_range_set_value(GTK_RANGE(widgets_[control]), value);
    }
    loading_ = false;
}

std::int32_t TSettingsWindow::Position(TControlId control) {
    return static_cast<std::int32_t>(
        std::lround(gtk_range_get_value(GTK_RANGE(widgets_[control]))));
}

std::string TSettingsWindow::Text(TControlId control) {
    if (ControlOf(control).Kind == TControlKind::ComboBox) {
        gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(widgets_[control]));
        std::string result = text ? text : "";
        g_free(text);
        return result;
    }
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
        ReadSettingsChecked(path, Settings);
    } catch (const EReadError& error) {
        ReportError(SettingsUnreadableMessage(path, error.what(), LanguageIndex(Settings.Sprog)));
    }
}

void TSettingsWindow::WriteSettings() {
    vg::WriteSettings();
}

// The hack runs full screen with the dialog's values from a file of its own; the
// window takes no input until it ends.
void TSettingsWindow::RunFullScreenTest() {
    const char* path = std::getenv("PATH");
    const auto hack = FindHack(OwnFolder(), path ? path : "", IsExecutableFile);
    if (!hack) {
        throw std::runtime_error(
            FormatText(ProgramText(TProgramText::HackNotFound, ShownLanguage()), HackName));
    }
    IniFile text;
    WriteSettingsInto(text, Settings);
    const TestSettingsFile file(text.Bytes());
    gtk_widget_set_sensitive(window_, FALSE);
    try {
        RunAndWait(TestCommand(*hack, HackSettingsPath), file.Fd());
    } catch (...) {
        gtk_widget_set_sensitive(window_, TRUE);
        throw;
    }
    gtk_widget_set_sensitive(window_, TRUE);
}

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
            return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0, 1.0) * 255));
        };
        chosen = MakeColour(byte(rgba.red), byte(rgba.green), byte(rgba.blue));
    }
    gtk_widget_destroy(chooser);
    return chosen;
}

TColor TSettingsWindow::ResolveColour(TColor colour) {
    return vg::ResolveColour(colour);
}

// --- Reports ---

void TSettingsWindow::Guarded(const std::function<void()>& handler) {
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
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(window_), GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                            GTK_BUTTONS_OK, "%s", ShownAsUtf8(text).c_str());
    gtk_window_set_title(GTK_WINDOW(box), "Vindelgang");
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
}

}  // namespace vg::gtk
