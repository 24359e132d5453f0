#include "config/Globals.h"

#include "config/AsciiText.h"
#include "config/IntegerText.h"

namespace vg {

TRunMode RunMode = rmSaver;
std::string Param1;
std::string Param2;
std::int32_t ColonHandle = 0;
std::int32_t Param2Handle = 0;
std::intptr_t ParentWindow = 0;

namespace {

// "/X", "-X", or X as the first character.
bool SelectsLetter(std::string_view param, char letter) {
    if (param.size() >= 2 && (param[0] == '/' || param[0] == '-') && param[1] == letter) {
        return true;
    }
    return !param.empty() && param[0] == letter;
}

bool IsSeparator(char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would split
    // UTF-8 parameters.
    return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

void ParseCommandLine(const std::vector<std::string>& params, WindowQueries& windows) {
    Param1 = params.size() > 0 ? UpperCase(params[0]) : std::string();
    Param2 = params.size() > 1 ? UpperCase(params[1]) : std::string();

    // Every test runs; a later pass overrides an earlier one.
    RunMode = rmSaver;
    if (SelectsLetter(Param1, 'A'))
        RunMode = rmChangePassword;
    if (SelectsLetter(Param1, 'P'))
        RunMode = rmPreview;
    if (SelectsLetter(Param1, 'C') || Param1.empty())
        RunMode = rmSetup;
    if (SelectsLetter(Param1, 'S'))
        RunMode = rmSaver;

    ColonHandle = 0;
    Param2Handle = 0;
    if (const std::size_t colon = Param1.find(':'); colon != std::string::npos) {
        ColonHandle = StrToIntDef(std::string_view(Param1).substr(colon + 1), 0);
    }
    if (!Param2.empty())
        Param2Handle = StrToIntDef(Param2, 0);

    // A nonzero handle after the colon wins: "/c:1234" gives 1234 whatever follows, while "/p
    // 1234" falls back to the second parameter.
    ParentWindow = ColonHandle != 0 ? ColonHandle : Param2Handle;

    // The setup dialog is owned by the parent of the window it was started for.
    if (RunMode == rmSetup && ParentWindow != 0) {
        // A window without a parent yields 0 here, so setup then runs unowned.
        ParentWindow = windows.IsWindow(ParentWindow) ? windows.GetParent(ParentWindow) : 0;
        if (!windows.IsWindow(ParentWindow))
            ParentWindow = 0;
    }
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> items;
    std::size_t i = 0;
    const auto skipSeparators = [&] {
        while (i < commandLine.size() && IsSeparator(commandLine[i]))
            ++i;
    };
    while (true) {
        // Pairs of quotes before an item are passed over, so "" never makes an empty item.
        skipSeparators();
        while (commandLine.substr(i, 2) == "\"\"") {
            i += 2;
            skipSeparators();
        }
        if (i >= commandLine.size())
            break;
        std::string item;
        bool quoted = false;
        while (i < commandLine.size() && (quoted || !IsSeparator(commandLine[i]))) {
            if (commandLine[i] == '"') {
                quoted = !quoted;
            } else {
                item += commandLine[i];
            }
            ++i;
        }
        // Only a quote left open at the end can leave an item empty; it ends the list.
        if (item.empty())
            break;
        items.push_back(std::move(item));
    }
    if (!items.empty())
        items.erase(items.begin());
    return items;
}

}  // namespace vg
