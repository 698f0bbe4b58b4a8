/*
 * Joins the catalog's nine blocks of search rows into one list and hands it out. items() builds it
 * on the first call and keeps it, so texts translated into the rows stay in the language of that
 * moment.
 */
#include "settings/ui/search/SettingsSearchCatalog.h"

namespace quayline {

SettingsSearchCatalog::Items SettingsSearchCatalog::joinedItems() {
    Items joined;
    for (const Items* block : {&generalItems(), &dockItems(), &widgetItems(), &controlCenterItems(), &fileTrayItems(),
                               &appearanceItems(), &interactionsItems(), &previewItems(), &aboutItems()})
        joined.insert(joined.end(), block->begin(), block->end());
    return joined;
}

const SettingsSearchCatalog::Items& SettingsSearchCatalog::items() {
    static const Items final = [] {
        Items rows = joinedItems();
        // Clears icons and priorities that the blocks may have set, so no row outranks another by
        // priority.
        for (auto& row : rows) {
            row.icon.reset();
            row.priority = 0;
        }
        return rows;
    }();
    return final;
}

bool SettingsSearchCatalog::isAvailable(const tunewell::SettingsSearchItem&) {
    return true;
}

} // namespace quayline
