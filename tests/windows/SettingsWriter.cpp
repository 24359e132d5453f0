// vindelgang-settings-writer FILE EVENT [ROUNDS [FIRST]]
// Writes the settings file FILE through the program's own writer, over and over, alternating
// between two records (from record FIRST, default 0), until it is killed or, given ROUNDS,
// for that many writes. After the first write it sets the named event EVENT, so the test knows
// that the file exists and that writes are under way. A write that fails ends it with status 1.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <exception>

#include "config/SettingsFile.h"
#include "tests/windows/SettingsWriterRecords.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 3 || argc > 5) {
        std::fwprintf(stderr, L"usage: vindelgang-settings-writer FILE EVENT [ROUNDS [FIRST]]\n");
        return 2;
    }
    const long rounds = argc >= 4 ? std::wcstol(argv[3], nullptr, 10) : -1;
    const int first = argc >= 5 ? static_cast<int>(std::wcstol(argv[4], nullptr, 10)) : 0;
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    try {
        for (long round = 0; rounds < 0 || round < rounds; ++round) {
            vg::WriteSettingsTo(argv[1],
                                vg::test::WriterRecord(first + static_cast<int>(round % 2)));
            if (round == 0 && ready) {
                SetEvent(ready);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "settings writer: %s\n", error.what());
        return 1;
    }
    return 0;
}
