// TFullScreenForm: the screen saver proper. The window turns its messages into
// calls of FullScreenController and lends it the Win32 operations it needs.
// The setup dialog's Test creates one at (-1000, -1000), 0 x 0, started as a test,
// and runs it with ShowModal.
#pragma once

#include <memory>
#include <vector>

#include "platform/win32/Form.h"
#include "saver/FullScreen.h"

namespace vg::win32 {

class TFullScreenForm : public TForm, private FullScreenPlatform, private PasswordServices {
  public:
    explicit TFullScreenForm(FullScreenStart start);
    ~TFullScreenForm() override;

    // The form's own operations, public as on every form (the setup dialog's Test
    // places the window with SetBounds); the controller uses them too.
    void SetCaption(const std::string& caption) override { TForm::SetCaption(caption); }
    void SetColor(TColor colour) override { TForm::SetColor(colour); }
    void SetBounds(int left, int top, int width, int height) override {
        TForm::SetBounds(left, top, width, height);
    }
    int ScreenWidth() override { return GetSystemMetrics(SM_CXSCREEN); }
    int ScreenHeight() override { return GetSystemMetrics(SM_CYSCREEN); }
    std::vector<MonitorInfo> Monitors() override;
    int ClientWidth() override { return TForm::ClientWidth(); }
    int ClientHeight() override { return TForm::ClientHeight(); }
    vg::Canvas& WindowCanvas() override { return TForm::Canvas(); }
    void Update() override { TForm::Update(); }
    void Show() override { TForm::Show(); }
    void Close() override { TForm::Close(); }

  protected:
    void CreateParams(TCreateParams& params) override;
    void FormCreate() override { controller_.FormCreate(); }
    void FormActivate() override { controller_.FormActivate(); }
    void FormClose(TCloseAction&) override { controller_.FormClose(); }
    void FormKeyDown(WORD) override { controller_.FormKeyDown(); }
    void FormMouseDown(int, int, int) override { controller_.FormMouseDown(); }
    void FormMouseMove(int x, int y) override { controller_.FormMouseMove(x, y); }
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    // FullScreenPlatform
    void SetApplicationTitle(const std::string& title) override;
    void MakeApplicationToolWindow() override;
    void SetIdleHook(bool installed) override;
    void SetMessageHook(bool installed) override;
    void MakeTopmost() override;
    bool IsForeground() override { return GetForegroundWindow() == Handle(); }
    void SetForeground() override { SetForegroundWindow(Handle()); }
    void PostToWindow(std::uint32_t message) override { PostMessageA(Handle(), message, 0, 0); }
    void SetCapture() override { ::SetCapture(Handle()); }
    void ReleaseCapture() override { ::ReleaseCapture(); }
    void SetScreenSaverRunning(bool running) override;
    void ShowCursor(bool show) override { ::ShowCursor(show ? TRUE : FALSE); }
    vg::Canvas& CreateSurface(int width, int height) override;
    void FreeSurfaces() override { surfaces_.clear(); }
    void ReadSettings() override;
    PasswordServices& Passwords() override { return *this; }
    TDateTime Now() override;
    void Sleep(std::uint32_t milliseconds) override { ::Sleep(milliseconds); }
    MonotonicClock& PaceClock() override { return paceClock_; }
    void WaitForMessage(std::uint32_t milliseconds) override;

    // PasswordServices
    bool OpenDesktopKey() override;
    void CloseDesktopKey() override;
    std::optional<std::int32_t> ReadUsePassword() override;
    bool LoadPasswordLibrary() override;
    bool HasVerifyEntry() override;
    bool VerifyPassword() override;
    void FreePasswordLibrary() override;

    // Declared before the controller, which keeps a reference to it.
    std::unique_ptr<MazeSource> mazeSource_;
    FullScreenController controller_;
    std::vector<std::unique_ptr<TBitmap>> surfaces_;
    SteadyClock paceClock_;
    bool messageHook_ = false;  // the application-wide filter is installed: the window runs
    HKEY desktopKey_ = nullptr;
    HMODULE passwordLibrary_ = nullptr;
};

}  // namespace vg::win32
