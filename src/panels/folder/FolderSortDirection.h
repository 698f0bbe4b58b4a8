#pragma once

#include "settings/store/FolderSortOrder.h"

#include <QString>

#include <optional>

namespace quayline {

// `descending` keeps a sort order's natural order (newest, A to Z, largest first); `ascending` is its exact
// reverse, ties included; `none` keeps the order the entries came in.
enum class FolderSortDirection { ascending, descending, none };

// "Ascending", "Descending", "No sorting".
QString folderSortDirectionTooltip(FolderSortDirection direction);

// A folder's own sort, from the per-folder settings: its order (date modified without an entry), `ascending`
// when reversed, `none` when sorting is off for it, else `descending`. Without a path: date modified, descending.
struct FolderSort {
    FolderSortOrder order = FolderSortOrder::dateModified;
    FolderSortDirection direction = FolderSortDirection::descending;

    static FolderSort forFolder(const std::optional<QString>& path);
    bool operator==(const FolderSort&) const = default;
};

} // namespace quayline
