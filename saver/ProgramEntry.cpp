#include "saver/ProgramEntry.h"

#include "config/IntegerText.h"

namespace vg {

void RunChangePassword(PasswordChangeService& service, const std::string& param2) {
    if (!service.LoadLibrary()) {
        return;
    }
    if (service.HasEntryPoint()) {
        std::int32_t window = 0;
        try {
            window = StrToInt(param2);  // strictly: no default here
        } catch (...) {
            service.FreeLibrary();
            throw;
        }
        // "SCRSAVE" names the password provider's registry key.
        service.ChangePassword("SCRSAVE", window);
    }
    service.FreeLibrary();
}

}  // namespace vg
