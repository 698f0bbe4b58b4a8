/*
 * Hands the joined catalog an empty interactions block, so it adds no rows.
 */
#include "settings/ui/search/SettingsSearchCatalog.h"

namespace quayline {

const SettingsSearchCatalog::Items& SettingsSearchCatalog::interactionsItems() {
    static const Items rows;
    return rows;
}

} // namespace quayline
