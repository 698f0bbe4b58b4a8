#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The software-update channel the user follows.
enum class UpdateChannel { stable, beta };

//: Update channel name
QUAYLINE_OPTION_ENUMERATION(UpdateChannel, rawValue, {UpdateChannel::stable, "stable", "Stable"},
                            {UpdateChannel::beta, "beta", "Beta"});

} // namespace quayline
