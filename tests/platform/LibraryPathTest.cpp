#include <gtest/gtest.h>

#include "platform/LibraryPath.h"

namespace vg {
namespace {

TEST(SystemLibraryPath, BackslashAppendedOnlyWhenMissing) {
    struct Case {
        const char* directory;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS\\SYSTEM\\MPR.DLL"},
        {"C:\\", "C:\\MPR.DLL"},
        {"", "MPR.DLL"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemLibraryPath(c.directory, "MPR.DLL"), c.expected);
    }
}

}  // namespace
}  // namespace vg
