// The full-screen saver left running at its fastest on small cells with no pause: from one image
// to the next its memory and its GDI and USER objects must not grow. The images are counted
// from the screen: the solve path starts in the top-left cell, so that corner turns to the solve
// colour once per image and back when the next image clears the screen.
//
// VG_SOAK_IMAGES sets how many images to watch (scripts/soak.sh; without it the test is skipped),
// VG_SOAK_EVERY how many images lie between two samples (default: a tenth of them), and
// VG_SOAK_WARMUP after how many images the sample comes that the later ones are held against
// (default: the first sample).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/windows/ProcessUsage.h"
#include "tests/windows/SaverHarness.h"

namespace vg::test {
namespace {

// Limits for "no growth" over the first sample; what the runs under Wine showed as noise is far
// below (docs/DEVELOPMENT.md: Long runs).
constexpr std::uint64_t MemoryNoise = 2u << 20;
constexpr std::uint32_t ObjectNoise = 8;

int EnvironmentNumber(const wchar_t* name, int fallback) {
    const wchar_t* text = _wgetenv(name);
    return text && *text ? _wtoi(text) : fallback;
}

// True while the top-left corner of the screen shows the solve colour (white).
bool CornerSolved() {
    const ScreenShot corner = ScreenShot::Take(RECT{0, 0, 16, 16});
    return std::count(corner.Pixels().begin(), corner.Pixels().end(), Rgb(255, 255, 255)) > 0;
}

TEST(Soak, NoGrowthFromImageToImage) {
    const int images = EnvironmentNumber(L"VG_SOAK_IMAGES", 0);
    if (images <= 0) {
        GTEST_SKIP() << "run by scripts/soak.sh (VG_SOAK_IMAGES)";
    }
    const int every = std::max(1, EnvironmentNumber(L"VG_SOAK_EVERY", std::max(1, images / 10)));
    const int warmup = std::max(every, EnvironmentNumber(L"VG_SOAK_WARMUP", every));
    RemoveSettingsFiles();
    WriteTextFile(UserSettingsPath(),
                  "[Vindelgang]\r\nHastighed=6\r\nPauseSek=0\r\nPauseMin=0\r\n"
                  "FeltSizeVandret=3\r\nFeltSizeLodret=3\r\nLoesLabyrint=1\r\n");
    MoveMouseTo(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
    SaverProcess saver(L"/s");
    ASSERT_TRUE(saver.Started()) << saver.StartProblem();
    ASSERT_NE(saver.WaitForWindow(L"Vindelgang", 60000), nullptr);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, saver.Id());
    ASSERT_NE(process, nullptr);

    std::vector<ProcessUsage> samples;  // from the warm-up on
    int counted = 0;
    bool solved = CornerSolved();
    const ULONGLONG start = GetTickCount64();
    ULONGLONG lastImage = start;
    while (counted < images) {
        Sleep(2);
        const bool now = CornerSolved();
        if (now && !solved) {
            ++counted;
            lastImage = GetTickCount64();
            if (counted % every == 0) {
                const ProcessUsage usage = ReadProcessUsage(process, saver.Id());
                if (counted >= warmup) {
                    samples.push_back(usage);
                }
                std::printf("soak: %5d images, %6.1f s: %s\n", counted,
                            static_cast<double>(GetTickCount64() - start) / 1000.0,
                            Describe(usage).c_str());
                std::fflush(stdout);
            }
        }
        solved = now;
        ASSERT_TRUE(saver.Running()) << "the saver ended after " << counted << " images";
        ASSERT_LT(GetTickCount64() - lastImage, 60000u)
            << "no new image for a minute after " << counted << " images";
    }
    CloseHandle(process);

    ASSERT_GE(samples.size(), 2u);
    const ProcessUsage& first = samples.front();
    ProcessUsage most = first;
    for (const ProcessUsage& s : samples) {
        most.workingSet = std::max(most.workingSet, s.workingSet);
        most.privateBytes = std::max(most.privateBytes, s.privateBytes);
        most.gdiObjects = std::max(most.gdiObjects, s.gdiObjects);
        most.userObjects = std::max(most.userObjects, s.userObjects);
    }
    std::printf(
        "soak: after %d images the most over the sample then: working set %+.2f MiB, "
        "private %+.2f MiB, GDI %+d, USER %+d\n",
        warmup, (double(most.workingSet) - double(first.workingSet)) / 1048576.0,
        (double(most.privateBytes) - double(first.privateBytes)) / 1048576.0,
        int(most.gdiObjects) - int(first.gdiObjects),
        int(most.userObjects) - int(first.userObjects));
    EXPECT_LE(most.privateBytes, first.privateBytes + MemoryNoise) << "private memory grew";
    EXPECT_LE(most.workingSet, first.workingSet + MemoryNoise) << "the working set grew";
    EXPECT_LE(most.gdiObjects, first.gdiObjects + ObjectNoise) << "GDI objects grew";
    EXPECT_LE(most.userObjects, first.userObjects + ObjectNoise) << "USER objects grew";
    EXPECT_GT(first.gdiObjects, 0u) << "the GDI objects could not be counted";
    EXPECT_GT(first.privateBytes, 0u) << "the memory could not be read";
    RemoveSettingsFiles();
}

}  // namespace
}  // namespace vg::test
