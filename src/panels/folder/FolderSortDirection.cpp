/*
 * Resolves a folder's sort from three per-folder settings maps keyed by path, and supplies the
 * translated tooltip for a direction.
 */
#include "panels/folder/FolderSortDirection.h"

#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>

namespace quayline {

QString folderSortDirectionTooltip(FolderSortDirection direction) {
    switch (direction) {
    case FolderSortDirection::ascending:
        //: Folder sort direction tooltip
        return QCoreApplication::translate("Quayline", "Ascending");
    case FolderSortDirection::descending:
        //: Folder sort direction tooltip
        return QCoreApplication::translate("Quayline", "Descending");
    // Leaves the switch for the shared return below, which also covers a value outside the
    // enumerators.
    case FolderSortDirection::none:
        break;
    }
    //: Folder sort direction tooltip
    return QCoreApplication::translate("Quayline", "No sorting");
}

FolderSort FolderSort::forFolder(const std::optional<QString>& path) {
    FolderSort sort;
    if (!path) return sort;
    const auto orders = SettingsStore::read(SettingsKeys::folderSortOrders());
    if (const auto found = orders.find(*path); found != orders.end()) sort.order = found->second;
    const auto reversed = SettingsStore::read(SettingsKeys::folderSortReversed());
    // An entry stored as false counts the same as no entry, so the default direction stays.
    if (const auto found = reversed.find(*path); found != reversed.end() && found->second)
        sort.direction = FolderSortDirection::ascending;
    // Read last because it overrides the reversal: a folder both reversed and disabled ends up
    // `none`, with its stored order still filled in.
    const auto disabled = SettingsStore::read(SettingsKeys::folderSortDisabled());
    if (const auto found = disabled.find(*path); found != disabled.end() && found->second)
        sort.direction = FolderSortDirection::none;
    return sort;
}

} // namespace quayline
