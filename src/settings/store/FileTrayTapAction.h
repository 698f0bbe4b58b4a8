#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// What clicking a file in the file tray does.
enum class FileTrayTapAction { open, showInFinder };

QUAYLINE_OPTION_ENUMERATION(FileTrayTapAction, rawValue, {FileTrayTapAction::open, "open"},
                            {FileTrayTapAction::showInFinder, "showInFinder"});

} // namespace quayline
