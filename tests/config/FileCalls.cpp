// Reads or saves one file through the settings file's own calls, for tests that
// preload faults into it:
//     vg_file_calls save PATH TEXT   exit status 0 when replaced, 1 when it failed
//     vg_file_calls read PATH        prints the bytes; 0 loaded, 1 unreadable, 3 missing
#include <cstdio>
#include <cstring>
#include <string>

#include "config/FileReplace.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "save") == 0)
        return vg::ReplaceFileContents(argv[2], argv[3]) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "read") == 0) {
        std::string bytes;
        std::string reason;
        const vg::TFileLoad load = vg::ReadFileContents(argv[2], 1 << 20, bytes, reason);
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        std::fprintf(stderr, "%s", reason.c_str());
        return load == vg::TFileLoad::Loaded ? 0 : load == vg::TFileLoad::Missing ? 3 : 1;
    }
    std::fprintf(stderr, "usage: vg_file_calls save PATH TEXT | read PATH\n");
    return 2;
}
