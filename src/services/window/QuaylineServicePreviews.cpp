/*
 * Builds the preview lists for one application and for the window switcher. Windows from the
 * facade are filtered by the settings of the place that shows them, then sorted, reversed if
 * wanted, led by the focused window and turned into WindowPreview values; the switcher also
 * applies pins and can append apps without windows. The fetch methods hand the result over through
 * the scheduler, while windowPreviews returns it directly. The facade's order matters: the first
 * window left after filtering is taken as the current one, so it must be picked before sorting.
 */
#include "services/window/QuaylineService.h"

#include "core/AppRuntimeIdentity.h"
#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "paneforge/Paneforge.h"
#include "platform/Platform.h"
#include "services/window/BrowserProfileResolver.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

#include <QCollator>
#include <QCoreApplication>

#include <algorithm>

namespace quayline {

using paneforge::CapturedWindow;

// Translated at each call, so the label follows the installed language. A value outside the two
// cases gives an empty text.
QString windowPreviewStateLabel(WindowPreviewInactiveState state) {
    switch (state) {
    case WindowPreviewInactiveState::minimized:
        //: Preview card label for a minimized window
        return QCoreApplication::translate("WindowPreview", "Minimized");
    case WindowPreviewInactiveState::hidden:
        //: Preview card label for a window whose app is hidden
        return QCoreApplication::translate("WindowPreview", "Hidden");
    }
    return {};
}

namespace {

// Both times are in seconds, as now() gives them.
double elapsedMs(double start, double end) {
    return (end - start) * 1000.0;
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Single place where the icon settings are read, so windows and placeholders of apps without
// windows are drawn by the same rules.
DockItemIconPresentation presentationFor(const platform::Platform& platform,
                                         const std::optional<platform::RunningApp>& app,
                                         const std::optional<DockItem>& item) {
    return DockItemIconPresentation::forApp(platform, app, item, SettingsStore::read(SettingsKeys::customIconScales()),
                                            SettingsStore::read(SettingsKeys::iconInsetPadding()),
                                            SettingsStore::read(SettingsKeys::dockIconSize()));
}

// Items whose key is pinned first, in pin order (the first pin of a key counts); the rest keep
// their order after them. Unchanged when nothing is pinned.
template <class Item, class Key>
QList<Item> orderedByPinnedRank(const QList<Item>& items, const std::vector<QString>& pinned, const Key& key) {
    if (pinned.empty() || items.size() < 2) return items;
    // Rank of each key, its first place in the pin list. Later repeats of a key are ignored.
    QHash<QString, int> ranks;
    for (int i = 0; i < int(pinned.size()); ++i)
        if (!ranks.contains(pinned[i])) ranks.insert(pinned[i], i);
    const int unpinned = int(pinned.size());
    // Pairs of rank and old index, so sorting them keeps the old order within a rank. With pins B,
    // A and items A1, C, B1, A2 the pairs are (1,0), (2,1), (0,2), (1,3); sorted, they give B1,
    // A1, A2, C.
    QList<std::pair<int, int>> order;
    bool anyPinned = false;
    for (int k = 0; k < items.size(); ++k) {
        const int rank = ranks.value(key(items[k]), unpinned);
        anyPinned = anyPinned || rank < unpinned;
        order.append({rank, k});
    }
    if (!anyPinned) return items;
    std::stable_sort(order.begin(), order.end());
    QList<Item> result;
    for (const auto& [rank, k] : order)
        result.append(items[k]);
    return result;
}

} // namespace

// Filters and sort orders

bool QuaylineService::isPreviewExcluded(const std::optional<QString>& bundleIdentifier) {
    // An app without an identifier cannot be on the list, so it is never excluded.
    if (!bundleIdentifier || bundleIdentifier->isEmpty()) return false;
    return SettingsStore::read(SettingsKeys::previewExcludedApps()).contains(*bundleIdentifier);
}

// Common filter behind the dock, reride and switcher lists. A window has to pass each condition
// that is switched on. Where information is missing the conditions differ: a window without a
// display id passes the monitor test, one without a known application fails the frontmost test.
// The order of the input is kept, which the choice of the current window depends on.
QList<CapturedWindow> QuaylineService::filterPreviewWindows(const QList<CapturedWindow>& windows, bool currentSpaceOnly,
                                                            bool currentMonitorOnly, bool includeHidden,
                                                            const std::optional<QString>& frontmostKey) const {
    std::optional<std::uint64_t> currentSpace;
    paneforge::Paneforge* facade = paneforge();
    if (currentSpaceOnly && facade) {
        // If the current space cannot be found out, currentSpace stays empty and the space filter
        // is off, so the list shows too much rather than nothing.
        try {
            currentSpace = facade->currentSpaceID();
        } catch (const std::exception&) {
        }
    }
    // The current monitor is the one under the pointer, which need not be the one with the active
    // window. It is read once, so all windows are judged by the same display.
    const std::uint32_t pointerDisplay = ScreenIdentity::screenUnderMouse(m_platform.displays()).displayID;
    QList<CapturedWindow> kept;
    for (const CapturedWindow& window : windows) {
        const std::optional<platform::RunningApp> app = windowApplication(window);
        if (!includeHidden && (window.isMinimized || (app && app->isHidden))) continue;
        if (currentSpace) {
            QList<std::uint64_t> spaces;
            // A failure for a single window leaves its list empty, and the window is dropped as
            // not being on the current space.
            try {
                spaces = facade->spaceIDs(window.id);
            } catch (const std::exception&) {
            }
            if (!spaces.contains(*currentSpace)) continue;
        }
        // The test applies only to windows that name a display; the others stay.
        if (currentMonitorOnly && window.owningDisplayID && *window.owningDisplayID != pointerDisplay) continue;
        if (frontmostKey && (!app || bundleKeyOf(*app) != *frontmostKey)) continue;
        kept.append(window);
    }
    return kept;
}

// Adds the rule for several instances of an app to the common filter. Unless instances are
// grouped, only windows of the given process stay, and a window whose owner cannot be resolved
// goes too. Without an app the rule is skipped.
QList<CapturedWindow> QuaylineService::dockPreviewWindows(const QList<CapturedWindow>& windows,
                                                          const std::optional<platform::RunningApp>& app) const {
    QList<CapturedWindow> kept =
        filterPreviewWindows(windows, SettingsStore::read(SettingsKeys::dockPreviewCurrentSpaceOnly()),
                             SettingsStore::read(SettingsKeys::dockPreviewCurrentMonitorOnly()),
                             SettingsStore::read(SettingsKeys::dockPreviewIncludeHiddenWindows()), std::nullopt);
    if (app && !SettingsStore::read(SettingsKeys::dockPreviewGroupAppInstances())) {
        kept.removeIf([&](const CapturedWindow& window) {
            const auto owner = windowApplication(window);
            return !owner || owner->pid != app->pid;
        });
    }
    return kept;
}

// Has no rule for instances, unlike dockPreviewWindows: windows from several processes of the same
// app stay together.
QList<CapturedWindow> QuaylineService::reridePreviewWindows(const QList<CapturedWindow>& windows) const {
    return filterPreviewWindows(windows, SettingsStore::read(SettingsKeys::rerideCurrentSpaceOnly()),
                                SettingsStore::read(SettingsKeys::rerideCurrentMonitorOnly()),
                                SettingsStore::read(SettingsKeys::rerideIncludeHiddenWindows()), std::nullopt);
}

// The rule for apps with a single window looks at what the filter has left. An app with two
// windows, one of them on another space, counts as having one when only the current space is
// shown, and drops out.
QList<CapturedWindow> QuaylineService::switcherWindows(const QList<CapturedWindow>& windows,
                                                       const std::optional<QString>& frontmostKey) const {
    QList<CapturedWindow> kept =
        filterPreviewWindows(windows, SettingsStore::read(SettingsKeys::windowSwitcherCurrentSpaceOnly()),
                             SettingsStore::read(SettingsKeys::windowSwitcherCurrentMonitorOnly()),
                             SettingsStore::read(SettingsKeys::windowSwitcherIncludeHiddenWindows()), frontmostKey);
    if (SettingsStore::read(SettingsKeys::windowSwitcherIgnoreSingleWindowApps())) {
        // Counted in full before anything is removed, and not updated during the removal.
        // Otherwise removing one window could change the verdict on the next.
        QHash<QString, int> counts;
        for (const CapturedWindow& window : kept)
            ++counts[window.ownerBundleID.value_or(QString())];
        kept.removeIf(
            [&](const CapturedWindow& window) { return counts.value(window.ownerBundleID.value_or(QString())) < 2; });
    }
    return kept;
}

// A title of nothing but spaces counts as missing. Such a window is sorted by its app's name, or
// by the bundle id if the app is not known.
QString QuaylineService::sortTitle(const CapturedWindow& window) const {
    const QString title = window.title.value_or(QString()).trimmed();
    if (!title.isEmpty()) return title;
    if (const auto app = windowApplication(window)) return app->name;
    return window.ownerBundleID.value_or(QString());
}

// Works on its own copy of the list, so callers keep the facade's order for picking the current
// window. Windows that compare equal throughout keep their relative order, as the sorts are
// stable.
QList<CapturedWindow> QuaylineService::sorted(QList<CapturedWindow> windows, WindowPanelSortOrder order) const {
    // Latest interaction first, then the newer window. Also the tie-break for the two text orders.
    const auto recent = [](const CapturedWindow& a, const CapturedWindow& b) {
        if (a.lastInteractionTime != b.lastInteractionTime) return a.lastInteractionTime > b.lastInteractionTime;
        return a.creationTime > b.creationTime;
    };
    QCollator collator;
    // Digits compare by value, so "Window 2" comes before "Window 10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto byText = [&](const std::function<QString(const CapturedWindow&)>& text) {
        // The texts are looked up once per window before sorting. The comparison runs many times,
        // and resolving the application there would repeat that work and could give answers that
        // change in the middle of a sort.
        QHash<std::uint32_t, QString> texts;
        for (const CapturedWindow& window : windows)
            texts.insert(window.id, text(window));
        std::stable_sort(windows.begin(), windows.end(), [&](const CapturedWindow& a, const CapturedWindow& b) {
            const int result = collator.compare(texts.value(a.id), texts.value(b.id));
            if (result != 0) return result < 0;
            return recent(a, b);
        });
    };
    switch (order) {
    case WindowPanelSortOrder::recentlyUsed:
        std::stable_sort(windows.begin(), windows.end(), recent);
        break;
    case WindowPanelSortOrder::creationTime:
        // The mirror image of the recent order: creation time decides, the last interaction breaks
        // ties.
        std::stable_sort(windows.begin(), windows.end(), [](const CapturedWindow& a, const CapturedWindow& b) {
            if (a.creationTime != b.creationTime) return a.creationTime > b.creationTime;
            return a.lastInteractionTime > b.lastInteractionTime;
        });
        break;
    case WindowPanelSortOrder::appName:
        byText([this](const CapturedWindow& window) {
            // If the application cannot be resolved, the bundle id takes the place of its name.
            if (const auto app = windowApplication(window)) return app->name;
            return window.ownerBundleID.value_or(QString());
        });
        break;
    case WindowPanelSortOrder::windowTitle:
        byText([this](const CapturedWindow& window) { return sortTitle(window); });
        break;
    }
    return windows;
}

// Previews of one application

void QuaylineService::deliverLater(PreviewsDone done, QList<WindowPreview> previews) {
    // Without a receiver nothing is scheduled.
    if (!done) return;
    QPointer<QuaylineService> self(this);
    // With a delay of zero the result still goes through the scheduler, so callers get it the same
    // way whether or not the fetch had to wait. If the service is gone by then, done is not
    // called.
    m_platform.scheduler().scheduleAfter(std::chrono::nanoseconds(0),
                                         [self, done = std::move(done), previews = std::move(previews)] {
                                             if (self) done(previews);
                                         });
}

// The answer comes through done, later than this call. If a read of the browser's profiles has to
// finish first, the whole collection of windows is put off with it.
void QuaylineService::fetchWindowPreviews(const QString& bundleIdentifier,
                                          const std::optional<platform::RunningApp>& app, bool refreshFirst,
                                          PreviewContext context, PreviewsDone done) {
    // The browser's profile pictures are read off this thread: its previews wait for a read under way, so that
    // the first ones carry the badge too.
    const QString key = app && !app->bundleIdentifier.isEmpty() ? app->bundleIdentifier : bundleIdentifier;
    // The order of the conditions counts: refreshIfStale can start a read, so it is reached only
    // for the configured browser and only with the badge switched on.
    if (!key.isEmpty() && key == SettingsStore::read(SettingsKeys::chromiumBundleId()) &&
        SettingsStore::read(SettingsKeys::showBrowserProfileBadge()) && m_browserProfiles->refreshIfStale()) {
        // The previews are built when the read has finished, not before, so they show the windows
        // as they are at that moment.
        m_browserProfiles->whenLoaded([this, bundleIdentifier, app, refreshFirst, context, done = std::move(done)] {
            deliverLater(done, currentWindowPreviews(bundleIdentifier, app, refreshFirst, context));
        });
        return;
    }
    deliverLater(std::move(done), currentWindowPreviews(bundleIdentifier, app, refreshFirst, context));
}

// Does not wait for browser profiles: a badge appears if its data is already there.
void QuaylineService::fetchSwitcherPreviews(bool frontmostOnly, PreviewsDone done) {
    deliverLater(std::move(done), currentSwitcherPreviews(frontmostOnly));
}

// Collects the previews of one application as they are known now. The list is empty if tracking is
// off, the app is excluded, or the dock setting hides apps with fewer than two windows. The app
// may be missing, and then the windows are found by the identifier alone.
QList<WindowPreview> QuaylineService::currentWindowPreviews(const QString& bundleIdentifier,
                                                            const std::optional<platform::RunningApp>& givenApp,
                                                            bool refreshFirst, PreviewContext context) {
    const double start = now();
    paneforge::Paneforge* facade = paneforge();
    if (!m_isTrackingActive || !facade) return {};
    std::optional<platform::RunningApp> app = givenApp;
    if (!app) {
        // The first running process with this identifier stands for the app. If none runs, the
        // method goes on without one.
        for (const platform::RunningApp& candidate : m_platform.workspace().runningApplications())
            if (candidate.bundleIdentifier == bundleIdentifier) {
                app = candidate;
                break;
            }
    }
    const QString resolved = app && !app->bundleIdentifier.isEmpty() ? app->bundleIdentifier : bundleIdentifier;
    if (!resolved.isEmpty() && isPreviewExcluded(resolved)) return {};
    // Set when the caller's identifier and the app's own differ. The app's identifier is used for
    // the lookup, and the result is then narrowed to the app's process.
    const bool disagree = app && !app->bundleIdentifier.isEmpty() && !bundleIdentifier.isEmpty() &&
                          app->bundleIdentifier != bundleIdentifier;
    // Queued, so the tracking starts after this call has returned. The previews below come from
    // what is already known, and the refresh serves later fetches.
    if (app && refreshFirst) {
        // The facade may be destroyed before the queued call runs, hence the guarded pointer and
        // the copy of the app.
        QPointer<paneforge::Paneforge> weakFacade(facade);
        const platform::RunningApp target = *app;
        QMetaObject::invokeMethod(
            this,
            [weakFacade, target] {
                if (weakFacade) weakFacade->trackApplication(target);
            },
            Qt::QueuedConnection);
    }
    QList<CapturedWindow> windows = facade->windowsForBundleIdentifier(resolved);
    if (disagree) windows.removeIf([&](const CapturedWindow& window) { return window.ownerPID != app->pid; });
    if (context == PreviewContext::reride) {
        windows = reridePreviewWindows(windows);
    } else {
        windows = dockPreviewWindows(windows, app);
        // Counted after the filter, as in the switcher. The reride context has no such minimum.
        if (SettingsStore::read(SettingsKeys::dockPreviewIgnoreSingleWindowApps()) && windows.size() < 2) return {};
    }
    QList<WindowPreview> previews = buildWindowPreviews(windows, app);
    DebugLogger::log(QStringLiteral("[Preview] fetch"),
                     QStringLiteral("context=") + OptionEnumeration<PreviewContext>::rawValue(context) +
                         QStringLiteral(" refreshFirst=") + boolText(refreshFirst) + QStringLiteral(" windows=") +
                         QString::number(windows.size()) + QStringLiteral(" ms=") +
                         QString::asprintf("%.1f", elapsedMs(start, now())));
    return previews;
}

// The direct way: returns the list at once from the tracked state of the app, starts no refresh
// and does not wait for browser profiles. An app without a tracked state gives an empty list.
QList<WindowPreview> QuaylineService::windowPreviews(const std::optional<platform::RunningApp>& app) {
    paneforge::Paneforge* facade = paneforge();
    if (!app || !m_isTrackingActive || !facade) return {};
    if (isPreviewExcluded(app->bundleIdentifier)) return {};
    paneforge::AppWindowState* state = facade->appStateForApplication(*app);
    QList<CapturedWindow> windows = state ? dockPreviewWindows(state->windows(), app) : QList<CapturedWindow>();
    if (SettingsStore::read(SettingsKeys::dockPreviewIgnoreSingleWindowApps()) && windows.size() < 2) windows.clear();
    return buildWindowPreviews(windows, app);
}

// Answers whether a preview is worth opening, without sorting windows or resolving icons. The
// guards and the dock filter are those of windowPreviews and should change together with them.
bool QuaylineService::hasPreviewableWindows(const std::optional<platform::RunningApp>& app) {
    paneforge::Paneforge* facade = paneforge();
    if (!app || !m_isTrackingActive || !facade || isPreviewExcluded(app->bundleIdentifier)) return false;
    paneforge::AppWindowState* state = facade->appStateForApplication(*app);
    if (!state || !state->hasWindows()) return false;
    const bool ignoreSingle = SettingsStore::read(SettingsKeys::dockPreviewIgnoreSingleWindowApps());
    const QList<CapturedWindow> windows = dockPreviewWindows(state->windows(), app);
    // With the rule for single windows on, one window left is as good as none.
    if (!windows.isEmpty()) return !(ignoreSingle && windows.size() < 2);
    // With the three filters neutral only the own-instance rule removed windows.
    if (!SettingsStore::read(SettingsKeys::dockPreviewCurrentSpaceOnly()) &&
        !SettingsStore::read(SettingsKeys::dockPreviewCurrentMonitorOnly()) &&
        SettingsStore::read(SettingsKeys::dockPreviewIncludeHiddenWindows()))
        return !ignoreSingle;
    return false;
}

// Takes the first window of the list as the focused one, provided its app is in front. The list
// must therefore still be in the facade's order; after sorting, the first entry would be an
// arbitrary window.
std::optional<std::uint32_t> QuaylineService::focusedWindowID(const std::optional<platform::RunningApp>& app,
                                                              const QList<CapturedWindow>& windows) const {
    paneforge::Paneforge* facade = paneforge();
    if (!app || !facade || windows.isEmpty()) return std::nullopt;
    const std::optional<platform::RunningApp>& front = facade->frontmostApplication();
    if (!front) return std::nullopt;
    const QString frontKey = bundleKeyOf(*front);
    // Compares keys and not process ids, so another instance of the same app in front counts as
    // well. An empty key is refused, as two unknown apps would otherwise match.
    if (frontKey.isEmpty() || frontKey != bundleKeyOf(*app)) return std::nullopt;
    return windows.first().id;
}

// Sorts, reverses, moves the focused window to the front and builds one preview per window id. The
// steps must run in this order: reversing after the move would send the focused window to the end.
QList<WindowPreview> QuaylineService::buildWindowPreviews(const QList<CapturedWindow>& windows,
                                                          const std::optional<platform::RunningApp>& app) {
    // Asked of the unsorted list, see focusedWindowID.
    const std::optional<std::uint32_t> focused = focusedWindowID(app, windows);
    QList<CapturedWindow> list = sorted(windows, SettingsStore::read(SettingsKeys::windowPreviewSortOrder()));
    if (SettingsStore::read(SettingsKeys::windowPreviewSortReversed())) std::reverse(list.begin(), list.end());
    if (focused && SettingsStore::read(SettingsKeys::windowPreviewKeepFocusedFirst())) {
        const auto it =
            std::find_if(list.begin(), list.end(), [&](const CapturedWindow& w) { return w.id == *focused; });
        // Rotating just this part moves one window to the front and keeps the others in order: A,
        // B, C, D with C focused becomes C, A, B, D.
        if (it != list.end()) std::rotate(list.begin(), it, it + 1);
    }
    QSet<std::uint32_t> used;
    // Lives for this one build, so a changed icon setting shows up with the next list.
    IconCache cache;
    QList<WindowPreview> previews;
    for (const CapturedWindow& window : list) {
        // A window listed twice keeps its first place, and its second entry is dropped.
        if (used.contains(window.id)) continue;
        used.insert(window.id);
        previews.append(makeWindowPreview(window, focused && *focused == window.id, iconPresentation(window, cache)));
    }
    return previews;
}

// Minimized wins over hidden when both apply. Hidden is taken from the window or from its app,
// whichever says so.
std::optional<WindowPreviewInactiveState> QuaylineService::inactiveState(const CapturedWindow& window) const {
    if (window.isMinimized) return WindowPreviewInactiveState::minimized;
    if (window.isOwnerHidden) return WindowPreviewInactiveState::hidden;
    if (const auto app = windowApplication(window); app && app->isHidden) return WindowPreviewInactiveState::hidden;
    return std::nullopt;
}

// Resolves an icon once per bundle id, so ten windows of one app cost one lookup in the settings
// and one presentation. The caller owns the cache.
DockItemIconPresentation QuaylineService::iconPresentation(const CapturedWindow& window, IconCache& cache) const {
    const std::optional<platform::RunningApp> app = windowApplication(window);
    QString key = window.ownerBundleID.value_or(QString());
    if (key.isEmpty() && app) key = app->bundleIdentifier;
    if (auto it = cache.constFind(key); it != cache.constEnd()) return it.value();
    std::optional<DockItem> item;
    if (!key.isEmpty()) item = DockItem::app(key, app ? app->name : QString());
    const DockItemIconPresentation presentation = presentationFor(m_platform, app, item);
    cache.insert(key, presentation);
    return presentation;
}

// Gives the badge for windows of the configured browser and nothing for other apps. The result is
// also empty if the badge is off, the profile has no name, or no icon is found for it.
std::optional<QImage> QuaylineService::browserProfileIconFor(const CapturedWindow& window, const QString& bundleId) {
    const QString configured = SettingsStore::read(SettingsKeys::chromiumBundleId());
    if (configured != bundleId) return std::nullopt;
    // The profile comes from the browser process's own arguments: no Accessibility call on this thread.
    std::optional<QString> profileName;
    if (!SettingsStore::read(SettingsKeys::showBrowserProfileBadge())) {
        DebugLogger::log(QStringLiteral("ChromiumProfile"),
                         QStringLiteral("showBrowserProfileBadge is disabled, skipping"));
    } else {
        // The profile belongs to the process, so windows with the same owner get the same badge.
        // The first of the names is the one used for the icon.
        const QString directory = m_browserProfiles->profileDirectoryOfProcess(window.ownerPID);
        const QStringList names = m_browserProfiles->profileNames(directory);
        if (!names.isEmpty()) profileName = names.first();
    }
    // Reached with the badge switched off as well as with an unknown profile. The icon is not
    // looked up in either case.
    if (!profileName) {
        DebugLogger::log(QStringLiteral("ChromiumProfile"), QStringLiteral("WindowPreview skipped bundleId=") +
                                                                bundleId + QStringLiteral(" configuredId=") +
                                                                configured);
        return std::nullopt;
    }
    std::optional<QImage> icon = m_browserProfiles->browserProfileIcon(*profileName);
    DebugLogger::log(QStringLiteral("ChromiumProfile"),
                     QStringLiteral("WindowPreview bundleId=") + bundleId + QStringLiteral(" profileName=\"") +
                         *profileName + QStringLiteral("\" iconResolved=") + boolText(icon.has_value()));
    return icon;
}

// Fills in a preview from one window. Facts about the app come from its running process if it can
// be resolved; otherwise the name stays empty and the window's own bundle id is used.
WindowPreview QuaylineService::makeWindowPreview(const CapturedWindow& window, bool isFocused,
                                                 const std::optional<DockItemIconPresentation>& presentation) {
    const std::optional<platform::RunningApp> app = windowApplication(window);
    QString bundleId = window.ownerBundleID.value_or(QString());
    if (bundleId.isEmpty() && app) bundleId = app->bundleIdentifier;
    WindowPreview preview;
    // Bundle id and window number, such as "org.example.app-42". Placeholders for apps without
    // windows use a negative number in the same place, so the two kinds cannot collide.
    preview.id = bundleId + u'-' + QString::number(window.id);
    preview.windowId = window.id;
    preview.appName = app ? app->name : QString();
    preview.bundleId = bundleId;
    preview.title = window.title;
    preview.isFocused = isFocused;
    preview.owningDisplayID = window.owningDisplayID;
    preview.ownerPID = window.ownerPID;
    preview.lastInteractionTime = window.lastInteractionTime;
    preview.inactiveState = inactiveState(window);
    // Callers that build many previews pass a cached presentation; without one it is worked out
    // here.
    if (presentation) {
        preview.appIconPresentation = presentation;
    } else {
        std::optional<DockItem> item;
        if (!bundleId.isEmpty()) item = DockItem::app(bundleId, preview.appName);
        preview.appIconPresentation = presentationFor(m_platform, app, item);
    }
    if (window.cachedPreview && !window.cachedPreview->isNull()) {
        // Changing the ratio on this copy leaves the cached screenshot as it is.
        QImage image = *window.cachedPreview;
        image.setDevicePixelRatio(1); // one point per pixel of the screenshot
        preview.image = image;
    }
    preview.browserProfileIcon = browserProfileIconFor(window, bundleId);
    return preview;
}

// Previews of all applications

QList<CapturedWindow>
QuaylineService::orderByPinnedBundleIDs(const QList<CapturedWindow>& windows, const std::vector<QString>& pinned,
                                        const std::function<QString(const CapturedWindow&)>& key) {
    // The key is supplied by the caller because a window may lack a bundle id and need its
    // application to find one.
    return orderedByPinnedRank(windows, pinned, key);
}

QList<WindowPreview> QuaylineService::orderByPinnedBundleIDs(const QList<WindowPreview>& previews,
                                                             const std::vector<QString>& pinned) {
    return orderedByPinnedRank(previews, pinned, [](const WindowPreview& preview) { return preview.bundleId; });
}

// Builds the switcher's list from the windows of all apps. The order is settled in steps, each
// overriding the one before: sort order, reversal, current window first, pinned apps first. A
// window of a pinned app can therefore stand ahead of the current one.
QList<WindowPreview> QuaylineService::currentSwitcherPreviews(bool frontmostOnly) {
    paneforge::Paneforge* facade = paneforge();
    if (!facade) return {};
    std::optional<QString> frontmostKey;
    if (frontmostOnly || SettingsStore::read(SettingsKeys::windowSwitcherLimitToFrontmostApp())) {
        // If no app is in front, the key stays empty and the list is not limited.
        if (const auto& front = facade->frontmostApplication()) frontmostKey = bundleKeyOf(*front);
    }
    const double start = now();
    QList<CapturedWindow> candidates;
    for (const CapturedWindow& window : facade->allWindows()) {
        QString bundle = window.ownerBundleID.value_or(QString());
        if (bundle.isEmpty())
            if (const auto app = windowApplication(window)) bundle = app->bundleIdentifier;
        // Excluded apps leave before anything is counted or sorted. A window whose app has no
        // identifier at all stays.
        if (!bundle.isEmpty() && isPreviewExcluded(bundle)) continue;
        candidates.append(window);
    }
    const double t0 = now();
    const double t1 = now();
    QList<CapturedWindow> scoped = switcherWindows(candidates, frontmostKey);
    // Picked from the filtered list before sorting, while the facade's order still holds. An empty
    // list has no current window.
    const std::optional<std::uint32_t> current =
        scoped.isEmpty() ? std::nullopt : std::optional<std::uint32_t>(scoped.first().id);
    scoped = sorted(scoped, SettingsStore::read(SettingsKeys::windowSwitcherSortOrder()));
    if (SettingsStore::read(SettingsKeys::windowSwitcherSortReversed())) std::reverse(scoped.begin(), scoped.end());
    if (current) {
        const auto it =
            std::find_if(scoped.begin(), scoped.end(), [&](const CapturedWindow& w) { return w.id == *current; });
        if (it != scoped.end()) std::rotate(scoped.begin(), it, it + 1);
    }
    const std::vector<QString> pinned = SettingsStore::read(SettingsKeys::windowSwitcherPinnedBundleIds());
    // Pins come last. Within one pinned app, and among the windows without a pin, the order
    // reached so far is kept.
    scoped = orderByPinnedBundleIDs(scoped, pinned, [this](const CapturedWindow& window) {
        if (window.ownerBundleID) return *window.ownerBundleID;
        if (const auto app = windowApplication(window)) return app->bundleIdentifier;
        return QString();
    });
    const std::int32_t ownPID = std::int32_t(QCoreApplication::applicationPid());
    QSet<std::uint32_t> used;
    IconCache cache;
    QList<WindowPreview> previews;
    for (const CapturedWindow& window : scoped) {
        // This process's own windows are left out here, after the ordering, along with repeated
        // ids.
        if (window.ownerPID == ownPID || used.contains(window.id)) continue;
        used.insert(window.id);
        previews.append(makeWindowPreview(window, current && *current == window.id, iconPresentation(window, cache)));
    }
    if (SettingsStore::read(SettingsKeys::windowSwitcherShowWindowlessApps())) {
        QSet<QString> withWindows;
        // Looks at the candidates and not at the filtered windows. An app whose windows are merely
        // on another space or minimized has windows, and must not be listed as having none.
        for (const CapturedWindow& window : candidates)
            if (window.ownerBundleID) withWindows.insert(*window.ownerBundleID);
        // Pins order the placeholders among themselves only; as a group they follow the real
        // windows.
        previews.append(orderByPinnedBundleIDs(windowlessAppPlaceholders(withWindows, frontmostKey), pinned));
    }
    DebugLogger::log(QStringLiteral("[Switcher] fetch"),
                     QStringLiteral("all_ms=") + QString::asprintf("%.1f", elapsedMs(start, t0)) +
                         QStringLiteral(" build_ms=") + QString::asprintf("%.1f", elapsedMs(t1, now())) +
                         QStringLiteral(" windows=") + QString::number(candidates.size()) +
                         QStringLiteral(" previews=") + QString::number(previews.size()));
    return previews;
}

// Makes one placeholder per running process that has no window in the given set. Excluded apps are
// tested again here: their windows were dropped before the set was built, so the set does not name
// them.
QList<WindowPreview> QuaylineService::windowlessAppPlaceholders(const QSet<QString>& bundleIDsWithWindows,
                                                                const std::optional<QString>& frontmostKey) const {
    const std::int32_t ownPID = std::int32_t(QCoreApplication::applicationPid());
    QList<WindowPreview> placeholders;
    for (const platform::RunningApp& app : m_platform.workspace().runningApplications()) {
        // Regular apps are the ones that normally appear in the Dock; helpers and background
        // processes are skipped. The process id must be above 0 because the placeholder's window
        // number is made from it.
        if (app.activationPolicy != platform::ActivationPolicy::regular || app.pid == ownPID || app.pid <= 0) continue;
        if (app.bundleIdentifier.isEmpty() || bundleIDsWithWindows.contains(app.bundleIdentifier)) continue;
        if (isPreviewExcluded(app.bundleIdentifier)) continue;
        if (frontmostKey && bundleKeyOf(app) != *frontmostKey) continue;
        placeholders.append(windowlessPlaceholderPreview(app));
    }
    return placeholders;
}

WindowPreview QuaylineService::windowlessPlaceholderPreview(const platform::RunningApp& app) const {
    WindowPreview preview;
    // The negated process id serves as window number. Process 512 gives windowId -512 and an id
    // ending in "--512", and since real window ids are never negative, the sign tells a
    // placeholder from a window.
    preview.id = app.bundleIdentifier + u'-' + QString::number(-qint64(app.pid));
    preview.windowId = -qint64(app.pid);
    preview.appName = AppRuntimeIdentity::displayName(m_platform, app);
    preview.bundleId = app.bundleIdentifier;
    //: Windowless app preview placeholder title
    preview.title = QCoreApplication::translate("WindowPreview", "No Open Windows");
    preview.appIconPresentation = presentationFor(m_platform, app, std::nullopt);
    preview.ownerPID = app.pid;
    return preview;
}

} // namespace quayline
