#include "tests/windows/SetupDialogDriver.h"

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vg::test {

RemoteMemory::RemoteMemory(DWORD processId, std::size_t size) {
    process_ =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process_) {
        address_ =
            VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
}

RemoteMemory::~RemoteMemory() {
    if (address_) {
        VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    if (process_) {
        CloseHandle(process_);
    }
}

bool RemoteMemory::Write(const void* data, std::size_t size, std::size_t offset) {
    SIZE_T done = 0;
    return address_ &&
           WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &done) &&
           done == size;
}

bool RemoteMemory::Read(void* data, std::size_t size, std::size_t offset) const {
    SIZE_T done = 0;
    return address_ &&
           ReadProcessMemory(process_, static_cast<const char*>(address_) + offset, data, size,
                             &done) &&
           done == size;
}

std::wstring ControlText(HWND control) {
    wchar_t buffer[1024] = {};
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer),
                             SMTO_ABORTIFHUNG, 5000, &length)) {
        return L"<no answer>";
    }
    return std::wstring(buffer, std::min<DWORD_PTR>(length, 1023));
}

std::vector<HWND> DescendantsInOrder(HWND parent) {
    std::vector<HWND> result;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        result.push_back(child);
        const std::vector<HWND> below = DescendantsInOrder(child);
        result.insert(result.end(), below.begin(), below.end());
    }
    return result;
}

namespace {

bool IsClass(HWND window, const wchar_t* name) {
    return _wcsicmp(ClassOf(window).c_str(), name) == 0;
}

LONG StyleOf(HWND window) {
    return GetWindowLongW(window, GWL_STYLE);
}

bool IsCheckBox(HWND window) {
    const LONG type = StyleOf(window) & BS_TYPEMASK;
    return IsClass(window, L"Button") && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX ||
                                          type == BS_3STATE || type == BS_AUTO3STATE);
}

bool IsSwatch(HWND window) {
    return IsClass(window, L"Static") && (StyleOf(window) & SS_TYPEMASK) == SS_OWNERDRAW;
}

}  // namespace

SetupDialog::SetupDialog(HWND form, DWORD processId) : form_(form), processId_(processId) {
    for (HWND w : DescendantsInOrder(form)) {
        if (IsClass(w, WC_TABCONTROLW)) {
            tab_ = w;
        } else if (IsClass(w, L"Edit")) {
            edits_.push_back(w);
        } else if (IsClass(w, UPDOWN_CLASSW)) {
            upDowns_.push_back(w);
        } else if (IsClass(w, TRACKBAR_CLASSW)) {
            sliders_.push_back(w);
        } else if (IsClass(w, L"ComboBox")) {
            // The language box holds its two languages, the monitor box its three modes.
            (SendMessageW(w, CB_GETCOUNT, 0, 0) == 2 ? combo_ : monitorBox_) = w;
        } else if (IsSwatch(w)) {
            swatches_.push_back(w);
        } else if (IsClass(w, L"Button") || IsClass(w, L"Static")) {
            captioned_.push_back(w);
            if (IsCheckBox(w)) {
                checks_.push_back(w);
            }
            if (GetParent(w) == form) {
                buttons_.push_back(w);
            }
        }
    }
    // Each up-down is paired with the field it serves, whatever their order.
    std::vector<HWND> paired(edits_.size(), nullptr);
    for (HWND upDown : upDowns_) {
        const HWND buddy = reinterpret_cast<HWND>(SendMessageW(upDown, UDM_GETBUDDY, 0, 0));
        for (std::size_t i = 0; i < edits_.size(); ++i) {
            if (edits_[i] == buddy) {
                paired[i] = upDown;
            }
        }
    }
    upDowns_ = paired;

    std::ostringstream problem;
    auto expect = [&](const char* what, std::size_t found, std::size_t wanted) {
        if (found != wanted) {
            problem << what << ": " << found << " found, " << wanted << " expected; ";
        }
    };
    expect("tab controls", tab_ ? 1 : 0, 1);
    expect("buttons on the form", buttons_.size(), 3);
    expect("numeric fields", edits_.size(), EditCount);
    expect("up-down buttons paired with a field",
           static_cast<std::size_t>(std::count_if(upDowns_.begin(), upDowns_.end(),
                                                  [](HWND h) { return h != nullptr; })),
           EditCount);
    expect("check boxes", checks_.size(), CheckCount);
    expect("sliders", sliders_.size(), SliderCount);
    expect("colour swatches", swatches_.size(), SwatchCount);
    expect("language boxes", combo_ ? 1 : 0, 1);
    expect("monitor boxes", monitorBox_ ? 1 : 0, 1);
    problem_ = problem.str();
}

std::vector<std::wstring> SetupDialog::Captions() const {
    std::vector<std::wstring> texts;
    for (HWND w : captioned_) {
        texts.push_back(ControlText(w));
    }
    return texts;
}

int SetupDialog::TabCount() const {
    return static_cast<int>(SendMessageW(tab_, TCM_GETITEMCOUNT, 0, 0));
}

std::vector<std::wstring> SetupDialog::TabTexts() const {
    // TCITEMW and its text buffer side by side in the dialog's process.
    constexpr int TextChars = 256;
    RemoteMemory memory(processId_, sizeof(TCITEMW) + TextChars * sizeof(wchar_t));
    std::vector<std::wstring> texts;
    if (!memory.Valid()) {
        return texts;
    }
    auto* remoteText =
        reinterpret_cast<wchar_t*>(static_cast<char*>(memory.Address()) + sizeof(TCITEMW));
    const int count = TabCount();
    for (int i = 0; i < count; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = remoteText;
        item.cchTextMax = TextChars;
        const wchar_t empty = L'\0';
        memory.Write(&item, sizeof item);
        memory.Write(&empty, sizeof empty, sizeof(TCITEMW));
        std::wstring text;
        if (SendMessageW(tab_, TCM_GETITEMW, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(memory.Address()))) {
            // The control may point pszText at its own copy instead of filling the buffer.
            TCITEMW back{};
            memory.Read(&back, sizeof back);
            std::vector<wchar_t> buffer(TextChars, L'\0');
            if (back.pszText == remoteText) {
                memory.Read(buffer.data(), TextChars * sizeof(wchar_t), sizeof(TCITEMW));
            } else {
                HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, processId_);
                SIZE_T done = 0;
                ReadProcessMemory(process, back.pszText, buffer.data(), TextChars * sizeof(wchar_t),
                                  &done);
                CloseHandle(process);
            }
            buffer.back() = L'\0';
            text = buffer.data();
        } else {
            text = L"<TCM_GETITEM failed>";
        }
        texts.push_back(text);
    }
    return texts;
}

std::optional<std::pair<int, int>> SetupDialog::UpDownRange(SetupEdit e) const {
    RemoteMemory memory(processId_, 2 * sizeof(int));
    const int unset[2] = {-99999, -99999};
    if (!upDowns_[e] || !memory.Valid() || !memory.Write(unset, sizeof unset)) {
        return std::nullopt;
    }
    auto* low = static_cast<int*>(memory.Address());
    SendMessageW(upDowns_[e], UDM_GETRANGE32, reinterpret_cast<WPARAM>(low),
                 reinterpret_cast<LPARAM>(low + 1));
    int range[2] = {};
    if (!memory.Read(range, sizeof range)) {
        return std::nullopt;
    }
    return std::make_pair(range[0], range[1]);
}

bool SetupDialog::Checked(SetupCheck c) const {
    return SendMessageW(checks_[c], BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int SetupDialog::SliderPosition(SetupSlider s) const {
    return static_cast<int>(SendMessageW(sliders_[s], TBM_GETPOS, 0, 0));
}

std::pair<int, int> SetupDialog::SliderRange(SetupSlider s) const {
    return {static_cast<int>(SendMessageW(sliders_[s], TBM_GETRANGEMIN, 0, 0)),
            static_cast<int>(SendMessageW(sliders_[s], TBM_GETRANGEMAX, 0, 0))};
}

int SetupDialog::LanguageSelection() const {
    return static_cast<int>(SendMessageW(combo_, CB_GETCURSEL, 0, 0));
}

std::vector<std::wstring> SetupDialog::LanguageItems() const {
    return ComboItems(combo_);
}

std::vector<std::wstring> ComboItems(HWND box) {
    // The system copies a combo box item's text back between processes itself.
    std::vector<std::wstring> items;
    const int count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        std::vector<wchar_t> buffer(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1,
                                    L'\0');
        SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(buffer.data()));
        items.emplace_back(buffer.data());
    }
    return items;
}

SetupDialogState SetupDialog::State() const {
    SetupDialogState state;
    for (int e = 0; e < EditCount; ++e) {
        state.edits.push_back(EditText(static_cast<SetupEdit>(e)));
    }
    for (int c = 0; c < CheckCount; ++c) {
        state.checks.push_back(Checked(static_cast<SetupCheck>(c)));
    }
    for (int s = 0; s < SliderCount; ++s) {
        state.sliders.push_back(SliderPosition(static_cast<SetupSlider>(s)));
    }
    state.language = LanguageSelection();
    state.captions = Captions();
    state.tabs = TabTexts();
    return state;
}

std::string Describe(const SetupDialogState& state) {
    std::ostringstream out;
    out << "fields";
    for (const auto& e : state.edits) {
        out << " '" << Utf8(e) << "'";
    }
    out << "; checks";
    for (bool c : state.checks) {
        out << ' ' << (c ? 1 : 0);
    }
    out << "; sliders";
    for (int s : state.sliders) {
        out << ' ' << s;
    }
    out << "; language " << state.language << "; tabs";
    for (const auto& t : state.tabs) {
        out << " '" << Utf8(t) << "'";
    }
    out << "; " << state.captions.size() << " captions";
    return out.str();
}

void SetupDialog::SelectLanguage(int item) const {
    SendMessageW(combo_, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageW(GetParent(combo_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo_), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo_));
}

void SetupDialog::PostClick(HWND button) {
    PostMessageW(button, BM_CLICK, 0, 0);
}

void SetupDialog::TypeInto(SetupEdit e, const std::wstring& text, SetupEdit next) const {
    HWND edit = edits_[e];
    // A click gives the field the focus; then everything in it is selected and typed over.
    PostMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    PostMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    PumpFor(100);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    for (wchar_t c : text) {
        PostMessageW(edit, WM_CHAR, c, 1);
    }
    PumpFor(100);
    PostMessageW(edits_[next], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    PostMessageW(edits_[next], WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    PumpFor(200);
}

void SetupDialog::PostKey(HWND window, WORD virtualKey) {
    // The key data: a repeat count of one, the scan code, and for the release the previous
    // state and transition bits.
    const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    PostMessageW(window, WM_KEYDOWN, virtualKey, static_cast<LPARAM>(1 | (scan << 16)));
    PostMessageW(window, WM_KEYUP, virtualKey, static_cast<LPARAM>(1 | (scan << 16) | 0xC0000000u));
}

std::optional<std::string> ReadFileBytes(const std::wstring& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), error)) {
        return std::nullopt;
    }
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> SectionValues(const std::string& fileText) {
    std::map<std::string, std::string> values;
    std::istringstream in(fileText);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() == '[') {
            inSection = line == "[Vindelgang]";
            continue;
        }
        const auto equals = line.find('=');
        if (inSection && equals != std::string::npos) {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return values;
}

namespace {
// The red, green and blue fields of the system's colour dialog.
constexpr int ColourFieldIds[3] = {706, 707, 708};
}  // namespace

COLORREF ColourDialogRgb(HWND chooser) {
    int channel[3] = {};
    for (int i = 0; i < 3; ++i) {
        channel[i] = _wtoi(ControlText(GetDlgItem(chooser, ColourFieldIds[i])).c_str());
    }
    return RGB(channel[0], channel[1], channel[2]);
}

void SetColourDialogRgb(HWND chooser, COLORREF colour) {
    const int channel[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    for (int i = 0; i < 3; ++i) {
        const std::wstring text = std::to_wstring(channel[i]);
        SendMessageW(GetDlgItem(chooser, ColourFieldIds[i]), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(text.c_str()));
    }
}

}  // namespace vg::test
