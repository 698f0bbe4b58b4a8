#pragma once

#include "model/DockItem.h"
#include "settings/store/StoredElementKeeper.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quayline {

// A dock's content: one ordered pinned list. Zone boundaries inside the list divide it into a
// leading, a center and a trailing zone. Apps are matched by app key, other items by id; a lookup
// by id takes the first match.
struct DockConfiguration {
    std::vector<DockItem> pinnedItems;
    // Stored pinned items that do not read: never shown, and written back as they were read, in their places, so
    // that an edit of the readable ones loses none of them.
    std::vector<StoredElementKeeper::Unread<QJsonValue>> unreadPinnedItems;

    struct Zones {
        std::vector<DockItem> leading;
        std::vector<DockItem> center;
        std::vector<DockItem> trailing;
        bool operator==(const Zones&) const = default;
    };

    // Where an app key was found: in a top-level group (its id and name), at the top level, or nowhere.
    struct AppKeyLocation {
        enum class Kind { group, none, topLevel };
        Kind kind = Kind::none;
        QString groupId;
        QString groupName;
        bool operator==(const AppKeyLocation&) const = default;
    };

    // {"pinnedItems": [...]}. Reading needs "pinnedItems" as an array; an element that cannot be
    // read is left out of `pinnedItems` and kept in `unreadPinnedItems`, the rest keep their order.
    QJsonObject toJson() const;
    static std::optional<DockConfiguration> fromJson(const QJsonObject& object, QString* error = nullptr);

    // The pinned items the user sees (the editor's list, a profile's "8 items", a script's count): all but the
    // zone boundaries.
    std::size_t shownItemCount() const;

    // The content of a new dock: two built-in widget stacks as the leading zone, the file viewer,
    // then the system dock's default apps (read by the caller, which builds this once).
    static std::vector<DockItem> defaultPinnedItems(const std::vector<DockItem>& nativeDockDefaultAppItems);

    static Zones splitZones(const std::vector<DockItem>& items);
    static std::vector<DockItem> joinZones(const std::vector<DockItem>& leading, const std::vector<DockItem>& center,
                                           const std::vector<DockItem>& trailing);
    static std::size_t centerZoneEndIndex(const std::vector<DockItem>& items);
    static DockZonePlacement zonePlacement(const std::vector<DockItem>& items, const QString& itemId);
    static void moveItemToZone(std::vector<DockItem>& items, DockZonePlacement placement, const QString& itemId);

    static AppKeyLocation appKeyLocation(const std::vector<DockItem>& items, const QString& appKey);
    static std::optional<DockItem> appItem(const std::vector<DockItem>& items, const QString& appKey);
    static QSet<QString> topLevelAppKeys(const std::vector<DockItem>& items);
    static QSet<QString> allAppKeys(const std::vector<DockItem>& items);
    static void removeTopLevelApps(std::vector<DockItem>& items, const QString& appKey);
    // Returns the custom icons of groups that were emptied, for the caller to delete.
    static QStringList removeAppEverywhere(std::vector<DockItem>& items, const QString& appKey);
    static QStringList moveAppIntoGroup(std::vector<DockItem>& items, const QString& appKey, const QString& groupItemId,
                                        std::optional<int> index = std::nullopt);
    static bool removeFromAppGroup(std::vector<DockItem>& items, const DockItem& member, const QString& groupItemId);

    bool operator==(const DockConfiguration&) const = default;
};

} // namespace quayline
