// Forms: top-level windows of window class "Vindelgang" (unless a form names
// another), whose messages reach member functions with the platform's event names.
// Controls of a dialog are child windows; their WM_COMMAND and WM_NOTIFY arrive
// at OnCommand and OnNotify of the form.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/Colour.h"
#include "platform/win32/GdiCanvas.h"

namespace vg::win32 {

enum TCloseAction { caNone, caHide, caFree };
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

struct TCreateParams {
    std::wstring Caption;
    DWORD Style = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    HWND WndParent = nullptr;  // owner of a top-level form, parent of a child (WS_CHILD)
    std::wstring WinClassName = L"Vindelgang";
    UINT ClassStyle = CS_OWNDC;  // a private DC: the form's canvas keeps it for its lifetime
};

class TForm {
  public:
    TForm() = default;
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // Creates the window (CreateParams) and then runs FormCreate.
    void Create();

    HWND Handle() const { return handle_; }
    GdiCanvas& Canvas() { return canvas_; }

    void Show();
    void Hide();
    bool Visible() const;
    // Asks FormCloseQuery and FormClose; the main form's close ends the application,
    // a modal form's close ends its modal run.
    void Close();
    // Shows the form, disables the application's other windows, and runs the
    // message loop (with idle processing) until the form closes.
    int ShowModal();
    int ModalResult = mrNone;

    void SetBounds(int left, int top, int width, int height);
    void Update();  // processes a pending repaint now
    void SetCaption(const std::string& caption);
    void SetColor(TColor colour);
    TColor Color() const { return colour_; }
    int ClientWidth() const;
    int ClientHeight() const;

  protected:
    virtual void CreateParams(TCreateParams& params);

    // Events; all do nothing unless overridden.
    virtual void FormCreate() {}
    virtual void FormActivate() {}
    virtual void FormCloseQuery(bool& canClose) { (void)canClose; }
    virtual void FormClose(TCloseAction& action) { (void)action; }
    virtual void FormKeyDown(WORD key) { (void)key; }
    virtual void FormMouseDown(int button, int x, int y) {
        (void)button;
        (void)x;
        (void)y;
    }
    virtual void FormMouseMove(int x, int y) {
        (void)x;
        (void)y;
    }
    // A control's notification; true when handled.
    virtual bool OnCommand(WORD id, WORD code, HWND control) {
        (void)id;
        (void)code;
        (void)control;
        return false;
    }
    virtual bool OnNotify(NMHDR& header, LRESULT& result) {
        (void)header;
        (void)result;
        return false;
    }
    // Dialog keyboard navigation (Tab, Enter, Esc) for forms with controls; true
    // when the message was used up. Called before a message to this form or one
    // of its children is dispatched.
    virtual bool PreTranslateMessage(MSG& message) {
        (void)message;
        return false;
    }

    // Every message of the window; overrides call TForm::WndProc for the rest.
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    friend class TApplication;
    friend TForm* FormOfWindow(HWND window);
    static LRESULT CALLBACK StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void CloseModal();

    HWND handle_ = nullptr;
    GdiCanvas canvas_;
    TColor colour_ = static_cast<TColor>(0x8000000Fu);  // clBtnFace until the form says otherwise
    bool modal_ = false;
};

// The form that owns the window, or none.
TForm* FormOfWindow(HWND window);

}  // namespace vg::win32
