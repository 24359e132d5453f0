#pragma once

// Reads and drives the setup dialog of a running "/c" from outside, through window messages
// only: its controls are found by walking the dialog's windows in creation order, values are read
// with the controls' own messages, and messages whose arguments are pointers get memory inside the
// dialog's process (the system copies no such argument between processes).
#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/windows/SaverHarness.h"

namespace vg::test {

// Numeric fields, in the order they are created (the first page, top to bottom).
enum SetupEdit { PauseMinEdit, PauseSekEdit, VandretEdit, LodretEdit, VaegEdit, EditCount };
// Check boxes, in creation order over both pages.
enum SetupCheck {
    SkrivebordsFarveCheck,
    BeholdForrigeCheck,
    TegnLabyrintBaggrundCheck,
    SolveCheck,
    MultiFarverCheck,
    VisFarverCheck,
    SammenhaengendeFarverCheck,
    CheckCount
};
// Sliders, on the second page.
enum SetupSlider { FarveStepSlider, KrumningSlider, HastighedSlider, SliderCount };
// Colour swatches (owner-drawn statics), in creation order.
enum SetupSwatch {
    BaggrundsFarveSwatch,
    SolveFarveSwatch,
    BaggrundFeltSwatch,
    BaggrundVaegSwatch,
    ForgrundFeltSwatch,
    ForgrundVaegSwatch,
    SwatchCount
};

// Memory in another process, for messages that take pointers.
class RemoteMemory {
  public:
    RemoteMemory(DWORD processId, std::size_t size);
    ~RemoteMemory();
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;
    bool Valid() const { return address_ != nullptr; }
    void* Address() const { return address_; }
    bool Write(const void* data, std::size_t size, std::size_t offset = 0);
    bool Read(void* data, std::size_t size, std::size_t offset = 0) const;

  private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
};

// A control's text as the control itself holds it (WM_GETTEXT): GetWindowText does not ask
// a control of another process.
std::wstring ControlText(HWND control);

// Everything a test reads from the dialog at one moment.
struct SetupDialogState {
    std::vector<std::wstring> edits;
    std::vector<bool> checks;
    std::vector<int> sliders;
    int language = -1;  // the language box's selected item
    std::vector<std::wstring> captions;
    std::vector<std::wstring> tabs;
    bool operator==(const SetupDialogState&) const = default;
};
std::string Describe(const SetupDialogState& state);
inline void PrintTo(const SetupDialogState& state, std::ostream* out) {
    *out << Describe(state);
}

class SetupDialog {
  public:
    // Walks the windows of the dialog `form` of process `processId`; Valid() tells whether every
    // expected control was found (Problem() says what was not).
    SetupDialog(HWND form, DWORD processId);
    bool Valid() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }

    HWND Form() const { return form_; }
    HWND TestButton() const { return buttons_[0]; }
    HWND OkButton() const { return buttons_[1]; }
    HWND CancelButton() const { return buttons_[2]; }
    HWND Edit(SetupEdit e) const { return edits_[e]; }
    HWND UpDown(SetupEdit e) const { return upDowns_[e]; }
    HWND Check(SetupCheck c) const { return checks_[c]; }
    HWND Slider(SetupSlider s) const { return sliders_[s]; }
    HWND Swatch(SetupSwatch s) const { return swatches_[s]; }
    HWND LanguageBox() const { return combo_; }
    HWND MonitorBox() const { return monitorBox_; }

    // Buttons, check boxes and labels with a caption, in the order of the dialog's windows
    // (pages first, then the buttons below them); swatches are left out.
    const std::vector<HWND>& CaptionWindows() const { return captioned_; }
    std::vector<std::wstring> Captions() const;
    std::vector<std::wstring> TabTexts() const;
    int TabCount() const;

    std::wstring EditText(SetupEdit e) const { return ControlText(edits_[e]); }
    std::optional<std::pair<int, int>> UpDownRange(SetupEdit e) const;
    bool Checked(SetupCheck c) const;
    int SliderPosition(SetupSlider s) const;
    std::pair<int, int> SliderRange(SetupSlider s) const;
    int LanguageSelection() const;
    std::vector<std::wstring> LanguageItems() const;
    SetupDialogState State() const;

    // Picks an item of the language box as the user does: the selection changes and the
    // dialog hears of it.
    void SelectLanguage(int item) const;
    // A click that may open a modal window or a message box: posted, so the test goes on.
    static void PostClick(HWND button);
    // Types into a numeric field: gives it the focus with a click, replaces its text by
    // typing `text` character by character, then moves the focus to another field.
    void TypeInto(SetupEdit e, const std::wstring& text, SetupEdit next) const;
    // A key as it reaches the dialog's message loop (Enter, Esc).
    static void PostKey(HWND window, WORD virtualKey);

  private:
    HWND form_ = nullptr;
    DWORD processId_ = 0;
    HWND tab_ = nullptr;
    std::vector<HWND> buttons_;
    std::vector<HWND> edits_;
    std::vector<HWND> upDowns_;
    std::vector<HWND> checks_;
    std::vector<HWND> sliders_;
    std::vector<HWND> swatches_;
    std::vector<HWND> captioned_;
    HWND combo_ = nullptr;
    HWND monitorBox_ = nullptr;
    std::string problem_;
};

// The texts of a combo box's items.
std::vector<std::wstring> ComboItems(HWND box);

// All windows below `parent`, depth first, each container's children in creation order.
std::vector<HWND> DescendantsInOrder(HWND parent);

// The colour the system's colour dialog `chooser` shows in its red, green and blue fields, and
// typing one into them.
COLORREF ColourDialogRgb(HWND chooser);
void SetColourDialogRgb(HWND chooser, COLORREF colour);

// The settings file as bytes, or nothing when there is no such file.
std::optional<std::string> ReadFileBytes(const std::wstring& path);
// The key = value lines of the file's [Vindelgang] section (keys as written).
std::map<std::string, std::string> SectionValues(const std::string& fileText);

}  // namespace vg::test
