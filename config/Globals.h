// The run mode and window handles taken from the screen-saver command line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/AsciiText.h"

namespace vg {

enum TRunMode : std::uint8_t { rmChangePassword = 0, rmPreview = 1, rmSetup = 2, rmSaver = 3 };

// Written only by ParseCommandLine.
extern TRunMode RunMode;
extern std::string Param1;
extern std::string Param2;
extern std::int32_t ColonHandle;
extern std::int32_t Param2Handle;
extern std::intptr_t ParentWindow;

// The two window questions that setup mode asks about the handle it is given.
struct WindowQueries {
    virtual bool IsWindow(std::intptr_t window) = 0;
    virtual std::intptr_t GetParent(std::intptr_t window) = 0;
    virtual ~WindowQueries() = default;
};

// Fills the globals above from the program's parameters (program name excluded).
void ParseCommandLine(const std::vector<std::string>& params, WindowQueries& windows);

// The program's parameters from its whole command line, split as the classic
// ParamStr splits them: white space (any character up to and including the
// space) separates, double quotes group and are removed, backslashes are
// ordinary characters, and pairs of quotes before an item are passed over (so ""
// is no item). The first item, the program name, is dropped.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

}  // namespace vg
