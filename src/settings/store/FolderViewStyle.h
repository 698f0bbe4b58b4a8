#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// How a pinned folder's contents are shown.
enum class FolderViewStyle { list, grid, accordion };

//: Folder view style
QUAYLINE_OPTION_ENUMERATION(FolderViewStyle, rawValue, {FolderViewStyle::list, "list", "List"},
                            {FolderViewStyle::grid, "grid", "Grid"},
                            {FolderViewStyle::accordion, "accordion", "Accordion"});

} // namespace quayline
