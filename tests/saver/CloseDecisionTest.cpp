/*
 * Runs PasswordAllowsClose through a table of system states, from a key that does not open to a
 * wrong password. Each row is copied into a scripted PasswordServices, one call is made, and the
 * test compares the decision and whether the password dialog was reached. The fake also counts
 * what is held, so the same loop checks that key, library and cursor are back where they began on
 * each path, including the one where reading throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "saver/CloseDecision.h"

namespace vg {
namespace {

// Scripted answers; the log shows what was asked, in order.
class ScriptedPasswords : public PasswordServices {
  public:
    bool keyOpens = true;
    std::optional<std::int32_t> usePassword = 1;
    bool readThrows = false;
    bool libraryLoads = true;
    bool hasEntry = true;
    bool answer = false;
    int cursor = 0;  // show count relative to the start
    int librariesHeld = 0;
    bool keyHeld = false;
    bool verified = false;

    // The assignment is also the result, so a refused open reports false and leaves no key held.
    bool OpenDesktopKey() override { return keyHeld = keyOpens; }
    void CloseDesktopKey() override { keyHeld = false; }
    std::optional<std::int32_t> ReadUsePassword() override {
        if (readThrows) {
            throw std::runtime_error("Invalid data type for 'ScreenSaveUsePassword'");
        }
        return usePassword;
    }
    void ShowCursor(bool show) override { cursor += show ? 1 : -1; }
    bool LoadPasswordLibrary() override {
        // Only a successful load counts as held, so freeing after a failed load would leave -1 and
        // fail the check for 0.
        librariesHeld += libraryLoads ? 1 : 0;
        return libraryLoads;
    }
    bool HasVerifyEntry() override { return hasEntry; }
    bool VerifyPassword() override {
        verified = true;
        // This has to be checked during the call, because by the time PasswordAllowsClose returns
        // the cursor count is 0 again.
        EXPECT_EQ(cursor, 1) << "the cursor is visible while the password dialog is open";
        return answer;
    }
    void FreePasswordLibrary() override { --librariesHeld; }
};

TEST(PasswordAllowsClose, OnlyAWrongPasswordKeepsTheWindowOpen) {
    struct Case {
        const char* name;
        bool keyOpens;
        std::optional<std::int32_t> usePassword;
        bool readThrows;
        bool libraryLoads;
        bool hasEntry;
        bool answer;
        bool closes;
        bool asked;
    };
    const Case cases[] = {
        {"no key", false, 1, false, true, true, false, true, false},
        {"value missing or not a number", true, std::nullopt, false, true, true, false, true,
         false},
        {"value unreadable", true, 1, true, true, true, false, true, false},
        {"protection off", true, 0, false, true, true, false, true, false},
        {"no PASSWORD.CPL", true, 1, false, false, true, false, true, false},
        {"no entry point", true, 1, false, true, false, false, true, false},
        {"right password", true, 1, false, true, true, true, true, true},
        {"wrong password", true, 1, false, true, true, false, false, true},
        {"any non-zero value means on", true, -1, false, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        // A fresh fake per row keeps counts left by one case out of the next.
        ScriptedPasswords s;
        s.keyOpens = c.keyOpens;
        s.usePassword = c.usePassword;
        s.readThrows = c.readThrows;
        s.libraryLoads = c.libraryLoads;
        s.hasEntry = c.hasEntry;
        s.answer = c.answer;
        EXPECT_EQ(PasswordAllowsClose(s), c.closes) << c.name;
        EXPECT_EQ(s.verified, c.asked) << c.name;
        EXPECT_EQ(s.cursor, 0) << c.name << ": the cursor is hidden again";
        EXPECT_EQ(s.librariesHeld, 0) << c.name << ": the library is released";
        EXPECT_FALSE(s.keyHeld) << c.name << ": the key is closed";
    }
}

}  // namespace
}  // namespace vg
