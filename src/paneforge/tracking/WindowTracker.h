#pragma once

#include "paneforge/AccessibilityEvent.h"
#include "paneforge/ProcessEvent.h"
#include "paneforge/ProcessWatcher.h"
#include "paneforge/WindowCaptureQuality.h"
#include "paneforge/tracking/ChangeReport.h"
#include "paneforge/tracking/TaskCancellation.h"
#include "paneforge/tracking/WindowDiscovery.h"
#include "paneforge/tracking/WindowEvent.h"
#include "paneforge/tracking/WindowManipulation.h"
#include "paneforge/tracking/WindowRepository.h"
#include "platform/Scheduler.h"
#include "platform/SerialQueue.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace platform {
class Platform;
}

namespace paneforge {

class AccessibilityWatcher;
class AccessibilityWatcherManager;

// Knows, at every moment, which windows every tracked application has: owns the repository, window
// discovery, the process watcher and (while tracking) the per-application Accessibility watchers, and
// publishes every change of the stored windows on `events`. Construct and destroy on the main thread;
// the other operations may be called from any thread. Asynchronous operations call `done` once, on
// whichever thread finished the work.
class WindowTracker : public QObject {
    Q_OBJECT
public:
    // Deferred work: runs, then calls its argument once it is finished.
    using AsyncOperation = std::function<void(std::function<void()> finished)>;
    using WindowsDone = std::function<void(QList<CapturedWindow>)>;
    using ActionDone = WindowManipulation::Done;

    static constexpr std::chrono::milliseconds debounceInterval{300};

    explicit WindowTracker(platform::Platform& platform, QObject* parent = nullptr);
    ~WindowTracker() override;

    // Lifecycle and scans
    void start();
    void stop();
    bool isTracking() const { return m_isTracking.load(); }
    void performFullScan(std::function<void()> done = {});
    // `scan`: the full scan's desktop-wide facts, when called from one.
    void trackApplication(const platform::RunningApp& app, WindowsDone done = {}, WindowDiscovery::Scan scan = {});
    void setUpWatcher(std::int32_t pid, const QString& reason);
    WindowRepository& repository() { return m_repository; }
    WindowDiscovery& discovery() { return m_discovery; }
    ProcessWatcher& processWatcher() { return m_processWatcher; }
    std::optional<platform::RunningApp> frontmostApplication() const { return m_processWatcher.frontmostApplication(); }
    void publishChanges(const ChangeReport& report);
    QList<CapturedWindow> windows(std::int32_t pid) const { return m_repository.windows(pid); }
    // Keeps the preview purge pending while the repository holds a picture, and none while it holds none.
    void schedulePreviewPurge();
    void installWakeObserver();
    void removeWakeObserver();
    void watchNotificationCenter();

    // Preview settings the facade keeps here for its own captures: written on the main thread, read
    // on the tracker's queues.
    std::atomic<bool> headless{false};
    std::atomic<WindowCaptureQuality> previewCaptureQuality{WindowCaptureQuality::nominal};
    std::atomic<int> previewResolutionScale{1};

    // Events
    void handleProcessEvent(const ProcessEvent& event);
    void handleAccessibilityEvent(const platform::AccessibilityElement& element, AccessibilityEvent::Kind kind,
                                  std::int32_t pid);
    // With `leading`, a request for a key with nothing pending runs at once; requests made while it
    // is pending or running run together after the quiet period.
    void debounce(const QString& key, std::chrono::nanoseconds interval, AsyncOperation operation,
                  bool leading = false);
    void coalesce(const QString& key, std::chrono::nanoseconds interval, AsyncOperation operation);
    void setExcludedBundleIDs(const QSet<QString>& bundleIDs);
    QSet<QString> excludedBundleIDs() const;
    QSet<std::int32_t> computeExcludedPIDs(const QList<platform::RunningApp>& apps) const;
    void handleWake();
    void handleNotificationCenterEvent(const AccessibilityEvent& event);

    // Reconciliation, actions and previews
    void reconcileMinimizedState(std::int32_t pid, WindowsDone done);
    void markMinimized(std::uint32_t id, std::int32_t pid);
    void markRestored(std::uint32_t id, std::int32_t pid);
    // `done`, after the window is marked restored and its app shown, should the action succeed.
    ActionDone markingRestored(const CapturedWindow& window, ActionDone done);
    void setOwnerHidden(std::int32_t pid, bool hidden);
    void touchAndPublish(std::uint32_t id, std::int32_t pid);
    void close(const CapturedWindow& window, ActionDone done);
    void minimize(const CapturedWindow& window, ActionDone done);
    // Stops with `withdrawn` once `stillWanted` (none: always) answers false.
    void restore(const CapturedWindow& window, ActionDone done, WindowManipulation::StillWanted stillWanted = {});
    void toggleMinimized(const CapturedWindow& window, WindowManipulation::DoneWith<bool> done);
    void focus(const CapturedWindow& window, ActionDone done, WindowManipulation::StillWanted stillWanted = {});
    void hideApplication(const CapturedWindow& window, ActionDone done);
    void unhideApplication(const CapturedWindow& window, ActionDone done);
    void toggleApplicationHidden(const CapturedWindow& window, WindowManipulation::DoneWith<bool> done);
    void enterFullScreen(const CapturedWindow& window, ActionDone done);
    void exitFullScreen(const CapturedWindow& window, ActionDone done);
    void toggleFullScreen(const CapturedWindow& window, ActionDone done);
    // Placement (WindowManipulation's coordinates); the stored record learns the new frame from the
    // application's own notifications.
    void setPosition(const CapturedWindow& window, QPointF origin, ActionDone done);
    void setSize(const CapturedWindow& window, QSizeF size, ActionDone done);
    void setAccessibilityFrame(const CapturedWindow& window, QRectF frame, ActionDone done);
    void setFrame(const CapturedWindow& window, QRectF frame, ActionDone done);
    void fill(const CapturedWindow& window, WindowFillArea area, std::optional<platform::DisplayInfo> screen,
              ActionDone done);
    void capturePreviews(std::int32_t pid, WindowsDone done = {});
    void capturePreview(std::uint32_t id, std::function<void(std::optional<QImage>)> done);
    void trackAndCapture(const platform::RunningApp& app, WindowsDone done);

Q_SIGNALS:
    // From any thread; receivers choose their thread (the facade: the main thread).
    void events(const paneforge::WindowEvent& event);

private:
    struct DebouncedTask {
        CancelToken cancel;
        platform::Scheduler::Token timer = 0;
        quint64 generation = 0;
        std::shared_ptr<std::atomic<bool>> leadingPending; // set until a leading run takes its operations
    };
    struct DestroyBurstState {
        double lastEventTime = 0; // uptime seconds
        std::chrono::milliseconds currentInterval{50};
        int eventCount = 0;
    };
    static constexpr std::chrono::milliseconds destroyBurstInitialInterval{50};
    static constexpr std::chrono::milliseconds destroyBurstMaxInterval{800};
    static constexpr double destroyBurstResetAfter = 1.5; // seconds of quiet
    static constexpr std::chrono::seconds destroyValidationRetryDelay{2};
    static constexpr int maxDestroyValidationAttempt = 2;
    struct InFlightTrack {
        CancelToken cancel;
        quint64 serial = 0;
    };

    // Deferred machinery
    void runDebouncedOperations(const QString& key, quint64 generation, CancelToken cancel,
                                std::shared_ptr<std::atomic<bool>> leadingPending);
    void removeDebouncedTask(const QString& key, quint64 generation);
    void cancelCoalescedTasks();
    void cancelDebouncedTasks();
    void scheduleWatcherRetry(std::int32_t pid);
    void scheduleDiscoveryRetry(const platform::RunningApp& app, int attempt);
    void retryDiscovery(const platform::RunningApp& app, std::int32_t pid, int attempt);
    void discoverNewWindows(const platform::RunningApp& app, std::int32_t pid, std::function<void()> finished);
    void applyMinimizedEvent(std::uint32_t windowID, bool lookupFailed, const platform::AccessibilityElement& element,
                             std::int32_t pid, bool minimized);
    void applyOwnerHiddenEvent(std::int32_t pid, bool hidden);
    void applyGeometryEvent(std::uint32_t windowID, bool lookupFailed, const platform::AccessibilityElement& element,
                            std::int32_t pid, QPointF position, QSizeF size, std::optional<bool> fullScreen);
    void refreshTitles(std::int32_t pid);
    void handleFocusNotification(std::optional<std::uint32_t> windowID, std::int32_t pid);
    void noteWindowDestroyed(std::int32_t pid);
    std::pair<std::chrono::milliseconds, int> nextDestroyInterval(std::int32_t pid);
    void scheduleDestroyValidation(std::int32_t pid, std::chrono::nanoseconds interval, int attempt);
    void handleWindowsDestroyed(std::int32_t pid, int attempt, std::function<void()> finished);
    void validateDestroyedWindows(std::int32_t pid, int attempt); // asks the application
    void activationFocusCheck(const platform::RunningApp& app, double activationTime);
    void touchFocusedWindow(const platform::RunningApp& app);
    void spaceChangeScan(std::function<void()> finished);
    void adoptNotificationCenterWatcher(std::shared_ptr<AccessibilityWatcher> watcher, std::int32_t pid);
    void rearmWatchers();
    bool wakeRecoveryCurrent(quint64 generation) const;
    void scheduleWakeCanary(quint64 generation, std::chrono::nanoseconds elapsed, std::chrono::nanoseconds delay);
    void finishWakeRecovery(quint64 generation);
    void updateStoredWindow(std::uint32_t id, std::int32_t pid, const std::function<void(CapturedWindow&)>& setter);
    // True when the pid's work is to be skipped.
    bool isSkipped(std::int32_t pid) const { return m_repository.isIgnoredOrExcluded(pid); }
    void send(const WindowEvent& event) { Q_EMIT events(event); }
    double uptime() const;
    // Runs `work` on the main thread (the tracker's thread).
    void onMainThread(std::function<void()> work);

    platform::Platform& m_platform;
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
    ProcessWatcher m_processWatcher;
    QSet<QString> m_excludedBundleIDs;
    mutable std::mutex m_excludedLock;
    std::mutex m_debouncedLock;
    std::map<QString, DebouncedTask> m_debouncedTasks;
    std::atomic<quint64> m_debounceGeneration{0};
    std::mutex m_coalescedLock;
    std::map<QString, DebouncedTask> m_coalescedTasks;
    std::mutex m_followUpLock;
    QSet<QString> m_coalescedFollowUps;
    std::mutex m_pendingLock;
    std::map<QString, QList<AsyncOperation>> m_pendingOperations;
    std::mutex m_inFlightLock;
    std::map<std::int32_t, InFlightTrack> m_inFlightTracks;
    quint64 m_nextTrackSerial = 1;
    std::mutex m_burstLock;
    std::map<std::int32_t, DestroyBurstState> m_destroyBurstState;
    platform::SerialQueue m_axQueue;
    std::shared_ptr<AccessibilityWatcher> m_notificationCenterWatcher;
    std::atomic<bool> m_bannerChangePending{false};
    platform::SerialQueue m_notificationCenterWatcherQueue;
    std::atomic<bool> m_isTracking{false};
    QMetaObject::Connection m_wakeObserver;
    std::atomic<std::int64_t> m_wakeCooldownUntil{0}; // monotonic ns; 0: none
    std::atomic<quint64> m_wakeRecoveryGeneration{0};
    platform::SerialQueue m_wakeRecoveryQueue;
    std::mutex m_previewPurgeLock; // taken before the repository's lock
    std::optional<platform::Scheduler::Token> m_previewPurgeTimer;
    std::mutex m_retryLock;
    std::map<std::int32_t, int> m_watchRetryAttempts;
    std::mutex m_spaceScanLock;
    double m_lastSpaceScan = 0;
    bool m_trailingSpaceScan = false;
    bool m_spaceScanned = false;
    std::mutex m_focusLock;
    std::map<std::int32_t, double> m_lastFocusNotification;
    QList<QMetaObject::Connection> m_subscriptions;
    std::unique_ptr<AccessibilityWatcherManager> m_watcherManager;
    std::mutex m_managerLock;
    WindowRepository m_repository;
    WindowDiscovery m_discovery;
    WindowManipulation m_manipulation;
};

} // namespace paneforge
