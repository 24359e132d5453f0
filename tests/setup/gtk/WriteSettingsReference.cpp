// write-settings-reference RECORD TARGET: reads RECORD as the programs read a
// settings file and writes that record into TARGET as WriteSettings writes it, so
// the interface tests can compare the settings program's file with the reference.
#include <cstdio>
#include <exception>

#include "config/SettingsFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write-settings-reference RECORD TARGET\n");
        return 2;
    }
    try {
        vg::TSettings record;
        vg::ReadSettingsFrom(argv[1], record);
        vg::WriteSettingsTo(argv[2], record);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
