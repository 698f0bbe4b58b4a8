#pragma once

#include "core/AppRuntimeIdentity.h"
#include "model/DockItem.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

namespace platform {
class Platform;
}

// Which running application stands for which pinned app item: equal keys, and the indirect rules
// (a per-profile copy, a Parall shortcut, a pinned launcher that is the process's passthrough
// root), whose verdicts are cached per pinned key, stored path and application instance.
namespace quayline::AppRuntimeIdentity {

struct RepresentationVerdictKey {
    QString pinnedKey;
    std::optional<QString> storedPath;
    InstanceIdentity instance;
    bool operator==(const RepresentationVerdictKey&) const = default;
};
inline size_t qHash(const RepresentationVerdictKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.pinnedKey, key.storedPath.has_value(), key.storedPath.value_or(QString()),
                      key.instance);
}

// Read from "Contents/Info.plist" of a shortcut bundle.
struct ParallManifest {
    std::optional<QString> targetBundleIdentifier;
    std::optional<QString> dataStoragePath; // only with a target
    bool operator==(const ParallManifest&) const = default;
};

struct ParallManifestCacheEntry {
    std::optional<QDateTime> modificationDate;
    ParallManifest manifest;
    double verifiedAt = 0; // seconds on the platform's monotonic clock
};

// The app item to pin for a running application: its pin target, else the application itself when
// it has a bundle identifier; none otherwise.
std::optional<DockItem> pinnedAppItem(const platform::Platform& platform, const platform::RunningApp& app,
                                      const std::optional<QString>& name, bool searchFolders,
                                      std::optional<pid_t> pid = std::nullopt);

// DockItem::id → the application that represents the item. Each application represents one item
// at most, and items reached only through the indirect rules claim theirs first.
QHash<QString, platform::RunningApp> representationMap(const platform::Platform& platform,
                                                       const QList<DockItem>& pinnedItems,
                                                       const QList<platform::RunningApp>& runningApps);
QSet<pid_t> representedProcessIDs(const platform::Platform& platform, const QList<DockItem>& pinnedItems,
                                  const QList<platform::RunningApp>& runningApps, bool includeGroupMembers);
// Every instance that represents an item, several per item where several match.
QSet<pid_t> allRepresentedProcessIDs(const platform::Platform& platform, const QList<DockItem>& pinnedItems,
                                     const QList<platform::RunningApp>& runningApps);
QList<DockItem> flattenedAppItems(const QList<DockItem>& items, bool includeGroupMembers);
std::optional<platform::RunningApp> representingApplication(const platform::Platform& platform, const DockItem& item,
                                                            const QList<platform::RunningApp>& runningApps,
                                                            const QSet<pid_t>& excludedProcessIDs);
// The indirect rules only: equal keys alone do not count.
bool isRepresented(const platform::Platform& platform, const DockItem& item,
                   const std::optional<platform::RunningApp>& app);

bool representationVerdict(const platform::Platform& platform, const QString& pinnedKey,
                           const std::optional<QString>& storedPath, const platform::RunningApp& app);
bool computeRepresentationVerdict(const platform::Platform& platform, const QString& pinnedKey,
                                  const std::optional<QString>& storedPath, const platform::RunningApp& app);
bool matchesProfileVariant(const platform::Platform& platform, const QString& pinnedKey,
                           const std::optional<QString>& storedPath, const QString& applicationKey,
                           const platform::RunningApp& app);
// Parall shortcuts exist only on the simulated desktop; elsewhere this is always false.
bool matchesParallShortcut(const platform::Platform& platform, const QString& pinnedKey,
                           const std::optional<QString>& storedPath, const platform::RunningApp& app);
ParallManifest parallManifest(const platform::Platform& platform, const QString& applicationPath);

// Empties these caches and those of the identity rules; tests start each case from nothing.
void clearRepresentationCaches();

} // namespace quayline::AppRuntimeIdentity
