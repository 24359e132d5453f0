#include "saver/win32/PreviewHost.h"

#include <memory>
#include <new>
#include <stdexcept>

#include "config/Globals.h"
#include "config/SettingsFile.h"
#include "mazerun/TMazeEngine.h"
#include "platform/Clock.h"
#include "platform/win32/Application.h"
#include "platform/win32/Form.h"
#include "saver/Preview.h"

namespace vg::win32 {

namespace {

// An auxiliary child of the preview window, never shown; it exists to hear a
// close request addressed to the preview's children.
class TPreviewForm : public TForm {
  public:
    TPreviewForm(HWND parent, PreviewController& controller)
        : parent_(parent), controller_(controller) {}

  protected:
    void CreateParams(TCreateParams& params) override {
        TForm::CreateParams(params);
        params.WinClassName = L"TPreviewForm";
        params.ClassStyle = 0;
        params.Style = WS_CHILD;
        params.ExStyle = WS_EX_NOPARENTNOTIFY;  // nothing reaches the other program's window
        params.WndParent = parent_;
    }
    void FormCloseQuery(bool&) override { controller_.FormCloseQuery(); }

  private:
    HWND parent_;
    PreviewController& controller_;
};

class Win32PreviewHost final : public PreviewPlatform {
  public:
    // The file is read into `settings`, the preview's own record.
    Win32PreviewHost(HWND window, TSettings& settings) : window_(window), settings_(settings) {}
    ~Win32PreviewHost() override { FreeAll(); }

    void PrepareApplication() override {
        Application.SetTitle("Vindelgang");
        Application.MakeToolWindow();
    }
    void ReadSettings() override { ReadSettingsFrom(SettingsReadPath(), settings_); }
    bool WindowExists() override { return window_ != nullptr && IsWindow(window_); }
    bool WindowVisible() override { return window_ != nullptr && IsWindowVisible(window_); }
    void WindowSize(int& width, int& height) override {
        RECT r{};
        GetWindowRect(window_, &r);
        width = r.right - r.left;
        height = r.bottom - r.top;
    }
    vg::Canvas& OpenWindowCanvas() override {
        // Only the device context of the given window is used; the window itself
        // (another program's) is never restyled.
        dc_ = GetDC(window_);
        canvas_ = std::make_unique<GdiCanvas>(dc_);
        return *canvas_;
    }
    vg::Canvas& CreateBackdrop(int width, int height) override {
        backdrop_ = std::make_unique<TBitmap>(width, height);
        return backdrop_->Canvas();
    }
    vg::Canvas& CreateWork(int width, int height) override {
        work_ = std::make_unique<TBitmap>(width, height);
        return work_->Canvas();
    }
    void FreeAll() override {
        work_.reset();
        backdrop_.reset();
        canvas_.reset();
        if (dc_ != nullptr) {
            ReleaseDC(window_, dc_);
            dc_ = nullptr;
        }
    }
    void ProcessMessages() override { Application.ProcessMessages(); }
    void Sleep(std::uint32_t milliseconds) override { ::Sleep(milliseconds); }
    TDateTime Now() override { return vg::Now(); }

  private:
    HWND window_;
    TSettings& settings_;
    HDC dc_ = nullptr;
    std::unique_ptr<GdiCanvas> canvas_;
    std::unique_ptr<TBitmap> backdrop_;
    std::unique_ptr<TBitmap> work_;
};

}  // namespace

void RunPreview() {
    // Handles are 32-bit values, sign-extended on 64-bit Windows.
    HWND window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(Param2Handle));
    // The preview's own record, not the program's: its cells are the preview's.
    TSettings settings;
    Win32PreviewHost host(window, settings);
    TMazeEngine engine(settings, MazeSeed::FromClock());
    PreviewController controller(host, engine, settings, WindowsPreviewCells);
    std::unique_ptr<TPreviewForm> form;
    if (window != nullptr && IsWindow(window)) {
        // A child needs a parent: with no window there is nothing to hear from.
        try {
            form = std::make_unique<TPreviewForm>(window, controller);
            form->Create();
        } catch (const std::runtime_error&) {
            form.reset();  // the preview runs on; only the close request is not heard
        }
    }
    try {
        controller.RunPreview();
    } catch (const std::bad_alloc&) {
        // No memory for the bitmaps of a window this size: the preview ends, with nothing to
        // report to a user who only opened the display settings.
    }
}

}  // namespace vg::win32
