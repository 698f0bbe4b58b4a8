/*
 * The dock block is an empty list, built once and shared by reference.
 */
#include "settings/ui/search/SettingsSearchCatalog.h"

namespace quayline {

const SettingsSearchCatalog::Items& SettingsSearchCatalog::dockItems() {
    static const Items rows;
    return rows;
}

} // namespace quayline
