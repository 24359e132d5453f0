// The setup dialog's monitor mode (Skaerme) seen from outside: the drop-down on the About page
// in both languages, loaded from the file, stored by OK and left alone by Annuller.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/windows/SaverHarness.h"
#include "tests/windows/SetupDialogDriver.h"

namespace vg::test {
namespace {

// Generous for a busy machine (and a first start in a fresh prefix): every wait ends as soon
// as what it waits for holds.
constexpr DWORD StartLimit = 60000;
constexpr DWORD ExitLimit = 60000;

const std::vector<std::wstring> EnglishModes = {
    L"One maze on each monitor", L"One maze across all monitors", L"Primary monitor only"};
const std::vector<std::wstring> DanishModes = {
    L"En labyrint på hver skærm", L"Én labyrint over alle skærme", L"Kun den primære skærm"};

class MonitorSetupTest : public testing::Test {
  protected:
    void SetUp() override { RemoveSettingsFiles(); }
    void TearDown() override {
        saver_.reset();
        RemoveSettingsFiles();
    }

    std::optional<SetupDialog> Open(const std::string& settings) {
        WriteTextFile(UserSettingsPath(), settings);
        saver_.emplace(L"/c");
        if (!saver_->Started()) {
            ADD_FAILURE() << saver_->StartProblem();
            return std::nullopt;
        }
        HWND form = saver_->WaitForWindow(L"Vindelgang", StartLimit);
        if (!form) {
            ADD_FAILURE() << "no visible window of class Vindelgang within " << StartLimit / 1000 << " s";
            return std::nullopt;
        }
        SetupDialog dialog(form, saver_->Id());
        if (!dialog.Valid()) {
            ADD_FAILURE() << "the dialog's controls: " << dialog.Problem();
            return std::nullopt;
        }
        EXPECT_TRUE(WaitUntil(StartLimit, [&] { return dialog.LanguageSelection() >= 0; }))
            << "the dialog never loaded its controls";
        PumpFor(200);
        return dialog;
    }

    static int Selection(HWND box) {
        return static_cast<int>(SendMessageW(box, CB_GETCURSEL, 0, 0));
    }
    // A pick as the user makes it: the selection changes and the dialog hears of it.
    static void Pick(HWND box, int item) {
        SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
        SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(box));
    }
    // The label just before the drop-down in the dialog's windows.
    static std::wstring LabelBefore(const SetupDialog& dialog, HWND box) {
        std::wstring label;
        for (HWND w : DescendantsInOrder(dialog.Form())) {
            if (w == box) {
                return label;
            }
            wchar_t name[32] = {};
            GetClassNameW(w, name, 32);
            if (std::wstring(name) == L"Static") {
                label = ControlText(w);
            }
        }
        return {};
    }

    std::optional<SaverProcess> saver_;
};

TEST_F(MonitorSetupTest, ShowsTheModeInEitherLanguageAndSwitchesWithTheLanguage) {
    struct Case {
        const char* sprog;
        const char* skaerme;
        int shown;
        const std::vector<std::wstring>* items;
        const wchar_t* label;
    };
    const Case cases[] = {
        {"Dansk", "2", 2, &DanishModes, L"Skærme:"},
        {"English", "1", 1, &EnglishModes, L"Monitors:"},
        {"English", "7", 0, &EnglishModes, L"Monitors:"},  // out of range: counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sprog) + " Skaerme=" + c.skaerme);
        auto dialog = Open(std::string("[Vindelgang]\r\nSprog=") + c.sprog +
                           "\r\nSkaerme=" + c.skaerme + "\r\n");
        ASSERT_TRUE(dialog);
        HWND box = dialog->MonitorBox();
        EXPECT_EQ(ComboItems(box), *c.items);
        EXPECT_EQ(Selection(box), c.shown);
        EXPECT_EQ(LabelBefore(*dialog, box), c.label);

        // The other language renames the items; the mode stays picked.
        const bool danish = c.items == &DanishModes;
        dialog->SelectLanguage(danish ? 1 : 0);
        PumpFor(200);
        EXPECT_EQ(ComboItems(box), danish ? EnglishModes : DanishModes);
        EXPECT_EQ(Selection(box), c.shown);
        EXPECT_EQ(LabelBefore(*dialog, box), danish ? L"Monitors:" : L"Skærme:");
        SetupDialog::PostClick(dialog->CancelButton());
        ASSERT_TRUE(saver_->WaitForExit(ExitLimit));
    }
}

TEST_F(MonitorSetupTest, OkStoresThePickedModeAnnullerDoesNot) {
    const std::string file = "[Vindelgang]\r\nSprog=Dansk\r\nSkaerme=1\r\n";
    {
        auto dialog = Open(file);
        ASSERT_TRUE(dialog);
        Pick(dialog->MonitorBox(), 2);
        SetupDialog::PostClick(dialog->CancelButton());
        ASSERT_TRUE(saver_->WaitForExit(ExitLimit));
        EXPECT_EQ(ReadFileBytes(UserSettingsPath()), file) << "Annuller writes nothing";
    }
    {
        auto dialog = Open(file);
        ASSERT_TRUE(dialog);
        Pick(dialog->MonitorBox(), 2);
        SetupDialog::PostClick(dialog->OkButton());
        ASSERT_TRUE(saver_->WaitForExit(ExitLimit));
        const auto written = ReadFileBytes(UserSettingsPath());
        ASSERT_TRUE(written);
        EXPECT_EQ(SectionValues(*written)["Skaerme"], "2");
        // The line that was there is replaced where it stands.
        EXPECT_EQ(written->find("[Vindelgang]\r\nSprog=Dansk\r\nSkaerme=2\r\n"), 0u);
    }
}

// A control's rectangle in the form's client coordinates.
RECT PlaceIn(HWND form, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Moved to a monitor of twice the DPI, the dialog lays its 96-dpi design out at 192 dpi, and
// back at 96 dpi as before.
TEST_F(MonitorSetupTest, ADpiChangeScalesTheDesignedLayout) {
    auto dialog = Open("[Vindelgang]\r\nSprog=English\r\n");
    ASSERT_TRUE(dialog);
    HWND form = dialog->Form();
    const RECT ok96 = PlaceIn(form, dialog->OkButton());
    RECT client96{};
    GetClientRect(form, &client96);
    ASSERT_EQ(ok96.right - ok96.left, 75) << "the test expects a 96-dpi screen to start on";

    RECT window{};
    GetWindowRect(form, &window);
    const int frameWidth = (window.right - window.left) - client96.right;
    const int frameHeight = (window.bottom - window.top) - client96.bottom;
    RemoteMemory suggested(saver_->Id(), sizeof(RECT));
    ASSERT_TRUE(suggested.Valid());
    for (const int dpi : {192, 96}) {
        SCOPED_TRACE("dpi " + std::to_string(dpi));
        const RECT r{window.left, window.top, window.left + client96.right * dpi / 96 + frameWidth,
                     window.top + client96.bottom * dpi / 96 + frameHeight};
        ASSERT_TRUE(suggested.Write(&r, sizeof r));
        SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(suggested.Address()));
        PumpFor(200);
        const RECT ok = PlaceIn(form, dialog->OkButton());
        EXPECT_EQ(ok.left, 208 * dpi / 96);
        EXPECT_EQ(ok.top, 394 * dpi / 96);
        EXPECT_EQ(ok.right - ok.left, 75 * dpi / 96);
        EXPECT_EQ(ok.bottom - ok.top, 25 * dpi / 96);
        const RECT monitors = PlaceIn(GetParent(dialog->MonitorBox()), dialog->MonitorBox());
        EXPECT_EQ(monitors.left, 128 * dpi / 96);
        EXPECT_EQ(monitors.right - monitors.left, 209 * dpi / 96);
        const RECT edit =
            PlaceIn(GetParent(dialog->Edit(PauseSekEdit)), dialog->Edit(PauseSekEdit));
        EXPECT_EQ(edit.top, (8 + 18) * dpi / 96) << "a field inside a group box";
        RECT client{};
        GetClientRect(form, &client);
        EXPECT_EQ(client.right, client96.right * dpi / 96);
    }
    EXPECT_EQ(ControlText(dialog->OkButton()), L"&Ok");
    SetupDialog::PostClick(dialog->CancelButton());
    EXPECT_TRUE(saver_->WaitForExit(ExitLimit));
}

}  // namespace
}  // namespace vg::test
