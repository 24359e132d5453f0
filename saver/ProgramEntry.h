// The parts of the program entry that do not depend on the window system: where
// system libraries are loaded from, and the password-change mode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vg {

// The system directory as GetSystemDirectoryA gives it, a "\" appended unless it
// is empty or ends in one, then the file name.
std::string SystemLibraryPath(std::string_view systemDirectory, std::string_view fileName);

// The system's screen-saver password-change service ("PwdChangePasswordA" in MPR.DLL).
class PasswordChangeService {
  public:
    virtual ~PasswordChangeService() = default;
    virtual bool LoadLibrary() = 0;
    virtual bool HasEntryPoint() = 0;
    virtual void ChangePassword(const char* provider, std::int32_t window) = 0;
    virtual void FreeLibrary() = 0;
};

// Password-change mode. A missing library or entry point shows nothing; a Param2
// that is no number raises EConvertError (after the library is released), which
// ends the program with its message.
void RunChangePassword(PasswordChangeService& service, const std::string& param2);

}  // namespace vg
