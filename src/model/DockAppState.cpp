/*
 * Builds the state a dock entry shows for an app, starting from a running app, a pinned item or
 * one window of either, and acts on it by opening the app or finding its processes. The window
 * builders call the matching app builder first and then replace or extend the id, name and window
 * number. Each state gets an icon presentation and then the picture made from it. Tints of running
 * apps come from a cache shared by all states, while pinned items are given theirs by the caller.
 */
#include "model/DockAppState.h"

#include "core/AppRuntimeIdentity.h"
#include "core/DominantColors.h"
#include "core/ProcessUtilities.h"
#include "model/DockProfileManager.h"
#include "model/PinnedItemRepresentation.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"

#include <QFileInfo>
#include <QHash>

#include <chrono>

namespace quayline {
namespace {

// A new custom icon version or a switch between light and dark makes earlier entries miss without
// a clear. The picture is not part of the key, so a new picture under the same key keeps the old
// colours until the entry has aged out.
struct TintCacheKey {
    QString appKey;
    int customIconVersion = 0;
    QString appearance;
    bool operator==(const TintCacheKey&) const = default;
};

// Must cover no field that the equality ignores: QHash needs equal keys to hash alike.
size_t qHash(const TintCacheKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.appKey, key.customIconVersion, key.appearance);
}

struct TintCacheEntry {
    QList<QColor> colors;
    double computedAt = 0; // seconds on the monotonic clock
};

QHash<TintCacheKey, TintCacheEntry>& tintCache() {
    static QHash<TintCacheKey, TintCacheEntry> cache;
    return cache;
}

// The tracked pid on the main thread, else the app's own.
pid_t pidOf(const platform::RunningApp& app) {
    return platform::onMainThread() ? AppRuntimeIdentity::processIdentifier(app) : app.pid;
}

// An absent title and one of white space alone both give none, which lets the window builders keep
// the app's name; "  Notes " gives "Notes".
std::optional<QString> trimmedTitle(const std::optional<QString>& title) {
    if (!title) return std::nullopt;
    const QString trimmed = title->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

double secondsNow(const platform::Platform& platform) {
    return platform.clock().monotonicSeconds();
}

// Any scheme other than dark counts as light.
QString appearanceName(const platform::Platform& platform) {
    return platform.appearance().colorScheme() == platform::ColorScheme::dark ? QStringLiteral("dark")
                                                                              : QStringLiteral("light");
}

// Where the pinned app lives: its remembered entry when that is still the app's, else the installed
// entry with its bundle identifier, else the remembered file while it exists.
std::optional<QString> applicationLocation(const platform::Platform& platform, const DockItem& item) {
    if (item.applicationPath &&
        AppRuntimeIdentity::bundleMatches(platform, *item.applicationPath, item.bundleIdentifier))
        return item.applicationPath;
    // With a bundle identifier this lookup is final, even when it finds nothing; the plain file
    // check below serves only items without one.
    if (!item.bundleIdentifier.isEmpty())
        return AppRuntimeIdentity::applicationURL(platform, item.bundleIdentifier, item.applicationPath);
    if (item.applicationPath && QFileInfo::exists(*item.applicationPath)) return item.applicationPath;
    return std::nullopt;
}

bool representsPinnedApp(const platform::Platform& platform, const QString& key, const DockItem& item,
                         const platform::RunningApp& app) {
    // Either test is enough, and the second runs only when the keys differ.
    if (AppRuntimeIdentity::sameKey(key, AppRuntimeIdentity::bundleKey(platform, app))) return true;
    return AppRuntimeIdentity::isRepresented(platform, item, app);
}

} // namespace

DockAppState DockAppState::fromRunningApp(const platform::Platform& platform, const platform::RunningApp& app,
                                          const IconScales& customIconScales, bool cardTintEnabled,
                                          double customIconInsetPadding, double customIconBaseSize) {
    const pid_t pid = pidOf(app);
    // May be none. Key and name then come from the running app itself; an item without an app key
    // still supplies the name but not the key.
    const std::optional<DockItem> constructed = AppRuntimeIdentity::pinnedAppItem(platform, app, std::nullopt, false);
    DockAppState state;
    state.key =
        constructed && constructed->appKey() ? *constructed->appKey() : AppRuntimeIdentity::bundleKey(platform, app);
    // The pid keeps two processes of one app apart: key "editor" with pid 4210 gives
    // "editor_4210", and its window 7 becomes "editor_4210_win7".
    state.id = state.key + QLatin1Char('_') + QString::number(pid);
    state.name = constructed ? constructed->displayName() : AppRuntimeIdentity::displayName(platform, app);
    state.bundleIdentifier = app.bundleIdentifier;
    state.iconPresentation = DockItemIconPresentation::forApp(platform, app, constructed, customIconScales,
                                                              customIconInsetPadding, customIconBaseSize);
    state.icon = DockItemIconPresentation::makeImage(state.iconPresentation);
    // Needs the picture made just above. With tinting off the list stays empty and the cache is
    // not touched.
    if (cardTintEnabled) state.cardTintColors = iconTintColors(platform, state.key, state.icon);
    state.runningApp = app;
    state.pid = pid;
    return state;
}

DockAppState DockAppState::fromRunningAppWindow(const platform::Platform& platform, const platform::RunningApp& app,
                                                quint32 windowID, const std::optional<QString>& windowTitle,
                                                const IconScales& customIconScales, bool cardTintEnabled,
                                                double customIconInsetPadding, double customIconBaseSize) {
    DockAppState state =
        fromRunningApp(platform, app, customIconScales, cardTintEnabled, customIconInsetPadding, customIconBaseSize);
    state.id += QStringLiteral("_win") + QString::number(windowID);
    if (const auto title = trimmedTitle(windowTitle)) state.name = *title;
    state.windowID = windowID;
    return state;
}

DockAppState DockAppState::fromPinnedItem(const platform::Platform& platform, const DockItem& item,
                                          const std::optional<platform::RunningApp>& runningApp,
                                          const IconScales& customIconScales, const QList<QColor>& cardTintColors,
                                          double customIconInsetPadding, double customIconBaseSize) {
    DockAppState state;
    state.bundleIdentifier = item.bundleIdentifier;
    state.key = item.bundleIdentifier.isEmpty() ? item.name : item.bundleIdentifier;
    if (runningApp) state.pid = pidOf(*runningApp);
    // Carries no pid, so the entry keeps its identity when the app starts, quits or restarts.
    state.id = item.id();
    state.name = resolveName(platform, state.key, runningApp, item);
    state.iconPresentation = DockItemIconPresentation::forApp(platform, runningApp, item, customIconScales,
                                                              customIconInsetPadding, customIconBaseSize);
    state.icon = DockItemIconPresentation::makeImage(state.iconPresentation);
    state.cardTintColors = cardTintColors;
    state.runningApp = runningApp;
    state.pinnedItem = item;
    return state;
}

DockAppState DockAppState::fromPinnedItemWindow(const platform::Platform& platform, const DockItem& item,
                                                const platform::RunningApp& runningApp, quint32 windowID,
                                                const std::optional<QString>& windowTitle,
                                                const IconScales& customIconScales, const QList<QColor>& cardTintColors,
                                                double customIconInsetPadding, double customIconBaseSize) {
    DockAppState state = fromPinnedItem(platform, item, runningApp, customIconScales, cardTintColors,
                                        customIconInsetPadding, customIconBaseSize);
    // Built on the item's id, so windows of a pinned app are told apart by window number alone,
    // without the pid that windows of unpinned apps carry.
    state.id = item.id() + QStringLiteral("_win") + QString::number(windowID);
    if (const auto title = trimmedTitle(windowTitle)) state.name = *title;
    state.windowID = windowID;
    return state;
}

QString DockAppState::resolveName(const platform::Platform& platform, const QString& fallback,
                                  const std::optional<platform::RunningApp>& runningApp,
                                  const std::optional<DockItem>& pinnedItem) {
    // The fallback is used only when there is neither an item nor a running app.
    if (!pinnedItem) return runningApp ? AppRuntimeIdentity::displayName(platform, *runningApp) : fallback;
    const QString stored = trimmingWhitespaceAndFormatScalars(pinnedItem->displayName());
    if (pinnedItem->kind != DockItem::Kind::app)
        return runningApp ? AppRuntimeIdentity::displayName(platform, *runningApp) : stored;
    if (runningApp) {
        const QString key = pinnedItem->bundleIdentifier.isEmpty()
                                ? trimmingWhitespaceAndFormatScalars(pinnedItem->name)
                                : pinnedItem->bundleIdentifier;
        // Another app in the pinned app's place (a launcher it started, say) shows its own name.
        if (!representsPinnedApp(platform, key, *pinnedItem, *runningApp))
            return AppRuntimeIdentity::displayName(platform, *runningApp);
    }
    // Reached by an app item that is not running or whose running app does represent it, so the
    // stored name wins over the app's own.
    return stored;
}

void DockAppState::activateOrLaunch(platform::Platform& platform,
                                    const std::function<void(const DockItem&)>& openItem) const {
    // Opening an item that is not running is left to the caller's function; without an item or a
    // function nothing happens.
    if (!runningApp) {
        if (pinnedItem && openItem) openItem(*pinnedItem);
        return;
    }
    // Excluded apps are activated by pid before any location is looked up, so no launch request is
    // made for them.
    if (isAccessibilityExcluded()) {
        platform.workspace().activate(runningApp->pid);
        return;
    }
    std::optional<QString> location;
    if (pinnedItem) location = applicationLocation(platform, *pinnedItem);
    // Serves running apps without a pinned item, and pinned ones whose own lookup found nothing.
    if (!location && !bundleIdentifier.isEmpty())
        if (const auto installed = platform.fileViewer().applicationWithIdentifier(bundleIdentifier))
            location = installed->path;
    if (!location) {
        platform.workspace().activate(runningApp->pid);
        return;
    }
    // A running app with a known location gets a launch request for it; activation by pid is kept
    // for excluded apps and those without a location.
    platform::LaunchRequest request;
    request.bundlePath = *location;
    platform.workspace().launchApplication(request, [](const platform::LaunchResult&) {});
}

bool DockAppState::isAccessibilityExcluded() const {
    // The state's own identifier comes first, then the running app's; with neither, the app is
    // never excluded. The setting is read on each call, so a change counts from the next
    // activation.
    const QString identifier =
        !bundleIdentifier.isEmpty() ? bundleIdentifier : (runningApp ? runningApp->bundleIdentifier : QString());
    if (identifier.isEmpty()) return false;
    const std::set<QString> excluded = SettingsStore::read(SettingsKeys::accessibilityExcludedApps());
    return excluded.count(identifier) > 0;
}

QList<pid_t> DockAppState::runningInstancePIDs(const platform::Platform& platform,
                                               const QList<platform::RunningApp>& trackedApplications) const {
    QList<pid_t> pids;
    // Each app is reduced to a key in the order identifier, name from its desktop entry, own
    // trimmed name, moving on only while the key is empty. Pids of matching apps keep the order of
    // the given list.
    for (const platform::RunningApp& app : trackedApplications) {
        QString appKey = app.bundleIdentifier;
        if (appKey.isEmpty() && !app.bundlePath.isEmpty())
            appKey = applicationDisplayName(platform.desktopEntries(), app.bundlePath).value_or(QString());
        if (appKey.isEmpty()) appKey = trimmingWhitespaceAndFormatScalars(app.name);
        if (appKey == key) pids.append(app.pid);
    }
    return pids;
}

QList<QColor> DockAppState::iconTintColors(const platform::Platform& platform, const QString& appKey,
                                           const SharedIconImage& icon) {
    const DockProfileManager* manager = DockProfileManager::shared();
    // Without a profile manager the version counts as 0.
    const TintCacheKey key{appKey, manager ? manager->customIconVersion() : 0, appearanceName(platform)};
    const double now = secondsNow(platform);
    auto& cache = tintCache();
    // An entry exactly as old as the lifetime is taken as stale, the same boundary the pruning
    // below uses.
    if (const auto found = cache.constFind(key); found != cache.cend() && now - found->computedAt < tintCacheLifetime)
        return found->colors;

    // No icon gives an empty list, which is cached like any other result.
    const QList<QColor> colors = icon ? dominantColors(icon->pixels, 2) : QList<QColor>();
    // Pruning waits until the threshold is exceeded, then drops entries of another icon version or
    // appearance and those that have aged out. Current, young entries stay, so the cache may
    // remain above the threshold.
    if (cache.size() > tintCachePruneThreshold)
        cache.removeIf([&](const auto& entry) {
            return entry.key().customIconVersion != key.customIconVersion || entry.key().appearance != key.appearance ||
                   now - entry.value().computedAt >= tintCacheLifetime;
        });
    // Replaces a stale entry of the same key, restarting its lifetime.
    cache.insert(key, TintCacheEntry{colors, now});
    return colors;
}

void DockAppState::clearTintCache() {
    tintCache().clear();
}

int DockAppState::tintCacheSize() {
    return int(tintCache().size());
}

// Only the fields named here count. The window number takes part through the id; states that
// differ in nothing but their name compare equal.
bool DockAppState::operator==(const DockAppState& other) const {
    // No pinned item and a pinned item without a custom icon both give none and so match each
    // other.
    const auto pinnedIconPath = [](const DockAppState& state) {
        return state.pinnedItem ? state.pinnedItem->customIconPath : std::nullopt;
    };
    return id == other.id && icon == other.icon && pid == other.pid &&
           iconPresentation.customIconPath == other.iconPresentation.customIconPath &&
           iconPresentation.customIconScale == other.iconPresentation.customIconScale &&
           cardTintColors == other.cardTintColors && pinnedIconPath(*this) == pinnedIconPath(other);
}

} // namespace quayline
