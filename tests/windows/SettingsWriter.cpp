// vindelgang-settings-writer.exe FILE EVENT
// Writes the settings file FILE through the program's own writer, over and over, alternating
// between two records, until it is killed. After the first write it sets the named event EVENT,
// so the test knows that the file exists and that writes are under way.
#include <windows.h>

#include <cstdio>
#include <exception>

#include "config/SettingsFile.h"
#include "tests/windows/SettingsWriterRecords.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fwprintf(stderr, L"usage: vindelgang-settings-writer FILE EVENT\n");
        return 2;
    }
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    try {
        for (int round = 0;; ++round) {
            vg::WriteSettingsTo(argv[1], vg::test::WriterRecord(round));
            if (round == 0 && ready) {
                SetEvent(ready);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "settings writer: %s\n", error.what());
    }
    return 1;
}
