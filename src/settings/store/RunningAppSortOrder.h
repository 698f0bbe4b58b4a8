#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The order of running applications in the dock, on the shelf's open-apps page and among open group members.
enum class RunningAppSortOrder { processStartTime, alphabetical };

//: Running apps sort order
QUAYLINE_OPTION_ENUMERATION(RunningAppSortOrder, json,
                            {RunningAppSortOrder::processStartTime, "processStartTime", "Process Start Time"},
                            {RunningAppSortOrder::alphabetical, "alphabetical", "A to Z"});

} // namespace quayline
