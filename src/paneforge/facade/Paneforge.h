#pragma once

#include "paneforge/Logger.h"
#include "paneforge/ProcessEvent.h"
#include "paneforge/WindowCaptureQuality.h"
#include "paneforge/dock/AppSwitcherObserver.h"
#include "paneforge/dock/DockAXObserver.h"
#include "paneforge/dock/DockBadgeStore.h"
#include "paneforge/dock/DockHandoffTracker.h"
#include "paneforge/dock/MinimizeTransitionTracker.h"
#include "paneforge/dock/OrphanedWindowTracker.h"
#include "paneforge/facade/AppBadgeLookup.h"
#include "paneforge/facade/AppBadgeState.h"
#include "paneforge/facade/AppWindowState.h"
#include "paneforge/tracking/ApplicationWithdrawals.h"
#include "paneforge/tracking/CapturedWindow.h"
#include "paneforge/tracking/MinimizeTransition.h"
#include "paneforge/tracking/WindowEvent.h"
#include "paneforge/tracking/WindowFillArea.h"
#include "paneforge/tracking/WindowManipulationError.h"
#include "paneforge/tracking/WindowTracker.h"
#include "paneforge/windowserver/ManagedDisplay.h"
#include "platform/Result.h"
#include "platform/RunningApp.h"
#include "platform/Scheduler.h"
#include "platform/SerialQueue.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {

// The window package's facade: the one object through which the application uses the package. It owns
// the window tracker and the Dock and Command-Tab observers, republishes their output as observable
// state and event streams, keeps the per-application window and badge states, and runs window actions.
// One instance per process, owned by the application's service container and reached through shared().
//
// Main thread: every operation is called there, every completion and every change signal arrives
// there. The exceptions are the pass-through streams windowEvents and appSwitcherEvents, which arrive
// on the thread their source sent them from. Change signals fire only when a value really changed.
class Paneforge : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool headless READ headless WRITE setHeadless NOTIFY headlessChanged)
    Q_PROPERTY(int previewResolutionScale READ previewResolutionScale WRITE setPreviewResolutionScale NOTIFY
                   previewResolutionScaleChanged)
    Q_PROPERTY(bool tracksOrphanedMinimizedWindows READ tracksOrphanedMinimizedWindows WRITE
                   setTracksOrphanedMinimizedWindows NOTIFY tracksOrphanedMinimizedWindowsChanged)
    Q_PROPERTY(bool tracksHandoff READ tracksHandoff WRITE setTracksHandoff NOTIFY tracksHandoffChanged)
    Q_PROPERTY(bool tracksProcessSwitcher READ tracksProcessSwitcher WRITE setTracksProcessSwitcher NOTIFY
                   tracksProcessSwitcherChanged)
    Q_PROPERTY(bool tracksMinimizeTransitions READ tracksMinimizeTransitions WRITE setTracksMinimizeTransitions NOTIFY
                   tracksMinimizeTransitionsChanged)
    Q_PROPERTY(bool badgeTrackingEnabled READ badgeTrackingEnabled WRITE setBadgeTrackingEnabled NOTIFY
                   badgeTrackingEnabledChanged)
    Q_PROPERTY(
        double badgePollInterval READ badgePollInterval WRITE setBadgePollInterval NOTIFY badgePollIntervalChanged)
    Q_PROPERTY(bool isTrackingActive READ isTrackingActive NOTIFY isTrackingActiveChanged)
    // The capture quality and the application-state lists have change signals but no property: their
    // types are plain C++ values that no property binding reads.
public:
    using Done = std::function<void(std::optional<WindowOperationError>)>;
    template <class T> using DoneWith = std::function<void(platform::Result<T, WindowOperationError>)>;
    using WindowsDone = std::function<void(QList<CapturedWindow>)>;
    using ImageDone = std::function<void(std::optional<QImage>)>;
    using AnnouncePredicate = std::function<bool(const CapturedWindow&, MinimizeTransition::Kind)>;

    explicit Paneforge(platform::Platform& platform, QObject* parent = nullptr);
    ~Paneforge() override;

    // The instance that the container registered; null before that and in tests that reset it.
    static Paneforge* shared();
    static void setShared(Paneforge* instance);

    // The package logger's switch (off: nothing is logged at all) and the application's hook.
    static bool loggingEnabled() { return Logger::isEnabled(); }
    static void setLoggingEnabled(bool enabled) { Logger::setEnabled(enabled); }

    // Settings
    bool headless() const { return m_headless; }
    void setHeadless(bool headless);
    WindowCaptureQuality previewCaptureQuality() const { return m_previewCaptureQuality; }
    void setPreviewCaptureQuality(WindowCaptureQuality quality);
    int previewResolutionScale() const { return m_previewResolutionScale; }
    void setPreviewResolutionScale(int scale);
    double previewCacheDuration() const;
    void setPreviewCacheDuration(double seconds);
    QSet<std::int32_t> ignoredPIDs() const;
    void setIgnoredPIDs(const QSet<std::int32_t>& pids);
    QSet<QString> excludedBundleIdentifiers() const;
    void setExcludedBundleIdentifiers(const QSet<QString>& bundleIdentifiers);
    bool tracksOrphanedMinimizedWindows() const { return m_tracksOrphanedMinimizedWindows; }
    void setTracksOrphanedMinimizedWindows(bool on);
    bool tracksHandoff() const { return m_tracksHandoff; }
    void setTracksHandoff(bool on);
    bool tracksProcessSwitcher() const { return m_tracksProcessSwitcher; }
    void setTracksProcessSwitcher(bool on);
    bool tracksMinimizeTransitions() const { return m_tracksMinimizeTransitions; }
    void setTracksMinimizeTransitions(bool on);
    bool badgeTrackingEnabled() const { return m_badgeTrackingEnabled; }
    void setBadgeTrackingEnabled(bool on);
    // Seconds between badge polls (default 5; below 1 or not a number polls every second).
    double badgePollInterval() const { return m_badgePollInterval; }
    void setBadgePollInterval(double seconds);
    // Set by the minimize animation: how long an own announcement waits before the window moves, and
    // which own transitions are announced (none: all).
    double coverLeadTime() const { return m_coverLeadTime; }
    void setCoverLeadTime(double seconds) { m_coverLeadTime = seconds; }
    void setShouldAnnounceOwnTransition(AnnouncePredicate predicate) {
        m_shouldAnnounceOwnTransition = std::move(predicate);
    }
    // Also set by the animation: after the lead time, the window waits until the cover calls `ready` (at most
    // coverReadyLimit more), so that a window coming back is never shown before the cover hides it.
    using CoverReadiness = std::function<void(std::function<void()> ready)>;
    void setCoverReadiness(CoverReadiness readiness) { m_coverReadiness = std::move(readiness); }
    static constexpr double coverReadyLimit = 0.4; // seconds

    // Lifecycle: the tracker and, by their switches, the Dock and Command-Tab observers. Badge polling
    // is started separately.
    bool isTrackingActive() const { return m_isTrackingActive; }
    void startTracking();
    void stopTracking();

    // Application state
    const std::optional<platform::RunningApp>& frontmostApplication() const { return m_frontmostApplication; }
    // Ascending pid order.
    const QList<platform::RunningApp>& trackedApplications() const { return m_trackedApplications; }
    const QList<platform::RunningApp>& launchingApplications() const { return m_launchingApplications; }
    const QSet<std::int32_t>& windowedApplicationPIDs() const { return m_windowedApplicationPIDs; }
    const QList<DockMinimizedWindow>& orphanedMinimizedWindows() const { return m_orphanedMinimizedWindows; }
    const QList<DockHandoffItem>& handoffItems() const { return m_handoffItems; }
    const std::optional<AppSwitcherSelection>& processSwitcherSelection() const { return m_processSwitcherSelection; }
    bool isLaunching(const platform::RunningApp& app) const;
    std::optional<std::int32_t> trackedPID(const platform::RunningApp& app) const;
    void noteCommandTabPressed();
    void noteCommandReleased();
    void refreshTrackedApplications();

    // Window queries. The stored windows are read at once (most recent first); window() also looks for
    // an unknown id on screen, without storing what it finds.
    QList<CapturedWindow> allWindows() const;
    QList<CapturedWindow> windowsForPID(std::int32_t pid) const;
    QList<CapturedWindow> windowsForApplication(const platform::RunningApp& app) const;
    QList<CapturedWindow> windowsForBundleIdentifier(const QString& bundleIdentifier) const;
    std::optional<CapturedWindow> storedWindow(std::uint32_t id) const;
    void window(std::uint32_t id, std::function<void(std::optional<CapturedWindow>)> done);
    // The fresh cached preview, else a new capture (stored and published as previewCaptured), else none.
    void capturePreview(std::uint32_t id, ImageDone done);
    void recapturePreview(std::uint32_t id, ImageDone done);
    // The windows among those given that have pixels to capture now (x11: mapped and viewable), in their order.
    QList<std::uint32_t> capturableWindowIDs(const QList<std::uint32_t>& ids) const;
    QSet<std::uint32_t> freshPreviewWindowIDs() const;
    // Spaces; these throw WindowSpaceError.
    QList<ManagedDisplay> managedDisplays() const;
    std::uint64_t currentSpaceID() const;
    QList<std::uint64_t> spaceIDs(std::uint32_t windowID) const;
    void moveWindowToSpace(const CapturedWindow& window, std::uint64_t space);
    void moveWindowIDToSpace(std::uint32_t windowID, std::uint64_t space);
    void moveWindowRecordToCurrentSpace(const CapturedWindow& window);
    void moveWindowToCurrentSpace(std::uint32_t windowID);

    // Window actions. Windows of excluded or ignored applications are left alone without an error.
    // `done` may be empty.
    void close(const CapturedWindow& window, Done done = {});
    void minimize(const CapturedWindow& window, Done done = {});
    void minimizeAll(const QList<CapturedWindow>& windows, std::function<void()> done = {});
    void restore(const CapturedWindow& window, Done done = {});
    // `done` hears whether a hide or minimize given meanwhile withdrew one of the windows, which the caller then
    // leaves alone.
    void restoreAll(const QList<CapturedWindow>& windows, std::function<void(bool withdrawn)> done = {});
    // Whether the window is minimized afterwards.
    void toggleMinimized(const CapturedWindow& window, DoneWith<bool> done = {});
    void focus(const CapturedWindow& window, Done done = {});
    void hideApplication(const CapturedWindow& window, Done done = {});
    void unhideApplication(const CapturedWindow& window, Done done = {});
    // Whether the application is hidden afterwards.
    void toggleApplicationHidden(const CapturedWindow& window, DoneWith<bool> done = {});
    void enterFullScreen(const CapturedWindow& window, Done done = {});
    void exitFullScreen(const CapturedWindow& window, Done done = {});
    void toggleFullScreen(const CapturedWindow& window, Done done = {});
    // Placement. Position and size: the window's outer corner and outer size, window-server
    // coordinates (top-left origin); setAccessibilityFrame is both, position first. setFrame: a
    // screen frame (bottom-left origin of the primary display). fill: an area of the given screen's
    // visible frame, else of the window's own screen.
    void setPosition(const CapturedWindow& window, QPointF origin, Done done = {});
    void setSize(const CapturedWindow& window, QSizeF size, Done done = {});
    void setAccessibilityFrame(const CapturedWindow& window, QRectF frame, Done done = {});
    void setFrame(const CapturedWindow& window, QRectF frame, Done done = {});
    void fill(const CapturedWindow& window, WindowFillArea area, std::optional<platform::DisplayInfo> screen = {},
              Done done = {});
    void trackApplication(const platform::RunningApp& app, std::function<void()> done = {});
    void refreshWindows(const platform::RunningApp& app, WindowsDone done);
    void captureMissingPreviews(const platform::RunningApp& app, std::function<void()> done = {});
    void refreshAllWindows(std::function<void()> done = {});
    void refreshOrphanedMinimizedWindows();
    // The window's running application (the live process of one that re-executed itself in place), or
    // none when it is gone.
    std::optional<platform::RunningApp> runningApplication(const CapturedWindow& window) const;
    // Asks the window's application to quit and watches it for `timeout` seconds; the application
    // asked, or none when it is not running.
    std::optional<platform::RunningApp> quitApplication(const CapturedWindow& window, bool force, double timeout = 5.0);
    void restoreOrphanedMinimizedWindow(const QString& id);
    void activateHandoffItem(const QString& id);
    void invalidateWindow(std::uint32_t windowID);
    // Refreshes the pid's badge and bumps its window state.
    void invalidateApplication(std::int32_t pid);

    // Per-application state, created on first use and kept until the process ends.
    AppWindowState* appState(std::int32_t pid);
    AppWindowState* appStateForApplication(const platform::RunningApp& app);
    AppBadgeState* badgeState(const QString& bundleIdentifier);
    AppBadgeState* badgeState(const QUrl& bundleURL);
    // The system Dock's tiles of the application; empty without a facade or a tile.
    static QList<AXUIElement> nativeDockTileElements(const QString& bundleIdentifier);

    // Badges
    void refreshBadges();
    // The badge source changed the application's badge: its processes, its identifier and its bundle paths are
    // read again now, or after the pushed changes in flight (together with every other that came meanwhile).
    void badgeSourceChanged(const QString& applicationID);
    void refreshBadge(std::int32_t pid);
    void refreshBadgeForBundleIdentifier(const QString& bundleIdentifier);
    void refreshBadgeForBundleURL(const QUrl& bundleURL);
    void startBadgePolling();
    void stopBadgePolling();
    bool isBadgePolling() const { return m_badgePollTimer.has_value(); }
    int badgeTrackingGeneration() const { return m_badgeTrackingGeneration; }
    bool isBadgeRefreshInFlight() const { return m_badgeRefreshInFlight; }

    // Minimize transitions: the Dock's report of a window minimizing, and the title rules it matches by.
    // A window id of 0: only the title is known (the Dock's tiles), so the likeliest window of that title.
    void handleMinimizeStart(const QString& title, std::uint32_t windowID = 0);
    static QList<CapturedWindow> windowsMatchingTitle(const QList<CapturedWindow>& windows, const QString& title);
    static QString normalizedTitle(const QString& title);

    // The owned parts, for the application's own wiring and for tests.
    WindowTracker& tracker() { return *m_tracker; }
    DockBadgeStore& badgeStore() { return m_badgeStore; }

    // Called when the tracker reports the end of a wake recovery or a banner change (where it does).
    void handleWakeRecoveryCompleted();
    void handleNotificationBannerChanged() { refreshBadges(); }

Q_SIGNALS:
    // Pass-through streams.
    void windowEvents(const paneforge::WindowEvent& event);           // the tracker's thread
    void processEvents(const paneforge::ProcessEvent& event);         // main thread
    void appSwitcherEvents(const paneforge::AppSwitcherEvent& event); // the observer's queue
    void minimizeTransitions(const paneforge::MinimizeTransition& transition);
    // One window id per focus request, sent before anything else is done for it.
    void focusRequests(std::uint32_t windowID);

    // Change notifications of the observable state.
    void headlessChanged();
    void previewCaptureQualityChanged();
    void previewResolutionScaleChanged();
    void tracksOrphanedMinimizedWindowsChanged();
    void tracksHandoffChanged();
    void tracksProcessSwitcherChanged();
    void tracksMinimizeTransitionsChanged();
    void badgeTrackingEnabledChanged();
    void badgePollIntervalChanged();
    void isTrackingActiveChanged();
    void frontmostApplicationChanged();
    void trackedApplicationsChanged();
    void launchingApplicationsChanged();
    void windowedApplicationPIDsChanged();
    void orphanedMinimizedWindowsChanged();
    void handoffItemsChanged();
    void processSwitcherSelectionChanged();

private:
    struct Resolution {
        QList<std::pair<platform::RunningApp, std::int32_t>> results;
        bool retry = false;
    };

    // Application state
    void handleProcessEvent(const ProcessEvent& event);
    void scheduleLaunchTimeout(std::int32_t pid, double seconds);
    void cancelLaunchTimeout(std::int32_t pid);
    void expireLaunch(std::int32_t pid);
    void removeLaunching(std::int32_t pid);
    void forgetTrackedPID(std::int32_t pid);
    void forgetTerminatedApplication(std::int32_t pid);
    Resolution resolveTrackedApplications(const QList<std::int32_t>& pids,
                                          const QHash<std::int32_t, platform::RunningApp>& known,
                                          const QList<platform::RunningApp>& launching) const;
    void applyTrackedApplications(quint64 generation, const QList<std::int32_t>& pids, const Resolution& resolution);
    void updateWindowedApplicationPIDs();
    void setFrontmostApplication(const std::optional<platform::RunningApp>& app);
    void setLaunchingApplications(const QList<platform::RunningApp>& apps);
    void setOrphanedMinimizedWindows(const QList<DockMinimizedWindow>& windows);
    void setHandoffItems(const QList<DockHandoffItem>& items);
    void setProcessSwitcherSelection(const std::optional<AppSwitcherSelection>& selection);

    // Bookkeeping and badges
    void handleWindowEvent(const WindowEvent& event);
    void scheduleBookkeepingFlush();
    void flushBookkeeping();
    void bumpAllWindowStates();
    void bumpBadgeStates(const QSet<QString>& bundleIdentifiers, const QSet<QString>& bundlePaths);
    void stopBadgePollTimer(bool clearResumeFlag);
    void scheduleBadgePollTick();
    void scheduleBadgeReset(int generation);
    void handleSystemWoke();
    // The tracked processes, then those with window state that are not among them.
    QList<std::int32_t> badgePIDs() const;
    QList<QUrl> badgeBundleURLs() const;
    QList<QString> badgeBundleIdentifiers() const;
    void applyBadgeChanges(const DockBadgeRefreshChanges& changes);
    void refreshPushedBadges();

    // Actions
    bool isExcludedOrIgnored(std::int32_t pid) const;
    // Runs `work` on the main thread unless the facade is gone by then.
    void onMain(std::function<void()> work);
    Done finishOnMain(Done done);
    template <class T> DoneWith<T> finishOnMainWith(DoneWith<T> done);
    void minimizeStep(const CapturedWindow& window, Done done);
    // Each stops with `withdrawn` once `stillWanted` (none: always) answers false.
    void restoreStep(const CapturedWindow& window, const WindowManipulation::StillWanted& stillWanted, Done done);
    void focusStep(const CapturedWindow& window, const WindowManipulation::StillWanted& stillWanted, Done done);
    using Step = std::function<void(const CapturedWindow&, Done)>;
    // The withdrawal counts of the windows and their applications now, for a restore asked now.
    ApplicationWithdrawals::Unchanged noteRestore(const QList<CapturedWindow>& windows) const;
    // A restore step that stops once its window is minimized or its application hidden again; it counts the
    // windows it left in `withdrawn`.
    Step restoreWhileWanted(ApplicationWithdrawals::Unchanged unchanged, std::shared_ptr<int> withdrawn);
    // The application's pid the withdrawals are counted under.
    std::int32_t withdrawalKey(std::int32_t pid) const;
    void noteMinimized(const QList<CapturedWindow>& windows);
    void noteHidden(const CapturedWindow& window);
    // Runs the step for each window in order; a failure ends the run unless `keepGoing`.
    void runSteps(QList<CapturedWindow> windows, Step step, bool keepGoing, Done done);
    // Claim, announce, steps, finish.
    void runTransitionAction(const QList<CapturedWindow>& windows, MinimizeTransition::Kind kind, Step step,
                             bool keepGoing, Done done);
    void startQuitWatch(platform::RunningApp app, std::int32_t pid, std::chrono::nanoseconds deadline);

    // Minimize transitions. A claim names the action holding a window: only it releases the window, and a
    // minimize may take a window over from a restore.
    struct TransitionClaim {
        quint64 serial = 0;
        MinimizeTransition::Kind kind = MinimizeTransition::Kind::minimize;
    };
    QList<CapturedWindow> claimTransitions(const QList<CapturedWindow>& windows, TransitionClaim claim);
    void announceTransitions(MinimizeTransition::Kind kind, const QList<CapturedWindow>& claimed, WindowsDone done);
    void transitionImages(const QList<std::uint32_t>& ids, std::function<void(QHash<std::uint32_t, QImage>)> done);
    void waitForCoverLeadTime(std::function<void()> done);
    void finishOwnTransitions(const QList<CapturedWindow>& claimed, TransitionClaim claim);
    // The windows still held by the claim, now released.
    QList<CapturedWindow> releaseTransitionClaims(const QList<CapturedWindow>& windows, TransitionClaim claim);
    void pruneTransitionRecords(const QDateTime& now);
    QDateTime now() const;

    platform::Platform& m_platform;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // main thread

    bool m_headless = false;
    WindowCaptureQuality m_previewCaptureQuality = WindowCaptureQuality::nominal;
    int m_previewResolutionScale = 1;
    std::optional<platform::RunningApp> m_frontmostApplication;
    QList<platform::RunningApp> m_trackedApplications;
    QList<platform::RunningApp> m_launchingApplications;
    QSet<std::int32_t> m_windowedApplicationPIDs;
    QList<DockMinimizedWindow> m_orphanedMinimizedWindows;
    bool m_tracksOrphanedMinimizedWindows = true;
    QList<DockHandoffItem> m_handoffItems;
    bool m_tracksHandoff = true;
    std::optional<AppSwitcherSelection> m_processSwitcherSelection;
    bool m_tracksProcessSwitcher = true;
    double m_coverLeadTime = 0;
    AnnouncePredicate m_shouldAnnounceOwnTransition;
    CoverReadiness m_coverReadiness;
    bool m_tracksMinimizeTransitions = false;
    bool m_badgeTrackingEnabled = true;
    double m_badgePollInterval = 5.0;

    DockBadgeStore m_badgeStore;
    std::unique_ptr<WindowTracker> m_tracker;
    std::unique_ptr<DockAXObserver> m_dockObserver; // before the three trackers that use it
    std::unique_ptr<OrphanedWindowTracker> m_orphanedWindowTracker;
    std::unique_ptr<DockHandoffTracker> m_dockHandoffTracker;
    std::unique_ptr<MinimizeTransitionTracker> m_minimizeTransitionTracker;
    std::unique_ptr<AppSwitcherObserver> m_appSwitcherObserver;

    QHash<std::uint32_t, QDateTime> m_ownMinimizes; // invalid date: the action still runs
    QHash<std::uint32_t, TransitionClaim> m_ownTransitionsInFlight;
    quint64 m_lastTransitionClaim = 0;
    ApplicationWithdrawals m_withdrawals;
    QHash<std::uint32_t, QDateTime> m_matchedMinimizeStarts;
    bool m_isTrackingActive = false;

    QHash<std::int32_t, AppWindowState*> m_appStates; // children of the facade
    QList<std::int32_t> m_trackedApplicationPIDs;
    QHash<quint64, std::int32_t> m_trackedPIDsByInstance;
    std::optional<QList<std::int32_t>> m_pendingResolutionPIDs;
    quint64 m_resolutionGeneration = 0;
    QHash<AppBadgeLookup, AppBadgeState*> m_badgeStates;
    std::optional<platform::Scheduler::Token> m_badgePollTimer;
    bool m_badgeRefreshInFlight = false;
    QSet<QString> m_pushedBadgeApplications; // told by the badge source, not yet read again
    bool m_pushedBadgeRefreshInFlight = false;
    int m_badgeTrackingGeneration = 0;
    bool m_shouldResumeBadgePollingAfterWake = false;
    QHash<std::int32_t, platform::Scheduler::Token> m_launchTimeoutWork;
    QList<std::int32_t> m_lastTrackedRepositoryPIDs;
    bool m_pendingTrackedRefresh = false;
    QSet<std::int32_t> m_pendingPIDInvalidations;
    QSet<std::uint32_t> m_pendingWindowInvalidations;
    bool m_bookkeepingFlushScheduled = false;

    // Last: they finish their queued work before the rest of the facade goes.
    std::unique_ptr<platform::SerialQueue> m_resolutionQueue;
    std::unique_ptr<platform::SerialQueue> m_badgeQueue;
    std::unique_ptr<platform::SerialQueue> m_transitionQueue;
};

} // namespace paneforge
