/*
 * Matches pinned app items to running processes, first by equal keys and then by indirect rules
 * that may look at process arguments and bundle files. The lookups work out one key per
 * application up front and ask representationVerdict for the indirect part, which remembers what
 * computeRepresentationVerdict answers. Two process-wide caches, each under its own mutex, hold
 * the verdicts and the shortcut manifests, and neither lock is held while an answer is worked out.
 * A stored verdict stays until its cache is emptied, even if the manifest behind it changes.
 */
#include "model/PinnedItemRepresentation.h"

#include "core/ProcessUtilities.h"
#include "platform/RegularFile.h"

#include "platform/Platform.h"
#include "platform/PlistValue.h"
#include "platform/PropertyListCoding.h"

#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace quayline::AppRuntimeIdentity {

namespace {

using platform::RunningApp;

// Both limits are tested before an insert, with "greater than": the verdicts can reach 4097
// entries, and the next store then empties the whole cache and leaves one.
constexpr qsizetype verdictCacheLimit = 4096;
constexpr qsizetype parallCacheLimit = 256;
// A manifest checked at second 100 is answered without touching the disk until just before second
// 130.
constexpr double parallFreshSeconds = 30;

struct VerdictCache {
    // Guards both maps. They are filled and emptied together, so no verdict outlasts the
    // application it was made for.
    std::mutex mutex;
    QHash<RepresentationVerdictKey, bool> verdicts;
    // Holds every application named in a key for as long as its verdicts stay.
    QHash<InstanceIdentity, RunningApp> applications;
};

VerdictCache& verdictCache() {
    static VerdictCache cache;
    return cache;
}

struct ParallCache {
    std::mutex mutex;
    QHash<QString, ParallManifestCacheEntry> entries;
};

ParallCache& parallCache() {
    static ParallCache cache;
    return cache;
}

double nowSeconds(const platform::Platform& platform) {
    // Monotonic, so that setting the wall clock neither prolongs nor cuts short the time a
    // manifest counts as fresh.
    return platform.clock().monotonicSeconds();
}

QString canonicalKey(const QString& key) {
    // QString compares code units, so an "é" stored as one character and one stored as "e" plus a
    // combining accent would differ. The composed form makes them equal in sets and prefix tests.
    return key.normalized(QString::NormalizationForm_C);
}

// Walks depth first and keeps the order, so a group's members take the group's place. Without
// includeGroupMembers a group adds nothing; items of other kinds are dropped either way.
template <typename Items> void appendFlattened(const Items& items, bool includeGroupMembers, QList<DockItem>& result) {
    for (const DockItem& item : items) {
        if (item.kind == DockItem::Kind::app) {
            result.append(item);
        } else if (item.kind == DockItem::Kind::appGroup && includeGroupMembers) {
            appendFlattened(item.items, includeGroupMembers, result);
        }
    }
}

// The keys of the running applications, worked out once per call: a key without a bundle
// identifier reads the entry's name from disk.
QList<QString> keysOf(const platform::Platform& platform, const QList<RunningApp>& apps) {
    // keys[i] belongs to apps[i]; the callers index both lists with one number, so no application
    // may be skipped here.
    QList<QString> keys;
    keys.reserve(apps.size());
    for (const RunningApp& app : apps)
        keys.append(bundleKey(platform, app));
    return keys;
}

std::optional<RunningApp> representingWithKeys(const platform::Platform& platform, const DockItem& item,
                                               const QList<RunningApp>& apps, const QList<QString>& keys,
                                               const QSet<pid_t>& excluded) {
    const auto key = item.appKey();
    if (!key) return std::nullopt;
    // Indices rather than applications, because each candidate is needed in both apps and keys.
    QList<qsizetype> candidates;
    for (qsizetype i = 0; i < apps.size(); ++i)
        if (!excluded.contains(processIdentifier(apps[i]))) candidates.append(i);
    // Two passes, so that an equal key wins over an indirect match that comes earlier in the list:
    // with apps [A, B], where A matches indirectly and B by key, the answer is B. The verdicts are
    // asked for only when no candidate has the key.
    for (const qsizetype i : std::as_const(candidates))
        if (sameKey(keys[i], *key)) return apps[i];
    for (const qsizetype i : std::as_const(candidates))
        if (representationVerdict(platform, *key, item.applicationPath, apps[i])) return apps[i];
    return std::nullopt;
}

std::optional<ParallManifest> readParallManifest(const QString& plistPath) {
    constexpr qint64 largestManifest = 1024 * 1024;
    const std::optional<QByteArray> bytes = platform::readRegularFile(plistPath, largestManifest);
    if (!bytes) return std::nullopt;
    const auto value = platform::PropertyListCoding::decode(*bytes);
    if (!value || !value->dictionary()) return std::nullopt;
    const auto& dictionary = *value->dictionary();
    const auto text = [&](const char* key) -> std::optional<QString> {
        const auto found = dictionary.find(QString::fromLatin1(key));
        if (found == dictionary.end()) return std::nullopt;
        auto string = found->second.toString();
        // An empty string counts as absent. This matters for the data folder: every argument
        // contains the empty string, so an empty path would match any process that has an
        // argument.
        if (!string || string->isEmpty()) return std::nullopt;
        return string;
    };
    ParallManifest manifest;
    manifest.targetBundleIdentifier = text("ParallAppBundleId");
    if (manifest.targetBundleIdentifier) manifest.dataStoragePath = text("ParallDataStorage");
    return manifest;
}

} // namespace

std::optional<DockItem> pinnedAppItem(const platform::Platform& platform, const RunningApp& app,
                                      const std::optional<QString>& name, bool searchFolders,
                                      std::optional<pid_t> pid) {
    // The pin target brings its own name, so the caller's name counts only in the fallback below.
    if (const auto target = pinTarget(platform, app, searchFolders, pid))
        return DockItem::app(target->bundleIdentifier, target->name, std::nullopt, target->bundleURL);
    if (app.bundleIdentifier.isEmpty()) return std::nullopt;
    return DockItem::app(app.bundleIdentifier, name.value_or(displayName(platform, app)), std::nullopt,
                         app.bundlePath.isEmpty() ? std::nullopt : std::optional<QString>(app.bundlePath));
}

QHash<QString, RunningApp> representationMap(const platform::Platform& platform, const QList<DockItem>& pinnedItems,
                                             const QList<RunningApp>& runningApps) {
    const QList<QString> keys = keysOf(platform, runningApps);
    QSet<QString> runningKeys;
    // Composed form on both sides, as the set lookup below compares exactly.
    for (const QString& key : keys)
        runningKeys.insert(canonicalKey(key));

    // Two rounds keep an item with an equal key from taking a process that another item can reach
    // only indirectly. Say "com.example.app" and "com.example.app.Work" are pinned, and two
    // processes with the key "com.example.app" run, the second with the Work profile. The Work
    // item's key is not among the running ones, so it claims the second process first, and the
    // plain item then gets the first. In a single round the plain item could take the Work process
    // and leave the Work item without one.
    QHash<QString, RunningApp> map;
    QSet<pid_t> claimed;
    // Points into pinnedItems, which stays unchanged for the length of the call.
    QList<const DockItem*> deferred;
    for (const DockItem& item : pinnedItems) {
        const QString id = item.id();
        // Items with the same id share one entry. A later duplicate is tried only if the earlier
        // one found no application.
        if (map.contains(id)) continue;
        const auto key = item.appKey();
        // An item without a key lands here as well and finds nothing in the second round.
        if (!key || runningKeys.contains(canonicalKey(*key))) {
            deferred.append(&item);
            continue;
        }
        for (const RunningApp& app : runningApps) {
            const pid_t pid = processIdentifier(app);
            if (claimed.contains(pid)) continue;
            if (!representationVerdict(platform, *key, item.applicationPath, app)) continue;
            map.insert(id, app);
            claimed.insert(pid);
            break;
        }
    }
    for (const DockItem* item : std::as_const(deferred)) {
        const QString id = item->id();
        if (map.contains(id)) continue;
        // Passing the claimed processes as excluded keeps each process with one item at most,
        // across both rounds.
        if (const auto app = representingWithKeys(platform, *item, runningApps, keys, claimed)) {
            map.insert(id, *app);
            claimed.insert(processIdentifier(*app));
        }
    }
    return map;
}

QSet<pid_t> representedProcessIDs(const platform::Platform& platform, const QList<DockItem>& pinnedItems,
                                  const QList<RunningApp>& runningApps, bool includeGroupMembers) {
    QSet<pid_t> pids;
    const auto map = representationMap(platform, flattenedAppItems(pinnedItems, includeGroupMembers), runningApps);
    for (const RunningApp& app : map)
        pids.insert(processIdentifier(app));
    return pids;
}

QSet<pid_t> allRepresentedProcessIDs(const platform::Platform& platform, const QList<DockItem>& pinnedItems,
                                     const QList<RunningApp>& runningApps) {
    // No process is claimed here, so one may count for several items; the set keeps its identifier
    // once.
    const QList<QString> keys = keysOf(platform, runningApps);
    QSet<pid_t> pids;
    for (const DockItem& item : flattenedAppItems(pinnedItems, true)) {
        const QString key = *item.appKey();
        for (qsizetype i = 0; i < runningApps.size(); ++i) {
            // An equal key settles the match without a verdict being computed or cached.
            if (sameKey(keys[i], key) || representationVerdict(platform, key, item.applicationPath, runningApps[i]))
                pids.insert(processIdentifier(runningApps[i]));
        }
    }
    return pids;
}

QList<DockItem> flattenedAppItems(const QList<DockItem>& items, bool includeGroupMembers) {
    QList<DockItem> result;
    appendFlattened(items, includeGroupMembers, result);
    return result;
}

std::optional<RunningApp> representingApplication(const platform::Platform& platform, const DockItem& item,
                                                  const QList<RunningApp>& runningApps,
                                                  const QSet<pid_t>& excludedProcessIDs) {
    // Tested first, since working out the keys of all applications may read the disk.
    if (!item.appKey()) return std::nullopt;
    return representingWithKeys(platform, item, runningApps, keysOf(platform, runningApps), excludedProcessIDs);
}

bool isRepresented(const platform::Platform& platform, const DockItem& item, const std::optional<RunningApp>& app) {
    const auto key = item.appKey();
    if (!app || !key) return false;
    return representationVerdict(platform, *key, item.applicationPath, *app);
}

bool representationVerdict(const platform::Platform& platform, const QString& pinnedKey,
                           const std::optional<QString>& storedPath, const RunningApp& app) {
    // The stored path is part of the key because the rules look up files through it, and the
    // instance because the answer depends on that process's arguments.
    const RepresentationVerdictKey key{pinnedKey, storedPath, InstanceIdentity::of(app)};
    auto& cache = verdictCache();
    {
        std::lock_guard lock(cache.mutex);
        const auto found = cache.verdicts.constFind(key);
        if (found != cache.verdicts.constEnd()) return *found;
    }
    // Computed without the lock: two threads may both compute one verdict, and the later store wins.
    const bool verdict = computeRepresentationVerdict(platform, pinnedKey, storedPath, app);
    std::lock_guard lock(cache.mutex);
    // Both maps go at once: clearing only the verdicts would keep applications alive that no key
    // names any more.
    if (cache.verdicts.size() > verdictCacheLimit) {
        cache.verdicts.clear();
        cache.applications.clear();
    }
    cache.verdicts.insert(key, verdict);
    cache.applications.insert(key.instance, app);
    return verdict;
}

bool computeRepresentationVerdict(const platform::Platform& platform, const QString& pinnedKey,
                                  const std::optional<QString>& storedPath, const RunningApp& app) {
    // One rule is enough. The last one accepts a pinned launcher whose identifier is that of the
    // process's passthrough root.
    if (matchesProfileVariant(platform, pinnedKey, storedPath, bundleKey(platform, app), app)) return true;
    if (matchesParallShortcut(platform, pinnedKey, storedPath, app)) return true;
    const auto root = passthroughRoot(platform, app);
    return root && root->bundleIdentifier == pinnedKey;
}

bool matchesProfileVariant(const platform::Platform& platform, const QString& pinnedKey,
                           const std::optional<QString>& storedPath, const QString& applicationKey,
                           const RunningApp& app) {
    const QString pinned = canonicalKey(pinnedKey);
    // The dot is part of the prefix: for "com.example.app" the pinned key "com.example.app.Work"
    // leaves the suffix "Work", while "com.example.apple" and the application's own key are turned
    // down.
    const QString prefix = canonicalKey(applicationKey) + u'.';
    if (!pinned.startsWith(prefix)) return false;
    const QString suffix = pinned.mid(prefix.size());
    // A suffix that could not be a profile value (too short, or with other characters) is no copy.
    if (profileValues({QStringLiteral("--profile=") + suffix}) != QStringList{suffix}) return false;
    if (!lookupApplicationURL(platform, pinnedKey, storedPath)) return false;
    return profileValues(processArguments(platform.processTable(), processIdentifier(app))).contains(suffix);
}

bool matchesParallShortcut(const platform::Platform& platform, const QString& pinnedKey,
                           const std::optional<QString>& storedPath, const RunningApp& app) {
    if (platform.backend() != platform::Backend::sim) return false;
    ParallManifest manifest;
    // A stored path that no longer exists is not final: the shortcut is then looked up by its
    // pinned key.
    if (storedPath && QFileInfo::exists(*storedPath)) {
        manifest = parallManifest(platform, *storedPath);
    } else {
        const auto url = applicationURL(platform, pinnedKey, storedPath);
        if (!url) return false;
        manifest = parallManifest(platform, *url);
    }
    if (!manifest.targetBundleIdentifier || !sameKey(*manifest.targetBundleIdentifier, bundleKey(platform, app)))
        return false;
    // With a data folder named, the arguments alone decide, and a miss does not fall through to
    // the root rule below.
    if (manifest.dataStoragePath) {
        // The shortcut's own copy is told apart by its data folder among the process's arguments.
        for (const QString& argument : processArguments(platform.processTable(), app.pid))
            if (argument.contains(*manifest.dataStoragePath)) return true;
        return false;
    }
    // A matching target is not enough, as an ordinary instance of the target has the same key.
    // Only a process whose root is the shortcut itself counts.
    const auto root = passthroughRoot(platform, app);
    return root && root->bundleIdentifier == pinnedKey;
}

ParallManifest parallManifest(const platform::Platform& platform, const QString& applicationPath) {
    auto& cache = parallCache();
    const double now = nowSeconds(platform);
    {
        std::lock_guard lock(cache.mutex);
        const auto found = cache.entries.constFind(applicationPath);
        if (found != cache.entries.constEnd() && now - found->verifiedAt < parallFreshSeconds) return found->manifest;
    }
    const QString plist = applicationPath + QStringLiteral("/Contents/Info.plist");
    const QFileInfo plistInfo(plist);
    // Stays empty when there is no file. Two empty dates compare equal, so a missing manifest is
    // cached like any other and is read once a file with a valid date appears.
    std::optional<QDateTime> date;
    if (plistInfo.exists()) {
        const QDateTime modified = plistInfo.lastModified();
        if (modified.isValid()) date = modified;
    }
    {
        std::lock_guard lock(cache.mutex);
        // Searched again because another thread may have replaced or cleared the entry while the
        // lock was open. An unchanged date renews the entry: checked at second 131, it is good
        // until second 161.
        const auto found = cache.entries.find(applicationPath);
        if (found != cache.entries.end() && found->modificationDate == date) {
            found->verifiedAt = now;
            return found->manifest;
        }
    }
    // The date was taken before this read. If the file is rewritten in between, the older date is
    // stored with the newer content, and the next check sees a difference and reads again.
    const ParallManifest manifest = readParallManifest(plist).value_or(ParallManifest{});
    std::lock_guard lock(cache.mutex);
    if (cache.entries.size() > parallCacheLimit) cache.entries.clear();
    // The clock is asked again, so a slow read does not use up part of the fresh time.
    cache.entries.insert(applicationPath, ParallManifestCacheEntry{date, manifest, nowSeconds(platform)});
    return manifest;
}

void clearRepresentationCaches() {
    {
        // Each lock ends with its block, so the two are never held together and clearCaches runs
        // with neither.
        std::lock_guard lock(verdictCache().mutex);
        verdictCache().verdicts.clear();
        verdictCache().applications.clear();
    }
    {
        std::lock_guard lock(parallCache().mutex);
        parallCache().entries.clear();
    }
    clearCaches();
}

} // namespace quayline::AppRuntimeIdentity
