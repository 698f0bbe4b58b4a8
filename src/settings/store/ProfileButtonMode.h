#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// What scrolling over the profile button (and the shelf's page switcher) does: open a picker panel above the
// dock, or change the profile or page in place.
enum class ProfileButtonMode { panel, inline_ };

//: Profile button scroll mode
QUAYLINE_OPTION_ENUMERATION(ProfileButtonMode, json, {ProfileButtonMode::panel, "panel", "Panel"},
                            {ProfileButtonMode::inline_, "inline", "Inline"});

} // namespace quayline
