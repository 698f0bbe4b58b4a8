/*
 * Keeps the badge labels of applications in two tables, one by pid and one by identity key, and
 * answers badge lookups from these tables without asking the Dock. A refresh works out the keys of
 * a process, identifier or path, finds the matching Dock tiles in a cache, reads their label and
 * stores it, reporting whether the stored value changed. Where usesDockTiles is false, the label
 * comes from the badge source and the cache plays no part. One mutex guards the tables and the
 * cache; it is not recursive, so a method must release it before calling another that locks.
 */
#include "paneforge/dock/DockBadgeStore.h"

#include "paneforge/RunningApplicationResolver.h"
#include "paneforge/dock/DockProcess.h"
#include "platform/Platform.h"

#include <QDir>

#include <chrono>

namespace paneforge {

namespace {

// Seconds that must pass after a finished rebuild before the next one. With one finished at 100.0,
// a call at 101.5 returns without asking the Dock, while a call at 102.0 rebuilds, since 2.0 is
// not less than 2.0.
constexpr double rebuildInterval = 2.0;

const QString statusLabelAttribute = QStringLiteral("AXStatusLabel");

} // namespace

DockBadgeStore::DockBadgeStore(platform::Platform& platform)
    : m_platform(platform) {}

double DockBadgeStore::now() const {
    return m_platform.clock().monotonicSeconds();
}

bool DockBadgeStore::usesDockTiles() const {
    return m_platform.systemDock().isAvailable();
}

// Gives what the last refresh stored. The text is copied out while the lock is held, so a later
// refresh cannot change it under the caller.
std::optional<QString> DockBadgeStore::badgeForPID(int32_t pid) const {
    QMutexLocker lock(&m_lock);
    const auto found = m_badges.constFind(pid);
    if (found == m_badges.cend()) return std::nullopt;
    return *found;
}

std::optional<QString> DockBadgeStore::badgeForBundleIdentifier(const QString& identifier) const {
    const auto key = DockAppKey::bundleIdentifierKey(identifier);
    if (!key) return std::nullopt;
    QMutexLocker lock(&m_lock);
    const auto found = m_identityBadges.constFind(*key);
    if (found == m_identityBadges.cend()) return std::nullopt;
    return *found;
}

std::optional<QString> DockBadgeStore::badgeForBundleURL(const QUrl& url) const {
    const auto path = DockAppKey::bundlePathValue(url);
    if (!path) return std::nullopt;
    QMutexLocker lock(&m_lock);
    const auto found = m_identityBadges.constFind({DockAppKey::Kind::bundlePath, *path});
    if (found == m_identityBadges.cend()) return std::nullopt;
    return *found;
}

// Drops the pid's entry only; labels stored under the application's identity keys stay until they
// are refreshed or cleared.
void DockBadgeStore::removeBadge(int32_t pid) {
    QMutexLocker lock(&m_lock);
    m_badges.remove(pid);
}

QSet<int32_t> DockBadgeStore::clearAll() {
    QMutexLocker lock(&m_lock);
    QSet<int32_t> pids(m_badges.keyBegin(), m_badges.keyEnd());
    m_badges.clear();
    m_identityBadges.clear();
    return pids;
}

void DockBadgeStore::invalidateDockElementCache() {
    QMutexLocker lock(&m_lock);
    m_cachedDockElements.clear();
    // A time of 0 stands for no rebuild yet. Without this reset the interval could hold back the
    // next rebuild and leave the cache empty until it had passed.
    m_lastRebuildTime = 0;
}

// The tiles are read without the lock, so that readers never wait for a Dock that is slow to answer;
// only the finished table is swapped in under it.
void DockBadgeStore::rebuildDockElementCache() {
    if (!usesDockTiles()) return;
    {
        QMutexLocker lock(&m_lock);
        // Keeps a run of lookups for applications without a tile from reading the whole Dock each
        // time.
        if (m_lastRebuildTime != 0 && now() - m_lastRebuildTime < rebuildInterval) return;
    }
    const int32_t dockPID = DockProcess::currentPID(m_platform);
    // From here on, each early return leaves the old cache and the old time in place. A Dock that
    // is absent or does not answer therefore starts no new interval, and the next call may try
    // again.
    if (dockPID == 0) return;
    std::optional<QList<AXUIElement>> items;
    try {
        const auto children = AXUIElement::application(m_platform.accessibility(), dockPID).children();
        if (!children) return;
        std::optional<AXUIElement> list;
        for (const AXUIElement& child : *children) {
            std::optional<QString> role;
            try {
                role = child.role();
            } catch (const AccessibilityError&) {
                // One child that cannot be read must not hide the list behind it, so only that
                // child is skipped; failing to read the children themselves ends the rebuild.
                continue;
            }
            if (role == QLatin1String("AXList")) {
                list = child;
                break;
            }
        }
        if (!list) return;
        items = list->children();
    } catch (const AccessibilityError&) {
        return;
    }
    if (!items) return;

    Cache cache;
    for (const AXUIElement& item : *items) {
        std::optional<QString> subrole;
        try {
            subrole = item.subrole();
        } catch (const AccessibilityError&) {
            continue;
        }
        // Other tiles, such as those of minimized windows, have a different subrole. An item
        // without a subrole is dropped here too.
        if (subrole != QLatin1String("AXApplicationDockItem")) continue;
        // A tile is filed under each of its keys, so two tiles that share a key end up in one
        // list.
        for (const DockAppKey& key : DockAppKey::keysForDockItem(m_platform, item))
            cache[key].append(item);
    }
    QMutexLocker lock(&m_lock);
    // Set after the slow reads and together with the table, so the interval counts from the end of
    // a rebuild. A result without tiles counts as well and replaces the old table.
    m_lastRebuildTime = now();
    m_cachedDockElements = std::move(cache);
}

// Tries the keys in the order given and passes over one that leads to several tiles, because it
// cannot tell which is meant. With two tiles under the first key and one under the second, the
// second key's tile is returned; with two under both, none.
std::optional<AXUIElement> DockBadgeStore::uniqueElement(const Cache& cache, const QList<DockAppKey>& keys) {
    for (const DockAppKey& key : keys) {
        const auto found = cache.constFind(key);
        if (found != cache.cend() && found->elements.size() == 1) return found->elements.first();
    }
    return std::nullopt;
}

// Unlike uniqueElement, accepts several tiles under a key and leaves it to the caller to reconcile
// their labels.
std::optional<QList<AXUIElement>> DockBadgeStore::firstElements(const Cache& cache, const QList<DockAppKey>& keys) {
    for (const DockAppKey& key : keys) {
        const auto found = cache.constFind(key);
        if (found != cache.cend() && !found->elements.isEmpty()) return found->elements;
    }
    return std::nullopt;
}

bool DockBadgeStore::storeBadge(int32_t pid, const std::optional<QString>& label) {
    QMutexLocker lock(&m_lock);
    const auto old = m_badges.constFind(pid);
    if (label) {
        // Worked out before the insert, which overwrites the old text and may invalidate the
        // iterator. Storing "3" over "3" gives false, over "2" or over nothing true.
        const bool changed = old == m_badges.cend() || *old != *label;
        m_badges.insert(pid, *label);
        return changed;
    }
    return m_badges.remove(pid) > 0;
}

bool DockBadgeStore::storeIdentityBadges(const QList<DockAppKey>& keys, const std::optional<QString>& label) {
    QMutexLocker lock(&m_lock);
    bool changed = false;
    for (const DockAppKey& key : keys) {
        const auto old = m_identityBadges.constFind(key);
        if (label) {
            changed = changed || old == m_identityBadges.cend() || *old != *label;
            m_identityBadges.insert(key, *label);
        } else {
            // The removal stands on the left so that it runs for each key; the other way round,
            // the short circuit would skip it after the first change.
            changed = m_identityBadges.remove(key) > 0 || changed;
        }
    }
    return changed;
}

std::optional<QString> DockBadgeStore::statusLabel(const AXUIElement& element) {
    try {
        const auto text = element.stringAttribute(statusLabelAttribute);
        if (!text) return std::nullopt;
        return normalizedLabel(*text);
    } catch (const AccessibilityError&) {
        return std::nullopt;
    }
}

std::optional<QString> DockBadgeStore::bundleIdentifierForPath(const QString& path) const {
    if (const auto identifier = DockProcess::bundleIdentifierAt(m_platform, QUrl::fromLocalFile(path)))
        return identifier;
    // Reached when the path has no entry with an identifier. The running application's path is
    // normalized by bundlePathValue before the comparison, so the argument must have that form
    // too.
    for (const platform::RunningApp& app : m_platform.workspace().runningApplications())
        if (!app.bundleIdentifier.isEmpty() && DockAppKey::bundlePathValue(QUrl::fromLocalFile(app.bundlePath)) == path)
            return app.bundleIdentifier;
    return std::nullopt;
}

std::optional<QString> DockBadgeStore::sourceLabel(const DockAppKey& key) const {
    platform::BadgeSource& source = m_platform.badgeSource();
    std::optional<QString> raw;
    switch (key.kind) {
    case DockAppKey::Kind::bundleIdentifier:
        raw = source.badgeLabel(key.value);
        break;
    case DockAppKey::Kind::bundlePath:
        if (const auto identifier = bundleIdentifierForPath(key.value)) raw = source.badgeLabel(*identifier);
        break;
    case DockAppKey::Kind::localizedName:
        return std::nullopt; // an application's pushed badge is known by its id only
    }
    if (!raw) return std::nullopt;
    return normalizedLabel(*raw);
}

std::optional<QString> DockBadgeStore::sourceLabel(const QList<DockAppKey>& keys) const {
    // The first key that is not a name decides alone: if it yields no label, later keys are not
    // tried.
    for (const DockAppKey& key : keys)
        if (key.kind != DockAppKey::Kind::localizedName) return sourceLabel(key);
    return std::nullopt;
}

// Also false when the process cannot be resolved or has no keys; its stored badge then stays.
// Writes the pid table only, whereas refresh stores the label under the process's keys as well.
bool DockBadgeStore::refreshBadgeForPID(int32_t pid) {
    const auto app = RunningApplicationResolver::application(m_platform, pid);
    if (!app) return false;
    const QList<DockAppKey> keys = DockAppKey::keysForApplication(*app);
    if (keys.isEmpty()) return false;
    if (!usesDockTiles()) return storeBadge(pid, sourceLabel(keys));
    std::optional<AXUIElement> element;
    {
        QMutexLocker lock(&m_lock);
        element = uniqueElement(m_cachedDockElements, keys);
    }
    // A miss may only mean that the cache is older than the tile, so it is rebuilt and searched
    // once more. The block above has released the lock by now, which the rebuild takes itself.
    // Within the rebuild interval the second search sees an unchanged table.
    if (!element) {
        rebuildDockElementCache();
        QMutexLocker lock(&m_lock);
        element = uniqueElement(m_cachedDockElements, keys);
    }
    // No key with a single tile counts as no badge and removes the stored one.
    if (!element) return storeBadge(pid, std::nullopt);
    return storeBadge(pid, statusLabel(*element));
}

bool DockBadgeStore::refreshBadgeForBundleIdentifier(const QString& identifier) {
    const auto key = DockAppKey::bundleIdentifierKey(identifier);
    if (!key) return false;
    if (!usesDockTiles()) return storeIdentityBadges({*key}, sourceLabel(*key));
    std::optional<QList<AXUIElement>> elements;
    {
        QMutexLocker lock(&m_lock);
        elements = firstElements(m_cachedDockElements, {*key});
    }
    if (!elements) {
        rebuildDockElementCache();
        QMutexLocker lock(&m_lock);
        elements = firstElements(m_cachedDockElements, {*key});
    }
    if (!elements) return storeIdentityBadges({*key}, std::nullopt);
    return storeIdentityBadges({*key}, sharedLabel(*elements));
}

bool DockBadgeStore::refreshBadgeForBundleURL(const QUrl& url) {
    const auto path = DockAppKey::bundlePathValue(url);
    if (!path) return false;
    const DockAppKey key{DockAppKey::Kind::bundlePath, *path};
    if (!usesDockTiles()) return storeIdentityBadges({key}, sourceLabel(key));
    std::optional<QList<AXUIElement>> elements;
    {
        QMutexLocker lock(&m_lock);
        elements = firstElements(m_cachedDockElements, {key});
    }
    if (!elements) {
        rebuildDockElementCache();
        QMutexLocker lock(&m_lock);
        elements = firstElements(m_cachedDockElements, {key});
    }
    if (!elements) return storeIdentityBadges({key}, std::nullopt);
    return storeIdentityBadges({key}, sharedLabel(*elements));
}

QList<AXUIElement> DockBadgeStore::dockTileElements(const QString& bundleIdentifier) {
    const auto key = DockAppKey::bundleIdentifierKey(bundleIdentifier);
    if (!key || !usesDockTiles()) return {};
    {
        QMutexLocker lock(&m_lock);
        if (const auto elements = firstElements(m_cachedDockElements, {*key})) return *elements;
    }
    rebuildDockElementCache();
    QMutexLocker lock(&m_lock);
    return firstElements(m_cachedDockElements, {*key}).value_or(QList<AXUIElement>());
}

DockBadgeRefreshChanges DockBadgeStore::refreshApplications(const QSet<QString>& applicationIDs,
                                                            const QList<int32_t>& pids,
                                                            const QList<QString>& bundleIdentifiers,
                                                            const QList<QUrl>& bundleURLs) {
    // Processes are matched by the identifier of their running application, identifiers directly,
    // and URLs by the identifier found for their path. Whatever cannot be traced to an identifier
    // is left out and keeps its stored badge.
    QList<int32_t> theirPIDs;
    for (const int32_t pid : pids)
        if (const auto app = RunningApplicationResolver::application(m_platform, pid))
            if (applicationIDs.contains(app->bundleIdentifier)) theirPIDs.append(pid);
    QList<QString> theirIdentifiers;
    for (const QString& identifier : bundleIdentifiers)
        if (applicationIDs.contains(identifier)) theirIdentifiers.append(identifier);
    QList<QUrl> theirURLs;
    for (const QUrl& url : bundleURLs)
        if (const auto path = DockAppKey::bundlePathValue(url))
            if (const auto identifier = bundleIdentifierForPath(*path);
                identifier && applicationIDs.contains(*identifier))
                theirURLs.append(url);
    return refresh(theirPIDs, theirIdentifiers, theirURLs);
}

DockBadgeRefreshChanges DockBadgeStore::refresh(const QList<int32_t>& pids, const QList<QString>& bundleIdentifiers,
                                                const QList<QUrl>& bundleURLs) {
    // The requests are resolved before anything else, so that a call with nothing usable in it
    // returns without touching the Dock or the badge source.
    QList<std::pair<int32_t, QList<DockAppKey>>> pidRequests;
    for (int32_t pid : pids) {
        const auto app = RunningApplicationResolver::application(m_platform, pid);
        if (!app) continue;
        QList<DockAppKey> keys = DockAppKey::keysForApplication(*app);
        if (!keys.isEmpty()) pidRequests.append({pid, std::move(keys)});
    }
    QList<std::pair<QString, DockAppKey>> identifierRequests;
    for (const QString& identifier : bundleIdentifiers)
        if (const auto key = DockAppKey::bundleIdentifierKey(identifier)) identifierRequests.append({identifier, *key});
    QList<std::pair<QString, DockAppKey>> pathRequests;
    for (const QUrl& url : bundleURLs)
        if (const auto path = DockAppKey::bundlePathValue(url))
            pathRequests.append({*path, {DockAppKey::Kind::bundlePath, *path}});

    DockBadgeRefreshChanges changes;
    if (pidRequests.isEmpty() && identifierRequests.isEmpty() && pathRequests.isEmpty()) return changes;

    const bool tiles = usesDockTiles();
    Cache cache;
    if (tiles) {
        bool empty = false;
        {
            QMutexLocker lock(&m_lock);
            empty = m_cachedDockElements.isEmpty();
        }
        if (empty) rebuildDockElementCache();
        {
            QMutexLocker lock(&m_lock);
            // Copying a QHash shares its data, so this is cheap. The passes below then work on one
            // set of tiles without the lock, even if another thread swaps the cache meanwhile.
            cache = m_cachedDockElements;
        }
        // Without tiles nothing can be judged, so the stored badges stay instead of being removed.
        if (cache.isEmpty()) return changes;
    }

    // Passes A and B: processes.
    for (const auto& [pid, keys] : pidRequests) {
        std::optional<QString> label;
        bool resolved = false;
        if (tiles) {
            // A process needs a tile of its own; if no key gives a single one, resolved stays
            // false and its badge is removed below.
            if (const auto element = uniqueElement(cache, keys)) {
                label = statusLabel(*element);
                resolved = true;
            }
        } else {
            label = sourceLabel(keys);
            resolved = true;
        }
        if (resolved) {
            if (storeBadge(pid, label)) changes.pids.insert(pid);
            if (storeIdentityBadges(keys, label))
                changes.bundleIdentifiers.unite(DockAppKey::bundleIdentifierValues(keys));
        } else {
            if (storeBadge(pid, std::nullopt)) changes.pids.insert(pid);
            if (storeIdentityBadges(keys, std::nullopt))
                changes.bundleIdentifiers.unite(DockAppKey::bundleIdentifierValues(keys));
        }
    }
    // Passes C to F: identity keys.
    const auto refreshKeys = [&](const QList<std::pair<QString, DockAppKey>>& requests, QSet<QString>& changed) {
        for (const auto& [reported, key] : requests) {
            std::optional<QString> label;
            if (tiles) {
                if (const auto elements = firstElements(cache, {key})) label = sharedLabel(*elements);
            } else {
                label = sourceLabel(key);
            }
            // An identifier is reported as the caller wrote it, a URL as its path value.
            if (storeIdentityBadges({key}, label)) changed.insert(reported);
        }
    };
    // Runs after the processes, so for a key touched by both, the label its tiles share is the one
    // that remains.
    refreshKeys(identifierRequests, changes.bundleIdentifiers);
    refreshKeys(pathRequests, changes.bundlePaths);
    return changes;
}

} // namespace paneforge
