#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// Which application reveals and opens files, folders and the Trash.
enum class PreferredFileManager { systemDefault, finder, custom };

QUAYLINE_OPTION_ENUMERATION(PreferredFileManager, rawValue, {PreferredFileManager::systemDefault, "systemDefault"},
                            {PreferredFileManager::finder, "finder"}, {PreferredFileManager::custom, "custom"});

} // namespace quayline
