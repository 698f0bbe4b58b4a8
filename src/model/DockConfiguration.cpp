/*
 * Reads, writes and edits the flat pinned list of a dock. Zone edits follow one path: the list is
 * split into three plain lists without boundary items, one of them is changed, and joining puts
 * the boundaries back where a zone has content. App edits work on the list itself and look into
 * groups one level down. The static functions hold no state: an edit changes the caller's vector
 * in place, so iterators and references into it do not survive the call.
 */
#include "model/DockConfiguration.h"

#include "platform/FileViewer.h"

#include <QJsonArray>

#include <algorithm>

namespace quayline {

namespace {

using Kind = DockItem::Kind;

bool isBoundary(const DockItem& item, DockZoneEdge edge) {
    return item.kind == Kind::zoneBoundary && item.edge == edge;
}

bool hasId(const std::vector<DockItem>& items, const QString& itemId) {
    return std::any_of(items.begin(), items.end(), [&](const DockItem& item) { return item.id() == itemId; });
}

// An item without an app key matches nothing, not even an empty `appKey`, because an empty
// optional is unequal to any value.
bool hasAppKey(const DockItem& item, const QString& appKey) {
    return item.kind == Kind::app && item.appKey() == appKey;
}

std::vector<DockItem>::iterator findById(std::vector<DockItem>& items, const QString& itemId) {
    return std::find_if(items.begin(), items.end(), [&](const DockItem& item) { return item.id() == itemId; });
}

} // namespace

QJsonObject DockConfiguration::toJson() const {
    std::vector<QJsonValue> items;
    items.reserve(pinnedItems.size());
    for (const DockItem& item : pinnedItems)
        items.emplace_back(item.toJson());
    QJsonArray array;
    // The unread elements are merged in only here, after all readable items are converted, because
    // their stored positions are counted in readable items.
    for (QJsonValue& item : StoredElementKeeper::withUnread(std::move(items), unreadPinnedItems))
        array.append(std::move(item));
    return QJsonObject{{QStringLiteral("pinnedItems"), array}};
}

std::optional<DockConfiguration> DockConfiguration::fromJson(const QJsonObject& object, QString* error) {
    const QJsonValue value = object.value(QLatin1String("pinnedItems"));
    // Only a missing or non-array "pinnedItems" fails the whole read, and `error` may be null. A
    // bad element further down never does.
    if (value.isUndefined()) {
        if (error) *error = QStringLiteral("Key not found: pinnedItems");
        return std::nullopt;
    }
    if (!value.isArray()) {
        if (error) *error = QStringLiteral("Type mismatch: pinnedItems is not an array");
        return std::nullopt;
    }
    DockConfiguration configuration;
    for (const QJsonValue& element : value.toArray()) {
        // The position kept with an unreadable element is the number of readable items before it.
        // Stored [A, bad, B] gives `pinnedItems` [A, B] and the unread entry {1, bad}; two bad
        // elements in a row share one position and keep their order in the list.
        if (auto item = element.isObject() ? DockItem::fromJson(element.toObject()) : std::nullopt)
            configuration.pinnedItems.push_back(std::move(*item));
        else
            configuration.unreadPinnedItems.push_back({configuration.pinnedItems.size(), element});
    }
    return configuration;
}

std::vector<DockItem> DockConfiguration::defaultPinnedItems(const std::vector<DockItem>& nativeDockDefaultAppItems) {
    // There is no trailing boundary, so everything from the file viewer on belongs to the center
    // zone.
    std::vector<DockItem> items{DockItem::widgetStackReference(QStringLiteral("default-now-playing")),
                                DockItem::widgetStackReference(QStringLiteral("default-weather")),
                                DockItem::zoneBoundary(DockZoneEdge::leading),
                                DockItem::app(platform::FileViewer::fileViewerBundleIdentifier(),
                                              platform::FileViewer::fileViewerDisplayName())};
    items.insert(items.end(), nativeDockDefaultAppItems.begin(), nativeDockDefaultAppItems.end());
    return items;
}

std::size_t DockConfiguration::shownItemCount() const {
    return std::size_t(std::count_if(pinnedItems.begin(), pinnedItems.end(),
                                     [](const DockItem& item) { return item.kind != DockItem::Kind::zoneBoundary; }));
}

// The first boundary of each edge counts. With L and T for the leading and trailing boundary, [A,
// L, B, T, C] gives leading [A], center [B], trailing [C]; without boundaries everything is
// center.
DockConfiguration::Zones DockConfiguration::splitZones(const std::vector<DockItem>& items) {
    std::optional<std::size_t> leadingIndex;
    std::optional<std::size_t> trailingIndex;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!leadingIndex && isBoundary(items[i], DockZoneEdge::leading)) leadingIndex = i;
        if (!trailingIndex && isBoundary(items[i], DockZoneEdge::trailing)) trailingIndex = i;
    }
    Zones zones;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Boundaries go into no zone, repeated ones included, so joinZones can write fresh ones
        // without doubling them.
        if (items[i].kind == Kind::zoneBoundary) continue;
        // The leading test comes first and wins when the boundaries are in reverse order: in [A,
        // T, B, L, C], A and B are leading, C is trailing and the center is empty.
        if (leadingIndex && i < *leadingIndex)
            zones.leading.push_back(items[i]);
        else if (trailingIndex && i > *trailingIndex)
            zones.trailing.push_back(items[i]);
        else
            zones.center.push_back(items[i]);
    }
    return zones;
}

// An empty outer zone gets no boundary: leading [], center [B], trailing [C] becomes [B, T, C].
// The inputs must hold no boundary items, or splitting the result would not give the same zones
// back.
std::vector<DockItem> DockConfiguration::joinZones(const std::vector<DockItem>& leading,
                                                   const std::vector<DockItem>& center,
                                                   const std::vector<DockItem>& trailing) {
    std::vector<DockItem> items(leading);
    if (!leading.empty()) items.push_back(DockItem::zoneBoundary(DockZoneEdge::leading));
    items.insert(items.end(), center.begin(), center.end());
    if (!trailing.empty()) items.push_back(DockItem::zoneBoundary(DockZoneEdge::trailing));
    items.insert(items.end(), trailing.begin(), trailing.end());
    return items;
}

// The index at which an insertion becomes the last center item: 3 in [A, L, B, T, C], just before
// T. Without a trailing boundary it is the size of the list.
std::size_t DockConfiguration::centerZoneEndIndex(const std::vector<DockItem>& items) {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [](const DockItem& item) { return isBoundary(item, DockZoneEdge::trailing); });
    return std::size_t(found - items.begin());
}

// Center is also the answer for an unknown id and for a boundary's id, so the result does not
// prove that the item exists.
DockZonePlacement DockConfiguration::zonePlacement(const std::vector<DockItem>& items, const QString& itemId) {
    const Zones zones = splitZones(items);
    if (hasId(zones.leading, itemId)) return DockZonePlacement::leading;
    if (hasId(zones.trailing, itemId)) return DockZonePlacement::trailing;
    return DockZonePlacement::center;
}

void DockConfiguration::moveItemToZone(std::vector<DockItem>& items, DockZonePlacement placement,
                                       const QString& itemId) {
    Zones zones = splitZones(items);
    // The item is copied out before the erase below, which would otherwise destroy the only copy.
    std::optional<DockItem> kept;
    for (auto* zone : {&zones.leading, &zones.center, &zones.trailing}) {
        const auto found = findById(*zone, itemId);
        if (found != zone->end()) {
            kept = *found;
            break;
        }
    }
    // An unknown id or a boundary's id leaves the list exactly as it was, without the normalising
    // that a split and join brings.
    if (!kept) return;
    // Erases every item with this id in all zones, so duplicates shrink to the one copy that is
    // put back.
    for (auto* zone : {&zones.leading, &zones.center, &zones.trailing})
        std::erase_if(*zone, [&](const DockItem& item) { return item.id() == itemId; });
    switch (placement) {
    case DockZonePlacement::leading:
        zones.leading.push_back(std::move(*kept));
        break;
    case DockZonePlacement::center:
        zones.center.push_back(std::move(*kept));
        break;
    case DockZonePlacement::trailing:
        // Into the trailing zone the item goes first, into the others last, so from either side it
        // lands next to the center. Moving B to trailing in [A, L, B, T, C] gives [A, L, T, B, C].
        zones.trailing.insert(zones.trailing.begin(), std::move(*kept));
        break;
    }
    items = joinZones(zones.leading, zones.center, zones.trailing);
}

// List order decides when a key occurs twice: a group placed before a top-level item with the same
// key is reported, and the other way round.
DockConfiguration::AppKeyLocation DockConfiguration::appKeyLocation(const std::vector<DockItem>& items,
                                                                    const QString& appKey) {
    for (const DockItem& item : items) {
        if (item.kind == Kind::appGroup) {
            for (const DockItem& member : item.items)
                if (hasAppKey(member, appKey)) return {AppKeyLocation::Kind::group, item.itemId, item.name};
        } else if (hasAppKey(item, appKey)) {
            return {AppKeyLocation::Kind::topLevel, {}, {}};
        }
    }
    return {};
}

// Returns a copy, which stays valid when the caller goes on to change the list.
std::optional<DockItem> DockConfiguration::appItem(const std::vector<DockItem>& items, const QString& appKey) {
    for (const DockItem& item : items) {
        if (item.kind == Kind::appGroup) {
            for (const DockItem& member : item.items)
                if (hasAppKey(member, appKey)) return member;
        } else if (hasAppKey(item, appKey)) {
            return item;
        }
    }
    return std::nullopt;
}

QSet<QString> DockConfiguration::topLevelAppKeys(const std::vector<DockItem>& items) {
    QSet<QString> keys;
    for (const DockItem& item : items)
        if (const auto key = item.appKey()) keys.insert(*key);
    return keys;
}

QSet<QString> DockConfiguration::allAppKeys(const std::vector<DockItem>& items) {
    QSet<QString> keys;
    for (const DockItem& item : items)
        for (const QString& key : item.nestedAppKeys())
            keys.insert(key);
    return keys;
}

// Copies of the app inside groups stay, unlike in removeAppEverywhere.
void DockConfiguration::removeTopLevelApps(std::vector<DockItem>& items, const QString& appKey) {
    std::erase_if(items, [&](const DockItem& item) { return hasAppKey(item, appKey); });
}

QStringList DockConfiguration::removeAppEverywhere(std::vector<DockItem>& items, const QString& appKey) {
    QStringList orphanedIcons;
    std::vector<DockItem> result;
    for (const DockItem& item : items) {
        if (hasAppKey(item, appKey)) continue;
        if (item.kind == Kind::appGroup) {
            std::vector<DockItem> members = item.items;
            const auto removed = std::erase_if(members, [&](const DockItem& m) { return hasAppKey(m, appKey); });
            // A group that did not hold the app is kept as it is, even if it has no members.
            if (removed == 0) {
                result.push_back(item);
            } else if (!members.empty()) {
                // The rebuilt group keeps its id, so a later lookup by that id still finds it.
                result.push_back(DockItem::appGroup(item.itemId, item.name, std::move(members), item.customIconPath));
            } else if (item.customIconPath) {
                // The emptied group is dropped from the result, and its icon path is handed on
                // here because nothing in the list refers to it through that group any more.
                orphanedIcons << *item.customIconPath;
            }
            continue;
        }
        result.push_back(item);
    }
    items = std::move(result);
    return orphanedIcons;
}

QStringList DockConfiguration::moveAppIntoGroup(std::vector<DockItem>& items, const QString& appKey,
                                                const QString& groupItemId, std::optional<int> index) {
    // The copy must be taken before the removal below, which deletes every occurrence of the app.
    const std::optional<DockItem> app = appItem(items, appKey);
    if (!app) return {};
    const auto group = findById(items, groupItemId);
    if (group == items.end() || group->kind != Kind::appGroup) return {};
    // An app that is already a member stays where it is, even if `index` asks for another place.
    // This also means the removal below cannot empty the target group.
    if (std::any_of(group->items.begin(), group->items.end(), [&](const DockItem& m) { return hasAppKey(m, appKey); }))
        return {};
    const QStringList orphanedIcons = removeAppEverywhere(items, appKey);
    // Looked up again because removeAppEverywhere replaces the contents of the vector, which
    // leaves `group` dangling.
    const auto target = findById(items, groupItemId);
    if (target != items.end() && target->kind == Kind::appGroup) {
        auto& members = target->items;
        // The index counts the target's members. For a group of two, 0 to 2 are taken as given;
        // -1, 3 or no index append.
        if (index && *index >= 0 && std::size_t(*index) <= members.size())
            members.insert(members.begin() + *index, *app);
        else
            members.push_back(*app);
    }
    return orphanedIcons;
}

bool DockConfiguration::removeFromAppGroup(std::vector<DockItem>& items, const DockItem& member,
                                           const QString& groupItemId) {
    const auto group = findById(items, groupItemId);
    if (group == items.end() || group->kind != Kind::appGroup) return false;
    // The id is taken first because `member` may refer to an element of this very group, which the
    // erase moves or destroys.
    const QString memberId = member.id();
    const auto removed = std::erase_if(group->items, [&](const DockItem& m) { return m.id() == memberId; });
    if (removed == 0) return false;
    // A group does not outlive its last member. `group` is still valid here, since only its inner
    // list has changed so far.
    if (group->items.empty()) items.erase(group);
    return true;
}

} // namespace quayline
