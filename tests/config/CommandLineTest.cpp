#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "config/Globals.h"

namespace vg {
namespace {

// Windows 1234 (child of 777), 777 and 555 (top level); every other handle names no window.
class FakeWindows : public WindowQueries {
  public:
    bool IsWindow(std::intptr_t window) override {
        calls.push_back("IsWindow " + std::to_string(window));
        return parents_.count(window) != 0;
    }
    std::intptr_t GetParent(std::intptr_t window) override {
        calls.push_back("GetParent " + std::to_string(window));
        const auto found = parents_.find(window);
        return found == parents_.end() ? 0 : found->second;
    }
    std::vector<std::string> calls;

  private:
    std::map<std::intptr_t, std::intptr_t> parents_ = {{1234, 777}, {777, 0}, {555, 0}};
};

struct Case {
    std::vector<std::string> params;
    TRunMode mode;
    std::int32_t colonHandle;
    std::int32_t param2Handle;
    std::intptr_t parentWindow;
};

const Case kCases[] = {
    {{}, rmSetup, 0, 0, 0},
    {{"/s"}, rmSaver, 0, 0, 0},
    {{"-S"}, rmSaver, 0, 0, 0},
    {{"s"}, rmSaver, 0, 0, 0},
    {{"SAVE"}, rmSaver, 0, 0, 0},
    {{"/p"}, rmPreview, 0, 0, 0},
    {{"-p"}, rmPreview, 0, 0, 0},
    {{"P"}, rmPreview, 0, 0, 0},
    {{"/c:1234"}, rmSetup, 1234, 0, 777},
    {{"-C"}, rmSetup, 0, 0, 0},
    {{"CONFIG"}, rmSetup, 0, 0, 0},
    {{"/a"}, rmChangePassword, 0, 0, 0},
    {{"-a"}, rmChangePassword, 0, 0, 0},
    {{"A"}, rmChangePassword, 0, 0, 0},
    {{""}, rmSetup, 0, 0, 0},
    {{"/X"}, rmSaver, 0, 0, 0},
    {{"-x"}, rmSaver, 0, 0, 0},
    {{"Q"}, rmSaver, 0, 0, 0},
    {{"/"}, rmSaver, 0, 0, 0},
    {{"-"}, rmSaver, 0, 0, 0},
    {{"/ S"}, rmSaver, 0, 0, 0},
    {{"C:\\TEMP"}, rmSetup, 0, 0, 0},
    {{"/c", "1234"}, rmSetup, 0, 1234, 777},
    {{"/c:99", "1234"}, rmSetup, 99, 1234, 0},
    {{"/c:0", "1234"}, rmSetup, 0, 1234, 777},
    {{"/c", "555"}, rmSetup, 0, 555, 0},
    {{"/c", "4242"}, rmSetup, 0, 4242, 0},
    {{"/c", "$4D2"}, rmSetup, 0, 1234, 777},
    {{"/c", "0x4d2"}, rmSetup, 0, 1234, 777},
    {{"/c", "x4d2"}, rmSetup, 0, 1234, 777},
    {{"/c: 1234"}, rmSetup, 1234, 0, 777},
    {{"/c:12:34"}, rmSetup, 0, 0, 0},
    {{"/c", "window"}, rmSetup, 0, 0, 0},
    {{"/p", "1234"}, rmPreview, 0, 1234, 1234},
    {{"/p:1234"}, rmPreview, 1234, 0, 1234},
    {{"/p", "4242"}, rmPreview, 0, 4242, 4242},
    {{"/a", "1234"}, rmChangePassword, 0, 1234, 1234},
    {{"/a:1234"}, rmChangePassword, 1234, 0, 1234},
    {{"/s:1234", "99"}, rmSaver, 1234, 99, 1234},
    {{"/p", "$FFFFFFFF"}, rmPreview, 0, -1, -1},
    {{"/p", "-5"}, rmPreview, 0, -5, -5},
    {{"/p", "2147483648"}, rmPreview, 0, 0, 0},
};

TEST(ParseCommandLine, RunModeAndHandles) {
    for (const Case& c : kCases) {
        std::string line;
        for (const auto& p : c.params)
            line += p + " ";
        FakeWindows windows;
        ParseCommandLine(c.params, windows);
        EXPECT_EQ(RunMode, c.mode) << line;
        EXPECT_EQ(ColonHandle, c.colonHandle) << line;
        EXPECT_EQ(Param2Handle, c.param2Handle) << line;
        EXPECT_EQ(ParentWindow, c.parentWindow) << line;
        // The window questions belong to setup mode alone.
        if (c.mode != rmSetup) {
            EXPECT_TRUE(windows.calls.empty()) << line;
        }
    }
}

TEST(ParseCommandLine, AsksAboutTheWindowThenItsParent) {
    FakeWindows windows;
    ParseCommandLine({"/c:1234"}, windows);
    EXPECT_EQ(windows.calls,
              (std::vector<std::string>{"IsWindow 1234", "GetParent 1234", "IsWindow 777"}));

    FakeWindows none;
    ParseCommandLine({"/c"}, none);
    EXPECT_TRUE(none.calls.empty()) << "no handle, no question";
}

TEST(ParseCommandLine, ParametersAreUpperCasedInTheAsciiLettersOnly) {
    FakeWindows windows;
    ParseCommandLine({"/c:abc", "z\xC3\xA6x", "ignored"}, windows);
    EXPECT_EQ(Param1, "/C:ABC");
    EXPECT_EQ(Param2, "Z\xC3\xA6X");
    ParseCommandLine({}, windows);
    EXPECT_EQ(Param1, "");
    EXPECT_EQ(Param2, "");
}

TEST(SplitCommandLine, AsTheClassicParamStr) {
    struct SplitCase {
        std::string line;
        std::vector<std::string> params;
    };
    const SplitCase cases[] = {
        {"", {}},
        {"vindelgang.scr", {}},
        {"vindelgang.scr /s", {"/s"}},
        {"\"C:\\Program Files\\Vindelgang.scr\" /p 1234", {"/p", "1234"}},
        {"x.scr   /c:1234   ", {"/c:1234"}},
        {"x.scr\t/c\t\t55", {"/c", "55"}},
        {"x.scr \"a b\" c", {"a b", "c"}},
        {"x.scr a\"b c\"d", {"ab cd"}},
        {"x.scr \"\" /s", {"/s"}},
        {"x.scr \"\"", {}},
        {"x.scr a \"\" \"\"  b", {"a", "b"}},
        {"x.scr \"\"abc", {"abc"}},
        {"x.scr \"\"\"a b\"", {"a b"}},
        {"x.scr a\"\"b", {"ab"}},
        {"x.scr /s \"", {"/s"}},
        {"x.scr a\\\"b c\"", {"a\\b c"}},
        {"x.scr \"unterminated quote", {"unterminated quote"}},
        {"\"x y.scr\"/s", {}},
        {"x.scr\x01/s", {"/s"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(SplitCommandLine(c.line), c.params) << c.line;
    }
}

}  // namespace
}  // namespace vg
