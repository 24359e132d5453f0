// The application object: the hidden application window, the message loop with
// idle processing, the application-wide message filter and the default error report.
#pragma once

#include <memory>

#include <windows.h>

#include <exception>
#include <functional>
#include <string>

namespace vg::win32 {

class TForm;

class TApplication {
  public:
    // Creates the hidden application window; the owner of every form.
    void Initialize();

    // Makes the form the main form when there is none yet.
    template <typename Form, typename... Args>
    Form* CreateForm(Args&&... args) {
        auto form = std::make_unique<Form>(std::forward<Args>(args)...);
        form->Create();
        if (MainForm == nullptr) {
            MainForm = form.get();
        }
        return form.release();
    }

    // Shows the main form and runs the message loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // One message, or idle processing (and a wait) when the queue is empty.
    void HandleMessage();
    // Every pending message, without idle processing.
    void ProcessMessages();

    // The error report for a failure that reaches the loop: the text followed by a
    // full stop, the title as caption, the error icon. The loop goes on.
    void HandleException(const std::exception& error);
    void ShowErrorText(const std::string& text);

    void SetTitle(const std::string& title);
    // A tool window gets no taskbar button.
    void MakeToolWindow();
    const std::string& Title() const { return title_; }
    HWND Handle() const { return handle_; }

    // Called when the queue has become empty. `done` arrives true; left true, the
    // loop waits for the next message.
    std::function<void(bool& done)> OnIdle;
    // Called for every message taken from the queue before it is dispatched;
    // `handled` set to true swallows it.
    std::function<void(MSG& message, bool& handled)> OnMessage;

    // True while this very message, taken from the queue (and so seen by OnMessage), is
    // being dispatched; a window procedure tells by it a posted message from a sent one.
    bool Dispatching(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;

    TForm* MainForm = nullptr;

  private:
    bool ProcessMessage(MSG& message);
    void Idle();

    HWND handle_ = nullptr;
    const MSG* dispatching_ = nullptr;
    std::string title_ = "Vindelgang";
    bool terminated_ = false;
};

extern TApplication Application;

}  // namespace vg::win32
