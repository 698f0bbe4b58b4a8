/*
 * An empty block: the joined catalog gets no about rows from here.
 */
#include "settings/ui/search/SettingsSearchCatalog.h"

namespace quayline {

const SettingsSearchCatalog::Items& SettingsSearchCatalog::aboutItems() {
    static const Items rows;
    return rows;
}

} // namespace quayline
