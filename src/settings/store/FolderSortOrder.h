#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The sort attribute of a folder's listing.
enum class FolderSortOrder { dateModified, name, size, kind };

//: Folder sort option
QUAYLINE_OPTION_ENUMERATION(FolderSortOrder, rawValue, {FolderSortOrder::dateModified, "dateModified", "Date Modified"},
                            {FolderSortOrder::name, "name", "Name"}, {FolderSortOrder::size, "size", "Size"},
                            {FolderSortOrder::kind, "kind", "Kind"});

} // namespace quayline
