// A writer of the settings file killed at random moments (TerminateProcess, as the task manager
// or a shutdown does): the file is always the whole old text or the whole new one, and what a
// killed write leaves behind is removed by the next write and never read as settings.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "config/SettingsFile.h"
#include "tests/windows/SaverHarness.h"
#include "tests/windows/SettingsWriterRecords.h"
#include "tests/windows/SetupDialogDriver.h"

namespace vg::test {
namespace {

constexpr int Rounds = 100;

std::filesystem::path TestProgramFolder() {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return std::filesystem::path(std::wstring(buffer, length)).parent_path();
}

// The file's text after writing `record` with the program's own writer (into a scratch file).
std::string WrittenText(const TSettings& record, const std::filesystem::path& scratch) {
    std::filesystem::remove(scratch);
    WriteSettingsTo(scratch, record);
    return ReadFileBytes(scratch.wstring()).value_or("");
}

std::vector<std::wstring> OtherFiles(const std::filesystem::path& folder) {
    std::vector<std::wstring> others;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != L"Vindelgang.ini") {
            others.push_back(entry.path().filename().wstring());
        }
    }
    return others;
}

// A folder of the test's own for the settings file, and the two texts that the writer child
// alternates between; the folder goes with it.
struct WriterFolder {
    explicit WriterFolder(const wchar_t* name)
        : folder(TestProgramFolder() / name), file(folder / L"Vindelgang.ini") {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / L"scratch");
        texts[0] = WrittenText(WriterRecord(0), folder / L"scratch" / L"a.ini");
        texts[1] = WrittenText(WriterRecord(1), folder / L"scratch" / L"b.ini");
        std::filesystem::remove_all(folder / L"scratch");
    }
    ~WriterFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    WriterFolder(const WriterFolder&) = delete;
    WriterFolder& operator=(const WriterFolder&) = delete;

    bool HoldsOneOfTheTexts(const std::string& text) const {
        return text == texts[0] || text == texts[1];
    }

    std::filesystem::path folder;
    std::filesystem::path file;
    std::string texts[2];
};

// Starts the writer child on `file` with the rest of its arguments; its process handle, or
// nullptr when it cannot be started.
HANDLE StartWriter(const std::filesystem::path& file, const std::wstring& arguments) {
    const std::wstring writer = (TestProgramFolder() / L"vindelgang-settings-writer.exe").wstring();
    std::wstring commandLine = L"\"" + writer + L"\" \"" + file.wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &child)) {
        return nullptr;
    }
    CloseHandle(child.hThread);
    return child.hProcess;
}

TEST(SettingsWriteKill, FileIsAlwaysTheOldOrTheNewText) {
    const WriterFolder w(L"write-kill");
    const std::filesystem::path& file = w.file;
    ASSERT_NE(w.texts[0], w.texts[1]);

    const std::wstring eventName =
        L"VindelgangWriterReady" + std::to_wstring(GetCurrentProcessId());
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
    ASSERT_NE(ready, nullptr);

    std::mt19937 random(20021323u);
    std::uniform_int_distribution<int> delay(0, 12);  // milliseconds after the first write
    int leftovers = 0;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ResetEvent(ready);
        HANDLE child = StartWriter(file, eventName);
        ASSERT_NE(child, nullptr) << "cannot start the writer (error " << GetLastError() << ")";
        const DWORD waited = WaitForSingleObject(ready, 60000);
        Sleep(static_cast<DWORD>(delay(random)));
        TerminateProcess(child, 9);
        // Gone before the next one starts, however busy the machine.
        const DWORD ended = WaitForSingleObject(child, 30000);
        CloseHandle(child);
        ASSERT_EQ(ended, WAIT_OBJECT_0) << "the killed writer did not end";
        ASSERT_EQ(waited, WAIT_OBJECT_0) << "the writer never finished its first write";

        const auto text = ReadFileBytes(file.wstring());
        ASSERT_TRUE(text) << "the settings file is gone";
        ASSERT_TRUE(w.HoldsOneOfTheTexts(*text)) << "the file holds:\n" << *text;
        // What the killed write left is no settings file: reading gives the file's record.
        TSettings read;
        ReadSettingsFrom(file, read);
        EXPECT_EQ(read.PauseSek, *text == w.texts[0] ? 10 : 33);
        if (!OtherFiles(w.folder).empty()) {
            ++leftovers;
        }

        // The next write, by this program, removes the leftovers. It writes the other record:
        // a write that would change nothing leaves the file alone.
        const int next = *text == w.texts[0] ? 1 : 0;
        WriteSettingsTo(file, WriterRecord(next));
        ASSERT_EQ(ReadFileBytes(file.wstring()), w.texts[next]);
        const auto others = OtherFiles(w.folder);
        ASSERT_TRUE(others.empty()) << "left after the next write: " << Utf8(others.front());
    }
    CloseHandle(ready);
    // How often a kill came in the middle of a write (the test is only worth something if some
    // did): printed for the record, not checked, since it depends on the machine's speed.
    std::printf("write-kill: %d of %d kills left a temporary file behind\n", leftovers, Rounds);
}

// Two writers saving at the same moment, as two settings dialogs' OK may: neither loses its
// temporary file to the other's clean-up of leftovers, so every save succeeds, and the file
// is one whole text at the end with nothing left beside it.
TEST(SettingsWriteKill, TwoWritersAtOnceBothSaveEveryTime) {
    const WriterFolder w(L"two-writers");
    const std::wstring noEvent = L"VindelgangNoEvent" + std::to_wstring(GetCurrentProcessId());
    HANDLE children[2] = {};
    for (int i = 0; i < 2; ++i) {
        // The second starts from the other record, so the two mostly change the file.
        children[i] = StartWriter(w.file, noEvent + L" 400 " + std::to_wstring(i));
        ASSERT_NE(children[i], nullptr) << "cannot start the writer (error " << GetLastError() << ")";
    }
    for (HANDLE child : children) {
        EXPECT_EQ(WaitForSingleObject(child, 120000), WAIT_OBJECT_0) << "a writer did not finish";
        DWORD status = 99;
        GetExitCodeProcess(child, &status);
        EXPECT_EQ(status, 0u) << "a writer's save failed (its message is on standard error)";
        CloseHandle(child);
    }
    const auto text = ReadFileBytes(w.file.wstring());
    ASSERT_TRUE(text) << "the settings file is gone";
    EXPECT_TRUE(w.HoldsOneOfTheTexts(*text)) << "the file holds:\n" << *text;
    const auto others = OtherFiles(w.folder);
    EXPECT_TRUE(others.empty()) << "left beside the file: " << Utf8(others.front());
}

}  // namespace
}  // namespace vg::test
