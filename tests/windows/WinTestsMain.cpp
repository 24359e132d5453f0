// vindelgang-wintests.exe [gtest options] <path of Vindelgang.scr>
// The path may also come from the environment variable VINDELGANG_SCR.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/windows/SaverHarness.h"

int wmain(int argc, wchar_t** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::wstring path;
    if (argc > 1) {
        path = argv[1];
    } else if (const wchar_t* env = _wgetenv(L"VINDELGANG_SCR")) {
        path = env;
    }
    if (path.empty() || !std::filesystem::exists(path)) {
        std::fwprintf(stderr,
                      L"usage: vindelgang-wintests [gtest options] <Vindelgang.scr>\n"
                      L"(or set VINDELGANG_SCR); not found: '%ls'\n",
                      path.c_str());
        return 2;
    }
    vg::test::SetSaverPath(std::filesystem::absolute(path).wstring());
    // The saver covers the screen and is topmost; a test that fails must not leave a stray cursor
    // position, settings file or password flag to the next one (each fixture also cleans up).
    vg::test::RemoveSettingsFiles();
    vg::test::RemovePasswordFlag();
    vg::test::RemoveTestPasswordLibrary();
    const int result = RUN_ALL_TESTS();
    vg::test::RemoveSettingsFiles();
    vg::test::RemovePasswordFlag();
    vg::test::RemoveTestPasswordLibrary();
    vg::test::ResetPasswordState();
    return result;
}
