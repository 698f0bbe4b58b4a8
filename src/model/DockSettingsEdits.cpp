// The pinned-item edits of the settings page's profile editor.
#include "model/DockProfileManager.h"

#include "core/DebugLogger.h"

#include <QCoreApplication>
#include <QUuid>

#include <algorithm>

namespace quayline {

namespace {

using Kind = DockItem::Kind;

void logEdit(const char* operation, const QString& details) {
    DebugLogger::log(QStringLiteral("[DockSettings] ") + QLatin1String(operation), details);
}

// The kinds appendPinnedItems lets in. A zone boundary is not among them, so an append never adds
// a boundary to the list.
bool isContentItem(const DockItem& item) {
    return item.kind == Kind::app || item.kind == Kind::folder || item.kind == Kind::file || item.kind == Kind::url ||
           item.kind == Kind::appGroup;
}

// An app without a key gives the empty string here, so in the duplicate checks below all keyless
// apps count as one and the same app.
QString appKeyOf(const DockItem& item) {
    return item.appKey().value_or(QString());
}

// The app keys of a group's own app members; apps of groups nested in it are not looked at.
QSet<QString> directMemberKeys(const DockItem& group) {
    QSet<QString> keys;
    for (const DockItem& member : group.items)
        if (const auto key = member.appKey()) keys.insert(*key);
    return keys;
}

// The apps of the list in order, the first of each app key.
std::vector<DockItem> uniqueAppItems(const std::vector<DockItem>& items) {
    std::vector<DockItem> kept;
    QSet<QString> seen;
    for (const DockItem& item : items) {
        // Groups, folders and other entries that are not apps are dropped too, so a member list
        // built from this result holds apps alone.
        if (item.kind != Kind::app) continue;
        const QString key = appKeyOf(item);
        // The first entry wins with all its own settings: keys [a, b, a] give the first a and b,
        // and the second a is lost.
        if (seen.contains(key)) continue;
        seen.insert(key);
        kept.push_back(item);
    }
    return kept;
}

// Puts the result of each item's appItems() in place of the item, in list order. Repeated apps
// stay in, so callers must weed out duplicates themselves.
std::vector<DockItem> flattenedApps(const std::vector<DockItem>& items) {
    std::vector<DockItem> apps;
    for (const DockItem& item : items) {
        const std::vector<DockItem> inside = item.appItems();
        apps.insert(apps.end(), inside.begin(), inside.end());
    }
    return apps;
}

// The items at `positions` go to `target` (a position of the list as it stands, its length meaning the end):
// behind every other item that stood before it, in front of every other one at or after it, in their own order.
std::vector<DockItem> movedByOffsets(const std::vector<DockItem>& list, const std::set<std::size_t>& positions,
                                     std::size_t target) {
    // For [A, B, C, D] with positions {0, 2} and target 3, B lands in `before`, A and C in
    // `moved`, D in `after`, which gives [B, A, C, D]. The target counts the list before anything
    // is taken out, so callers need not correct it for moved items in front of it. Moving one item
    // to its own position or the one right after it gives the same list back.
    std::vector<DockItem> before;
    std::vector<DockItem> moved;
    std::vector<DockItem> after;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (positions.contains(i))
            moved.push_back(list[i]);
        else
            (i < target ? before : after).push_back(list[i]);
    }
    before.insert(before.end(), moved.begin(), moved.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

// Looks at the given list alone, not inside groups. The iterator points into that list, so it must
// not be used once the list has been replaced or has grown.
std::vector<DockItem>::iterator findById(std::vector<DockItem>& items, const QString& id) {
    return std::find_if(items.begin(), items.end(), [&id](const DockItem& item) { return item.id() == id; });
}

} // namespace

// Offsets into this result are not offsets into the stored list, because the zone boundaries are
// left out. movePinnedItems turns such offsets into ids for that reason.
std::vector<DockItem> DockProfileManager::editablePinnedItems(const std::vector<DockItem>& items) {
    std::vector<DockItem> editable;
    std::copy_if(items.begin(), items.end(), std::back_inserter(editable),
                 [](const DockItem& item) { return item.kind != Kind::zoneBoundary; });
    return editable;
}

QString DockProfileManager::logDescription(const DockItem& item) {
    if (item.kind == Kind::app) return QStringLiteral("app(") + appKeyOf(item) + QLatin1Char(')');
    if (item.kind == Kind::appGroup) {
        // A QSet has no fixed order; sorting makes the same group log the same text each time.
        QStringList keys = directMemberKeys(item).values();
        keys.sort();
        // One arg() call with all three values fills the places in a single pass, so a group name
        // that itself contains "%3" is left as it is.
        return QStringLiteral("group(id:%1,name:%2,keys:[%3])").arg(item.id(), item.displayName(), keys.join(u','));
    }
    return item.typeName() + QLatin1Char('(') + item.id() + QLatin1Char(')');
}

QString DockProfileManager::describeDockItems(const std::vector<DockItem>& items) {
    QStringList parts;
    for (const DockItem& item : items)
        parts << logDescription(item);
    return parts.join(QStringLiteral(" | "));
}

// Offsets and destination count the list without zone boundaries, so they are translated to ids,
// which hold for the stored list as well. With [A, boundary, B, C] stored, offset 2 and
// destination 1 mean "C before B", and the result is [A, boundary, C, B]. Taken as stored
// positions, the same numbers would have picked B and the boundary.
void DockProfileManager::movePinnedItems(const QString& profileId, const std::set<int>& sourceOffsets,
                                         int destination) {
    const DockProfile* p = profile(profileId);
    if (!p) return;
    const std::vector<DockItem> editable = editablePinnedItems(p->configuration.pinnedItems);
    const int count = int(editable.size());
    QStringList ids;
    // Offsets outside the list are skipped one by one; the valid ones still move.
    for (const int offset : sourceOffsets)
        if (offset >= 0 && offset < count) ids << editable[std::size_t(offset)].id();
    if (ids.isEmpty()) return;
    std::optional<QString> beforeId;
    // Any destination without an item, be it negative, equal to the count or larger, leaves
    // beforeId empty. The overload below then moves the items to the very end of the stored list,
    // behind any boundary.
    if (destination >= 0 && destination < count) beforeId = editable[std::size_t(destination)].id();
    movePinnedItems(profileId, ids, beforeId);
}

// `ids` says which items move, not in what order: they keep the order they have in the list.
// Boundaries stay in the list while it is rearranged, so an item can change zone by passing one.
void DockProfileManager::movePinnedItems(const QString& profileId, const QStringList& ids,
                                         const std::optional<QString>& beforeId) {
    const DockProfile* p = profile(profileId);
    if (!p || ids.isEmpty()) return;
    const std::vector<DockItem>& list = p->configuration.pinnedItems;
    std::set<std::size_t> positions;
    // The list's length means both "at the end" and "not found yet". An unknown beforeId therefore
    // moves the items to the end, and the check below lets only the first match set the target.
    std::size_t target = list.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QString id = list[i].id();
        if (ids.contains(id)) positions.insert(i);
        if (beforeId && id == *beforeId && target == list.size()) target = i;
    }
    if (positions.empty()) return;
    std::vector<DockItem> moved = movedByOffsets(list, positions, target);
    // Dropping items where they already stand ends here, without an edit.
    if (moved == list) return;
    // The lambda refers to locals and moves the list out of one of them, so it must run at most
    // once and before editProfile returns. The same holds for the other edits below.
    editProfile(
        profileId, [&](DockProfile& edited) { edited.configuration.pinnedItems = std::move(moved); }, true);
}

// Adds items to the end of the center zone and skips those already pinned. Apps are checked by id
// and by app key, other kinds by id alone, so two folder items with different ids are both
// accepted.
void DockProfileManager::appendPinnedItems(const QString& profileId, const std::vector<DockItem>& items) {
    const DockProfile* p = profile(profileId);
    if (!p || items.empty()) return;
    const std::vector<DockItem>& list = p->configuration.pinnedItems;
    QSet<QString> knownIds;
    for (const DockItem& item : list)
        knownIds.insert(item.id());
    QSet<QString> knownKeys = DockConfiguration::topLevelAppKeys(list);
    std::vector<DockItem> accepted;
    for (const DockItem& item : items) {
        if (!isContentItem(item)) continue;
        const QString id = item.id();
        if (knownIds.contains(id)) continue;
        // Both sets grow during the loop, so duplicates within `items` are caught too: with key a
        // pinned, adding apps with keys a, b, b and different ids accepts just the first b. An app
        // refused for its key has still claimed its id.
        knownIds.insert(id);
        if (item.kind == Kind::app) {
            const QString key = appKeyOf(item);
            if (knownKeys.contains(key)) continue;
            knownKeys.insert(key);
        }
        accepted.push_back(item);
    }
    if (accepted.empty()) return;
    // Appending to the stored list directly would put the items behind the trailing zone;
    // splitting it first lets them end the center zone.
    DockConfiguration::Zones zones = DockConfiguration::splitZones(list);
    zones.center.insert(zones.center.end(), accepted.begin(), accepted.end());
    std::vector<DockItem> result = DockConfiguration::joinZones(zones.leading, zones.center, zones.trailing);
    // Logged before the edit because the lambda below empties `result`.
    logEdit("appendPinnedItems",
            QStringLiteral("additions=%1 result=%2").arg(describeDockItems(accepted), describeDockItems(result)));
    editProfile(
        profileId, [&](DockProfile& edited) { edited.configuration.pinnedItems = std::move(result); }, true);
}

// Puts the apps into the first group that already has one of `appKeys` as a direct member, or into
// a new group at the end of the center zone. The keys only choose the group; `apps` is what goes
// in. With groups [a] and [b], keys {b, c} and apps b, c, the second group becomes [b, c]. Returns
// the id of the group used, or nothing when the profile is unknown or there are no apps.
std::optional<QString> DockProfileManager::addAppGroup(const QString& profileId, const QSet<QString>& appKeys,
                                                       const std::vector<DockItem>& apps) {
    const DockProfile* p = profile(profileId);
    if (!p || apps.empty()) return std::nullopt;
    std::vector<DockItem> result = p->configuration.pinnedItems;
    QString groupItemId;
    const auto merged = std::find_if(result.begin(), result.end(), [&appKeys](const DockItem& item) {
        return item.kind == Kind::appGroup && directMemberKeys(item).intersects(appKeys);
    });
    if (merged != result.end()) {
        // Present members go first, so they keep their places and win over an incoming app with
        // the same key.
        std::vector<DockItem> members = merged->appItems();
        members.insert(members.end(), apps.begin(), apps.end());
        merged->items = uniqueAppItems(members);
        groupItemId = merged->id();
    } else {
        const DockItem group = DockItem::appGroup(
            QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
            QCoreApplication::translate("Quayline", "App Group", "Default name for new app group"), apps);
        groupItemId = group.id();
        // Replacing `result` here ends the life of `merged`, which is not used after this point.
        DockConfiguration::Zones zones = DockConfiguration::splitZones(result);
        zones.center.push_back(group);
        result = DockConfiguration::joinZones(zones.leading, zones.center, zones.trailing);
    }
    QStringList keys = appKeys.values();
    keys.sort();
    for (QString& key : keys)
        key = QLatin1Char('"') + key + QLatin1Char('"');
    logEdit("addAppGroup", QStringLiteral("newKeys=[%1] result=%2")
                               .arg(keys.join(QStringLiteral(", ")), describeDockItems(result)));
    editProfile(
        profileId, [&](DockProfile& edited) { edited.configuration.pinnedItems = std::move(result); }, true);
    return groupItemId;
}

void DockProfileManager::addItemsToGroup(const QString& profileId, const std::vector<DockItem>& items,
                                         const DockItem& group) {
    const DockProfile* p = profile(profileId);
    const std::vector<DockItem> incoming = flattenedApps(items);
    if (!p || incoming.empty()) return;
    std::vector<DockItem> result = p->configuration.pinnedItems;
    // Only the id of the caller's `group` counts. Members are taken from the stored group, so
    // changes made since the caller got its copy are not undone.
    const auto target = findById(result, group.id());
    if (target == result.end() || target->kind != Kind::appGroup) return;
    QSet<QString> keys = directMemberKeys(*target);
    std::vector<DockItem> additions;
    for (const DockItem& app : incoming) {
        const QString key = appKeyOf(app);
        if (keys.contains(key)) continue;
        // Adding the key at once also stops a second copy of the same app later in `incoming`.
        keys.insert(key);
        additions.push_back(app);
    }
    // When each incoming app is already a member, nothing is edited or logged.
    if (additions.empty()) return;
    std::vector<DockItem> members = target->items;
    members.insert(members.end(), additions.begin(), additions.end());
    target->items = uniqueAppItems(members);
    logEdit("addItemsToGroup", QStringLiteral("group=%1 additions=%2 result=%3")
                                   .arg(group.id(), describeDockItems(additions), describeDockItems(result)));
    editProfile(
        profileId, [&](DockProfile& edited) { edited.configuration.pinnedItems = std::move(result); }, true);
}

// Both offsets and destination count the group's members directly, since no boundaries are
// filtered out here. With members [a, b, c] and offset 0, destination 3 gives [b, c, a], while
// destination 1 leaves a in place and no edit is made.
void DockProfileManager::moveGroupMembers(const QString& profileId, const std::set<int>& sourceOffsets,
                                          int destination, const DockItem& group) {
    const DockProfile* p = profile(profileId);
    if (!p) return;
    std::vector<DockItem> result = p->configuration.pinnedItems;
    const auto target = findById(result, group.id());
    if (target == result.end() || target->kind != Kind::appGroup) return;
    const std::size_t count = target->items.size();
    std::set<std::size_t> positions;
    for (const int offset : sourceOffsets)
        if (offset >= 0 && std::size_t(offset) < count) positions.insert(std::size_t(offset));
    if (positions.empty()) return;
    // A negative destination means the front and one past the end means the end, so the position
    // is always within 0 to count.
    const std::size_t to = destination < 0 ? 0 : std::min(std::size_t(destination), count);
    std::vector<DockItem> members = movedByOffsets(target->items, positions, to);
    if (members == target->items) return;
    target->items = std::move(members);
    editProfile(
        profileId, [&](DockProfile& edited) { edited.configuration.pinnedItems = std::move(result); }, true);
}

DockProfileManager::MemberRemoval DockProfileManager::removeItemFromGroup(const QString& profileId,
                                                                          const DockItem& member,
                                                                          const DockItem& group) {
    const DockProfile* p = profile(profileId);
    if (!p) return MemberRemoval::unchanged;
    std::vector<DockItem> result = p->configuration.pinnedItems;
    // Works on a copy, so a failed removal leaves the profile untouched.
    if (!DockConfiguration::removeFromAppGroup(result, member, group.id())) return MemberRemoval::unchanged;
    // The removal can take the group with it; a missing id in the edited list tells the caller so.
    const bool groupGone = findById(result, group.id()) == result.end();
    // The text is made now because the edit below empties `result` and the log entry is written
    // after it.
    const QString resultText = describeDockItems(result);
    editProfile(
        profileId, [&](DockProfile& edited) { edited.configuration.pinnedItems = std::move(result); }, true);
    // Comes after the edit, when the profile no longer holds the removed member.
    if (member.customIconPath) deleteUnusedIconFiles({*member.customIconPath});
    logEdit("removeItemFromGroup", QStringLiteral("removed=%1 result=%2").arg(logDescription(member), resultText));
    return groupGone ? MemberRemoval::groupRemoved : MemberRemoval::removed;
}

bool DockProfileManager::moveAppIntoGroup(const QString& profileId, const QString& appKey, const DockItem& group) {
    const DockProfile* p = profile(profileId);
    if (!p) return false;
    std::vector<DockItem> result = p->configuration.pinnedItems;
    const QStringList orphanedIcons = DockConfiguration::moveAppIntoGroup(result, appKey, group.id());
    // The helper reports orphaned icons, not whether it changed anything, so the lists are
    // compared. Returning here also keeps any icon file from being deleted without an edit.
    if (result == p->configuration.pinnedItems) return false;
    const QString resultText = describeDockItems(result);
    editProfile(
        profileId, [&](DockProfile& edited) { edited.configuration.pinnedItems = std::move(result); }, true);
    // A group that lost its last member took its icon with it.
    deleteUnusedIconFiles(orphanedIcons);
    logEdit("moveAppIntoGroup", QStringLiteral("app=%1 group=%2 result=%3").arg(appKey, group.id(), resultText));
    return true;
}

} // namespace quayline
