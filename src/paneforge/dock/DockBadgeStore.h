#pragma once

#include "paneforge/AXUIElement.h"
#include "paneforge/dock/DockAppKey.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {

// The Dock tiles found for one key, in Dock order, without repeats.
struct CachedDockElement {
    QList<AXUIElement> elements;

    void append(const AXUIElement& element) {
        if (!elements.contains(element)) elements.append(element);
    }
};

struct DockBadgeRefreshChanges {
    QSet<int32_t> pids;
    QSet<QString> bundleIdentifiers;
    QSet<QString> bundlePaths;

    bool isEmpty() const { return pids.isEmpty() && bundleIdentifiers.isEmpty() && bundlePaths.isEmpty(); }
    bool operator==(const DockBadgeRefreshChanges&) const = default;
};

// The badges that the system Dock shows on application tiles ("AXStatusLabel"), per process and per
// identity key, with a cache of the tiles per key. Where the desktop has no Dock, the labels come from
// the platform's BadgeSource instead, behind the same operations. A label is a text ("" is a badge
// without text); no entry means no badge. Any thread.
class DockBadgeStore {
public:
    explicit DockBadgeStore(platform::Platform& platform);

    std::optional<QString> badgeForPID(int32_t pid) const;
    std::optional<QString> badgeForBundleIdentifier(const QString& identifier) const;
    std::optional<QString> badgeForBundleURL(const QUrl& url) const;
    void removeBadge(int32_t pid);
    // The pids that had a badge; the tile cache stays.
    QSet<int32_t> clearAll();

    // Each true when the stored badge changed.
    bool refreshBadgeForPID(int32_t pid);
    bool refreshBadgeForBundleIdentifier(const QString& identifier);
    bool refreshBadgeForBundleURL(const QUrl& url);
    DockBadgeRefreshChanges refresh(const QList<int32_t>& pids, const QList<QString>& bundleIdentifiers,
                                    const QList<QUrl>& bundleURLs);
    // The same for a change that the badge source told about the given applications: only the processes,
    // identifiers and bundle paths among those given that belong to one of them are read again.
    DockBadgeRefreshChanges refreshApplications(const QSet<QString>& applicationIDs, const QList<int32_t>& pids,
                                                const QList<QString>& bundleIdentifiers, const QList<QUrl>& bundleURLs);
    QSet<int32_t> refreshBadgesForPIDs(const QList<int32_t>& pids) { return refresh(pids, {}, {}).pids; }
    void invalidateDockElementCache();
    // The Dock tiles of the application; empty when none matches.
    QList<AXUIElement> dockTileElements(const QString& bundleIdentifier);

    // Labels.
    static const QStringList& dotLabels();
    // Trimmed text; "" for blank, dot and generic notification labels (never none).
    static QString normalizedLabel(const QString& raw);
    // The label the tiles agree on; none without tiles, when they disagree or none has a badge.
    static std::optional<QString> sharedLabel(const QList<AXUIElement>& elements);
    static std::optional<qint64> badgeNumber(const QString& text);
    // A decimal number in the current locale, fraction dropped.
    static std::optional<qint64> formattedNumber(const QString& text);
    static bool isGenericNotificationLabel(const QString& text);

    // Whether badges are read from the system Dock's tiles, which tell no change and must be polled; otherwise
    // they come from the badge source, which signals each change.
    bool usesDockTiles() const;

private:
    using Cache = QHash<DockAppKey, CachedDockElement>;

    void rebuildDockElementCache();
    static std::optional<AXUIElement> uniqueElement(const Cache& cache, const QList<DockAppKey>& keys);
    static std::optional<QList<AXUIElement>> firstElements(const Cache& cache, const QList<DockAppKey>& keys);
    bool storeBadge(int32_t pid, const std::optional<QString>& label);
    bool storeIdentityBadges(const QList<DockAppKey>& keys, const std::optional<QString>& label);
    static std::optional<QString> statusLabel(const AXUIElement& element);
    // The identifier of the application whose bundle is at the path: its entry's, else a running copy's.
    std::optional<QString> bundleIdentifierForPath(const QString& path) const;
    // Where the labels come from the badge source: the label of the application the key names.
    std::optional<QString> sourceLabel(const DockAppKey& key) const;
    std::optional<QString> sourceLabel(const QList<DockAppKey>& keys) const;
    double now() const;

    platform::Platform& m_platform;
    QHash<int32_t, QString> m_badges;
    QHash<DockAppKey, QString> m_identityBadges;
    mutable QMutex m_lock; // the tables above and below; never held across a read of the Dock
    Cache m_cachedDockElements;
    double m_lastRebuildTime = 0;
};

} // namespace paneforge
