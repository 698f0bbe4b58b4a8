/*
 * Supplies an empty appearance block, which adds nothing to the joined catalog.
 */
#include "settings/ui/search/SettingsSearchCatalog.h"

namespace quayline {

const SettingsSearchCatalog::Items& SettingsSearchCatalog::appearanceItems() {
    static const Items rows;
    return rows;
}

} // namespace quayline
