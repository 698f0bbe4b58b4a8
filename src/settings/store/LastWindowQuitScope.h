#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// Which apps are quit when their last tracked window closes.
enum class LastWindowQuitScope { allApps, selectedApps, allAppsExcept };

//: Last window quit scope option
QUAYLINE_OPTION_ENUMERATION(LastWindowQuitScope, rawValue, {LastWindowQuitScope::allApps, "allApps", "All Apps"},
                            {LastWindowQuitScope::selectedApps, "selectedApps", "Selected Apps"},
                            {LastWindowQuitScope::allAppsExcept, "allAppsExcept", "All Apps Except Selected"});

} // namespace quayline
