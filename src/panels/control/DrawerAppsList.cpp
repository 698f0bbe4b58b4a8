/*
 * Picks a source list, then orders it: drawerItems() takes the stored items or builds defaults
 * from the profiles, and sends either through sortByDisplayName() when the order is alphabetical.
 * The defaults are not written back here, so they keep following the profiles until something is
 * stored. Removal works on the stored list alone, and canRemove() tells whether there is one.
 */
#include "panels/control/DrawerAppsList.h"

#include "model/DrawerAppKeys.h"
#include "model/WidgetStackKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCollator>

#include <algorithm>
#include <unordered_map>

namespace quayline {

std::vector<DockItem> DrawerAppsList::drawerItems(const std::vector<DockProfile>& profiles) {
    std::vector<DockItem> items = SettingsStore::read(SettingsKeys::drawerApps());
    // An empty stored list counts as none, so removing the last stored item brings the defaults
    // back.
    if (items.empty()) items = defaultDrawerItems(profiles);
    if (SettingsStore::read(SettingsKeys::drawerAppSortOrder()) == DrawerAppSortOrder::alphabetical)
        return sortByDisplayName(std::move(items));
    return items;
}

std::vector<DockItem> DrawerAppsList::defaultDrawerItems(const std::vector<DockProfile>& profiles) {
    std::vector<DockItem> held;
    // Holds indexes into held, not pointers, because push_back() may move the elements.
    std::unordered_map<QString, size_t> positions;
    for (const DockProfile& profile : profiles)
        for (const DockItem& item : profile.configuration.pinnedItems) {
            const bool taken = item.kind == DockItem::Kind::app ||
                               (item.kind == DockItem::Kind::file && item.path.endsWith(QStringLiteral(".app")));
            if (!taken) continue;
            const QString id = item.id();
            if (const auto found = positions.find(id); found != positions.end()) {
                DockItem& first = held[found->second];
                // The replacement keeps the first one's place: ids A, B, then A with an icon give
                // A with the icon, B. A later A with another icon changes nothing.
                if (!first.customIconPath && item.customIconPath) first = item;
                continue;
            }
            positions.emplace(id, held.size());
            held.push_back(item);
        }
    return held;
}

QString DrawerAppsList::displayName(const DockItem& item) {
    if (item.kind != DockItem::Kind::widgetStackReference) return item.displayName();
    for (const WidgetStackConfig& stack : SettingsStore::read(SettingsKeys::widgetStackLibrary()))
        if (stack.id == item.itemId) return stack.displayTitle();
    if (const auto stack = WidgetStackConfig::defaultStack(item.itemId)) return stack->displayTitle();
    return item.displayName();
}

std::vector<DockItem> DrawerAppsList::sortByDisplayName(std::vector<DockItem> items) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QString, DockItem>> named;
    named.reserve(items.size());
    for (DockItem& item : items) {
        // The name is taken before the item is moved from, and once per item, since for a widget
        // stack it costs a read of the library.
        QString name = displayName(item);
        named.emplace_back(std::move(name), std::move(item));
    }
    std::stable_sort(named.begin(), named.end(),
                     [&](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });
    std::vector<DockItem> sorted;
    sorted.reserve(named.size());
    for (auto& entry : named)
        sorted.push_back(std::move(entry.second));
    return sorted;
}

void DrawerAppsList::removeDrawerItem(const DockItem& item) {
    std::vector<DockItem> stored = SettingsStore::read(SettingsKeys::drawerApps());
    const QString id = item.id();
    std::erase_if(stored, [&](const DockItem& entry) { return entry.id() == id; });
    SettingsStore::write(SettingsKeys::drawerApps(), stored);
}

bool DrawerAppsList::canRemove() {
    return !SettingsStore::read(SettingsKeys::drawerApps()).empty();
}

} // namespace quayline
