/*
 * Filters the visible desktop entries by folded name, sorts the matches with the header's
 * collator, then cuts the list.
 */
#include "core/AppSearchGathering.h"

#include "platform/DesktopEntries.h"

namespace quayline {

QList<AppSearchItem> gatherApplications(const platform::DesktopEntries& entries, const std::optional<QString>& text) {
    const QString needle = text ? foldedForComparison(*text) : QString();
    QList<AppSearchItem> items;
    for (const platform::DesktopEntry& entry : entries.entries()) {
        if (entry.noDisplay || !entry.name || entry.name->isEmpty()) continue;
        if (text && !foldedForComparison(*entry.name).contains(needle)) continue;
        items.append({*entry.name, entry.path, entry.id, entry.icon});
    }
    sortByDisplayName(items, [](const AppSearchItem& item) { return item.name; });
    // Cutting after the sort keeps the first names in order; an earlier cut would keep whichever
    // entries were enumerated first.
    if (items.size() > appSearchMaximumResults) items.resize(appSearchMaximumResults);
    return items;
}

} // namespace quayline
