// What each command line starts, seen from outside: the full-screen window, the settings dialog,
// or the system's password-change service.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "tests/windows/SaverHarness.h"

namespace vg::test {
namespace {

struct ModeCase {
    const wchar_t* arguments;
    const wchar_t* caption;  // of the visible window of class "Vindelgang"
};

class FastSettingsFixture : public testing::Test {
  protected:
    void SetUp() override {
        RemoveSettingsFiles();
        WriteTextFile(UserSettingsPath(), FastSettings());
    }
    void TearDown() override { RemoveSettingsFiles(); }
};

class RunModeTest : public FastSettingsFixture, public testing::WithParamInterface<ModeCase> {};

TEST_P(RunModeTest, StartsTheRightWindow) {
    const ModeCase& c = GetParam();
    SaverProcess saver(c.arguments);
    ASSERT_TRUE(saver.Started()) << saver.StartProblem();
    HWND window = saver.WaitForWindow(L"Vindelgang", 60000);
    ASSERT_NE(window, nullptr) << "no visible window of class Vindelgang within 60 s";
    EXPECT_EQ(TextOf(window), c.caption);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(saver.WaitForExit(5000)) << "WM_CLOSE did not end the program";
}

constexpr const wchar_t* FullScreen = L"Vindelgang Full Screen";
constexpr const wchar_t* Setup = L"Vindelgang Setup";

INSTANTIATE_TEST_SUITE_P(CommandLine, RunModeTest,
                         testing::Values(ModeCase{L"/s", FullScreen}, ModeCase{L"-S", FullScreen},
                                         ModeCase{L"SAVE", FullScreen}, ModeCase{L"/X", FullScreen},
                                         ModeCase{L"/", FullScreen}, ModeCase{L"", Setup},
                                         ModeCase{L"/c", Setup}, ModeCase{L"/c:1234", Setup},
                                         ModeCase{L"C:\\TEMP", Setup}, ModeCase{L"config", Setup}));

// The settings dialog is owned by the parent of the window named on the command line (the
// display settings' page), which stays disabled while the dialog is open; a handle that names
// no window, or a window without a parent, gives no owner.
struct OwnerCase {
    const char* name;
    const wchar_t* format;  // %c: the child window, %p: its parent
    bool owned;
};

class SetupOwnerTest : public FastSettingsFixture, public testing::WithParamInterface<OwnerCase> {};

TEST_P(SetupOwnerTest, OwnerIsTheParentOfTheGivenWindow) {
    const OwnerCase& c = GetParam();
    TestWindow page(600, 600, 200, 100);
    ASSERT_NE(page.Handle(), nullptr);
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20,
                                 page.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    std::wstring arguments = c.format;
    for (const auto& [mark, window] : {std::pair{L"%c", child}, std::pair{L"%p", page.Handle()}}) {
        for (size_t at; (at = arguments.find(mark)) != std::wstring::npos;) {
            arguments.replace(at, 2, HandleText(window));
        }
    }
    SCOPED_TRACE(Utf8(arguments));
    SaverProcess saver(arguments);
    ASSERT_TRUE(saver.Started()) << saver.StartProblem();
    HWND dialog = saver.WaitForWindow(L"Vindelgang", 60000);
    ASSERT_NE(dialog, nullptr) << "no settings dialog";
    EXPECT_EQ(TextOf(dialog), L"Vindelgang Setup");
    PumpFor(500);
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (c.owned) {
        EXPECT_EQ(owner, page.Handle());
    } else {
        // No owner from the command line; the program's own hidden application window may be.
        DWORD ownerProcess = 0;
        GetWindowThreadProcessId(owner, &ownerProcess);
        EXPECT_TRUE(owner == nullptr || ownerProcess == saver.Id())
            << "the dialog is owned by a window of another program";
    }
    EXPECT_EQ(IsWindowEnabled(page.Handle()) != 0, !c.owned);
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(saver.WaitForExit(5000));
    EXPECT_TRUE(IsWindowEnabled(page.Handle())) << "the owner was left disabled";
}

INSTANTIATE_TEST_SUITE_P(CommandLine, SetupOwnerTest,
                         testing::Values(OwnerCase{"ColonChild", L"/c:%c", true},
                                         OwnerCase{"SecondParameterChild", L"/c %c", true},
                                         OwnerCase{"TopLevelWindow", L"/c:%p", false},
                                         OwnerCase{"ColonNoWindowWins", L"/c:99 %c", false},
                                         OwnerCase{"ColonZero", L"/c:0 %c", true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Password-change mode (/a): the program calls PwdChangePasswordA of MPR.DLL in the system
// directory with the window from the second parameter, and shows no window of its own. Only when
// that entry point exists is the second parameter converted, and a missing or bad one is
// reported. Wine's MPR.DLL exports the entry point (a stub that changes nothing); with MPR.DLL
// switched off for the saver alone (Wine's per-program DLL overrides in the registry) the
// library cannot be loaded at all. (WINEDLLOVERRIDES in the child's environment did not reach
// Wine's loader when set through CreateProcess.)
bool PasswordChangeEntryPointExists() {
    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    HMODULE mpr = LoadLibraryW((std::wstring(system, length) + L"\\MPR.DLL").c_str());
    const bool exists = mpr && GetProcAddress(mpr, "PwdChangePasswordA");
    if (mpr) {
        FreeLibrary(mpr);
    }
    return exists;
}

bool RunningUnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Wine's DLL override for one program: HKCU\Software\Wine\AppDefaults\<file>\DllOverrides.
class MprSwitchedOff {
  public:
    MprSwitchedOff() {
        const std::wstring file = SaverPath().substr(SaverPath().find_last_of(L"\\/") + 1);
        key_ = L"Software\\Wine\\AppDefaults\\" + file + L"\\DllOverrides";
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr) == ERROR_SUCCESS) {
            RegSetValueExW(key, L"mpr", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""),
                           sizeof(wchar_t));
            RegCloseKey(key);
        }
    }
    ~MprSwitchedOff() { RegDeleteKeyW(HKEY_CURRENT_USER, key_.c_str()); }
    MprSwitchedOff(const MprSwitchedOff&) = delete;
    MprSwitchedOff& operator=(const MprSwitchedOff&) = delete;

  private:
    std::wstring key_;
};

struct PasswordChangeCase {
    const char* name;
    const wchar_t* arguments;
    bool disableMpr;           // WINEDLLOVERRIDES switches MPR.DLL off for the child
    const wchar_t* badNumber;  // the text the error names when the entry point exists
};

class PasswordChangeTest : public testing::TestWithParam<PasswordChangeCase> {};

TEST_P(PasswordChangeTest, EndsQuietlyOrReportsTheNumber) {
    const PasswordChangeCase& c = GetParam();
    if (c.disableMpr && !RunningUnderWine()) {
        GTEST_SKIP() << "MPR.DLL can be switched off only under Wine";
    }
    const bool entryPoint = !c.disableMpr && PasswordChangeEntryPointExists();
    std::optional<MprSwitchedOff> off;
    if (c.disableMpr) {
        off.emplace();
    }
    SaverProcess saver(c.arguments);
    ASSERT_TRUE(saver.Started()) << saver.StartProblem();
    if (entryPoint && c.badNumber) {
        HWND box = saver.WaitForMessageBox(8000);
        ASSERT_NE(box, nullptr) << "no error message for the missing window number";
        const std::wstring text = StaticTextOf(box);
        const std::wstring expected =
            std::wstring(L"'") + c.badNumber + L"' is not a valid integer value";
        EXPECT_NE(text.find(expected), std::wstring::npos) << "message: " << Utf8(text);
        DismissMessageBox(box);
        EXPECT_TRUE(saver.WaitForExit(5000)) << "the program did not end after the error";
        return;
    }
    EXPECT_TRUE(saver.WaitForExit(8000)) << "the program did not end";
    for (const auto& w : TopLevelWindows(saver.Id())) {
        ADD_FAILURE() << "window left: " << Utf8(w.className) << " \"" << Utf8(w.text) << "\" "
                      << Utf8(StaticTextOf(w.handle));
    }
    EXPECT_EQ(saver.ExitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, PasswordChangeTest,
    testing::Values(PasswordChangeCase{"SlashA", L"/a", false, L""},
                    PasswordChangeCase{"ColonNumber", L"/a:1234", false, L""},
                    PasswordChangeCase{"MinusA", L"-a", false, L""},
                    PasswordChangeCase{"NotANumber", L"/a xyz", false, L"XYZ"},
                    PasswordChangeCase{"WindowNumber", L"/a 0", false, nullptr},
                    PasswordChangeCase{"SlashAWithoutMpr", L"/a", true, L""},
                    PasswordChangeCase{"ColonNumberWithoutMpr", L"/a:1234", true, L""}),
    [](const auto& test) { return std::string(test.param.name); });

// The system lists the screen saver under string resource 1 of its file.
TEST(ProgramFile, StringResourceOneIsTheName) {
    HMODULE file = LoadLibraryExW(SaverPath().c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(file, nullptr) << "cannot open " << Utf8(SaverPath()) << " for its resources";
    const wchar_t* text = nullptr;
    const int length = LoadStringW(file, 1, reinterpret_cast<wchar_t*>(&text), 0);
    EXPECT_EQ(std::wstring(text ? text : L"", static_cast<std::size_t>(std::max(length, 0))),
              L"Vindelgang");
    FreeLibrary(file);
}

// Large icon views and high-DPI screens take the icon's 256-pixel image, which Windows keeps
// PNG-compressed; the system picks it from icon group 1 as it does for the desktop.
TEST(ProgramFile, IconOneHasA256PixelPngImage) {
    // The resource types' numbers (RT_ICON and RT_GROUP_ICON are the narrow-text forms).
    constexpr WORD IconType = 3, IconGroupType = 14;
    HMODULE file = LoadLibraryExW(SaverPath().c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(file, nullptr) << "cannot open " << Utf8(SaverPath()) << " for its resources";
    HRSRC group = FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(IconGroupType));
    ASSERT_NE(group, nullptr) << "no icon group 1";
    auto* directory = static_cast<BYTE*>(LockResource(LoadResource(file, group)));
    ASSERT_NE(directory, nullptr);
    const int id = LookupIconIdFromDirectoryEx(directory, TRUE, 256, 256, LR_DEFAULTCOLOR);
    ASSERT_GT(id, 0) << "no image chosen for 256 pixels";
    // The directory's entries (14 bytes each after 6): width and height 0 stand for 256.
    const WORD count = *reinterpret_cast<const WORD*>(directory + 4);
    bool listed = false;
    for (WORD i = 0; i < count; ++i) {
        const BYTE* entry = directory + 6 + 14 * i;
        if (*reinterpret_cast<const WORD*>(entry + 12) == id) {
            listed = entry[0] == 0 && entry[1] == 0;
        }
    }
    EXPECT_TRUE(listed) << "the image chosen for 256 pixels is smaller";
    HRSRC image = FindResourceW(file, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(IconType));
    ASSERT_NE(image, nullptr);
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(file, image)));
    ASSERT_GE(SizeofResource(file, image), 8u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 8), "\x89PNG\r\n\x1a\n");
    FreeLibrary(file);
}

}  // namespace
}  // namespace vg::test
