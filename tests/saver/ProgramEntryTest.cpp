/*
 * Checks that RunChangePassword hands the parsed window number to the password service once and
 * gives the library back on each way out, errors included. The fake balances loads against frees
 * in held, so a test reads 0 after a clean run, 1 after a forgotten release and -1 after a release
 * without a load.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/Errors.h"
#include "saver/ProgramEntry.h"

namespace vg {
namespace {

class FakePasswordChange : public PasswordChangeService {
  public:
    bool loads = true;
    bool hasEntry = true;
    int held = 0;
    int calls = 0;
    std::string provider;
    std::int32_t window = 0;

    bool LoadLibrary() override {
        // Adds 1 for a successful load and 0 for a failed one, which must not be freed.
        held += loads;
        return loads;
    }
    bool HasEntryPoint() override { return hasEntry; }
    void ChangePassword(const char* p, std::int32_t w) override {
        ++calls;
        provider = p;
        window = w;
    }
    void FreeLibrary() override { --held; }
};

TEST(RunChangePassword, CallsTheServiceWithTheWindowFromParam2) {
    struct Case {
        const char* param2;
        std::int32_t window;
    };
    // Hexadecimal is accepted with either prefix: 4D2 is 4 * 256 + 13 * 16 + 2 = 1234.
    const Case cases[] = {{"1234", 1234}, {"$4D2", 1234}, {"0X4D2", 1234}, {"-5", -5}};
    for (const Case& c : cases) {
        FakePasswordChange service;
        RunChangePassword(service, c.param2);
        EXPECT_EQ(service.calls, 1) << c.param2;
        EXPECT_EQ(service.provider, "SCRSAVE");
        EXPECT_EQ(service.window, c.window) << c.param2;
        EXPECT_EQ(service.held, 0) << "released";
    }
}

TEST(RunChangePassword, MissingPiecesShowNothingAndBadNumbersRaise) {
    FakePasswordChange noLibrary;
    noLibrary.loads = false;
    RunChangePassword(noLibrary, "nonsense");  // no number checked without the library
    EXPECT_EQ(noLibrary.calls, 0);
    EXPECT_EQ(noLibrary.held, 0);

    FakePasswordChange noEntry;
    noEntry.hasEntry = false;
    // The empty parameter would raise if it were parsed, so the entry point must be looked up
    // first.
    RunChangePassword(noEntry, "");
    EXPECT_EQ(noEntry.calls, 0);
    EXPECT_EQ(noEntry.held, 0);

    for (const char* bad : {"", ":1234", "12 ", "abc"}) {
        FakePasswordChange service;
        try {
            RunChangePassword(service, bad);
            ADD_FAILURE() << "no error for '" << bad << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(bad) + "' is not a valid integer value");
        }
        EXPECT_EQ(service.calls, 0) << bad;
        // The library was loaded before the number was parsed, so the release has to survive the
        // exception.
        EXPECT_EQ(service.held, 0) << bad;
    }
}

}  // namespace
}  // namespace vg
