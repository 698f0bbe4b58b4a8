#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// Where the file tray sends files.
enum class FileTrayShareTarget { airDrop, customApp };

QUAYLINE_OPTION_ENUMERATION(FileTrayShareTarget, rawValue, {FileTrayShareTarget::airDrop, "airDrop"},
                            {FileTrayShareTarget::customApp, "customApp"});

} // namespace quayline
