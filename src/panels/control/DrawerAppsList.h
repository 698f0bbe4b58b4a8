#pragma once

#include "model/DockItem.h"
#include "model/DockProfile.h"

#include <vector>

namespace quayline {

// The items of the drawer's pinned section: the user's `drawerApps`, or while there are none the apps pinned in
// the dock profiles, in stored order or by name as `drawerAppSortOrder` says. Read afresh on every call.
struct DrawerAppsList {
    DrawerAppsList() = delete;

    // `profiles` in the profile manager's order.
    static std::vector<DockItem> drawerItems(const std::vector<DockProfile>& profiles);
    // Every profile's app items and ".app" file items, profile after profile, first occurrence of an id kept (one
    // with a custom icon takes the place of a first one without).
    static std::vector<DockItem> defaultDrawerItems(const std::vector<DockProfile>& profiles);
    // Stable, by the localized case-insensitive order of displayName.
    static std::vector<DockItem> sortByDisplayName(std::vector<DockItem> items);
    // DockItem.displayName, with a widget stack's title from the library (or the built-in stack of that id).
    static QString displayName(const DockItem& item);
    // Drops every stored entry with the item's id and writes the list back, changed or not.
    static void removeDrawerItem(const DockItem& item);
    // Only stored items can be removed: the default list cannot.
    static bool canRemove();
};

} // namespace quayline
