// The part of the program entry that does not depend on the window system: the
// password-change mode.
#pragma once

#include <cstdint>
#include <string>

namespace vg {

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
