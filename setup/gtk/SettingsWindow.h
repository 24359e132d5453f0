// The settings program's window (GTK 3): the controls of ControlTable arranged by
// GridLayoutOf, a live preview beside the pages, and the dialog's behaviour from
// TSetupDialog, which this window serves as view and as platform services.
#pragma once

#include <gtk/gtk.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/SetupDialog.h"

namespace vg::gtk {

class TPreviewArea;

class TSettingsWindow final : private SetupView, private SetupServices {
  public:
    TSettingsWindow();
    ~TSettingsWindow() override;
    TSettingsWindow(const TSettingsWindow&) = delete;
    TSettingsWindow& operator=(const TSettingsWindow&) = delete;

    // Shows the window; the first activation's work (reading the settings file,
    // loading the controls) follows once it is on screen, so that an error report
    // has a window to stand over.
    void Show();

  private:
    // SetupView.
    void SetFormCaption(std::string_view text) override;
    void SetCaption(TControlId control, std::string_view text) override;
    void SetChecked(TControlId control, bool checked) override;
    bool Checked(TControlId control) override;
    void SetPosition(TControlId control, std::int32_t value) override;
    std::int32_t Position(TControlId control) override;
    std::string Text(TControlId control) override;
    void SetSwatchColour(TControlId control, TColor colour) override;
    TColor SwatchColour(TControlId control) override;
    void SelectItem(TControlId control, int index) override;
    int SelectedItem(TControlId control) override;
    void SetItems(TControlId control, const std::vector<std::string_view>& items) override;
    void CloseForm() override;
    void FocusForm() override;

    // SetupServices.
    void ReadSettings() override;
    void WriteSettings() override;
    void InstallMessageFilter() override {}  // X11 sends no request to start a saver here
    void RemoveMessageFilter() override {}
    void EnableWindow(std::intptr_t, bool) override {}  // no owner window on this platform
    void RunFullScreenTest() override;
    std::optional<TColor> ChooseColour(TColor presetRgb) override;
    TColor ResolveColour(TColor colour) override;

    GtkWidget* BuildContainer(TControlId container);
    GtkWidget* CreateControl(const TControlSpec& control);
    GtkWidget* CreatePageControl(const TControlSpec& control);
    GtkWidget* CreateXScreenSaverButton();
    GtkWidget* CreateIdleControls();
    void StoreIdleControls();
    void Connect(GtkWidget* widget, const char* signal, GCallback callback, TControlId control);

    static void OnClicked(GtkWidget* widget, TSettingsWindow* self);
    static void OnToggled(GtkWidget* widget, TSettingsWindow* self);
    static void OnValueChanged(GtkWidget* widget, TSettingsWindow* self);
    static void OnComboChanged(GtkWidget* widget, TSettingsWindow* self);
    static gboolean OnSpinFocusOut(GtkWidget* widget, GdkEvent* event, TSettingsWindow* self);
    static gboolean OnDrawSwatch(GtkWidget* widget, cairo_t* cr, TSettingsWindow* self);
    static gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, TSettingsWindow* self);
    static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, TSettingsWindow* self);
    static void OnDestroy(GtkWidget* widget, TSettingsWindow* self);
    static gboolean OnFirstActivation(gpointer self);

    void AddToXScreenSaverClick();
    // The texts the caption table does not hold, in the language the box shows.
    void ShowProgramTexts(int language);
    int ShownLanguage();
    // The dialog's values as Test would take them, for the preview.
    void FollowValues();

    // Runs a handler; an error is shown as the application's error report (its text
    // and a full stop, caption "Vindelgang") and the program goes on.
    void Guarded(const std::function<void()>& handler);
    void ReportError(const std::string& text);
    void ReportInfo(const std::string& text);

    TSetupDialog dialog_;
    GtkWidget* window_ = nullptr;
    GtkWidget* xscreensaverButton_ = nullptr;
    // The Linux saver's start by idle time: the minutes and the session switch.
    GtkWidget* startAfterLabel_ = nullptr;
    GtkWidget* idleMinutes_ = nullptr;
    GtkWidget* idleMinutesLabel_ = nullptr;
    GtkWidget* startWithSession_ = nullptr;
    GtkWidget* previewFrame_ = nullptr;
    std::unique_ptr<TPreviewArea> preview_;
    std::array<GtkWidget*, ControlCount> widgets_{};
    // The widget whose text is the control's caption, where that is another one
    // (a tab sheet's label on its tab).
    std::array<GtkWidget*, ControlCount> captionWidgets_{};
    std::array<TColor, ControlCount> swatchColours_{};
    // Set while the program itself changes a control, so no handler runs.
    bool loading_ = false;
    bool closed_ = false;
    guint followSource_ = 0;
};

}  // namespace vg::gtk
