#include "config/Settings.h"

namespace vg {

TSettings Settings;

}  // namespace vg
