// `vindelgang --idle`: the saver that starts itself. What it decides, apart from the
// desktop's idle time that a platform's IdleMonitor reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/Settings.h"
#include "hack/HackOptions.h"

namespace vg {

// How long the session must be idle before the saver starts: --idle-after's seconds, else
// the settings' StartEfterMin minutes (held to 0..120). Nothing when that is 0: off.
std::optional<std::int64_t> IdleTimeoutMilliseconds(const HackOptions& options,
                                                    const TSettings& settings);

// The arguments (program name excluded) of the full-screen saver that --idle runs: the
// options that choose what and where it draws, passed on.
std::vector<std::string> IdleSaverArguments(const HackOptions& options);

}  // namespace vg
