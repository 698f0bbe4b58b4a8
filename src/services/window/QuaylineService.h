/*
 * Declares the service that ties the window package to previews, the quit after a last window,
 * dock overlap checks and window actions. Handlers take in window, process, lock and wake events,
 * while two ownership maps link windows and processes for the work that follows. Delayed work is
 * held as a shared task handle next to a generation number, so that a step running late can be
 * matched against the current state. Slow reads go through offMain, which brings the result back
 * to the main thread, so operations that depend on them answer through a callback instead of a
 * return value.
 */
#pragma once

#include "paneforge/ProcessEvent.h"
#include "paneforge/tracking/CapturedWindow.h"
#include "paneforge/tracking/WindowEvent.h"
#include "paneforge/tracking/WindowManipulationError.h"
#include "platform/Displays.h"
#include "platform/RunningApp.h"
#include "platform/Scheduler.h"
#include "services/window/WindowPreview.h"
#include "settings/store/PreviewAction.h"
#include "settings/store/PreviewContext.h"
#include "settings/store/WindowPanelSortOrder.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace platform {
class Platform;
class SerialQueue;
struct DisplayInfo;
} // namespace platform

namespace paneforge {
class AppWindowState;
class Paneforge;
} // namespace paneforge

namespace quayline {

class BrowserProfileResolver;
class NativeDockMenuReader;
class PreviewCaptureScheduler;

// The central window service: configures and starts the window package, builds window previews,
// quits apps whose last window closed, keeps windows off the dock and runs preview actions. One
// instance, owned by the service container; main thread only. Accessibility reads and writes that the
// service makes itself run on its own queue, never on the main thread.
class QuaylineService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isTrackingActive READ isTrackingActive NOTIFY isTrackingActiveChanged)
public:
    using WindowDisappeared = std::function<void(std::uint32_t)>;
    using IconCache = QHash<QString, DockItemIconPresentation>;

    // The default is not eligible with an empty reason, so a check that ends without deciding
    // leaves the application running. The reason travels with the verdict for logEligibility.
    struct Eligibility {
        bool eligible = false;
        QString reason;
    };

    // Timing of the quit after the last window and of the overlap checks.
    static constexpr std::chrono::milliseconds lastWindowQuitInitialDelay{750};
    // Separate from the initial delay, so an application gets two looks rather than one. Run back
    // to back, 750 ms and 1000 ms add up to 1750 ms.
    static constexpr std::chrono::milliseconds lastWindowQuitConfirmationDelay{1000};
    // This limit and the other double limits have no unit in their type, and neither have now()
    // and the stored dates. The compiler converts the chrono delays correctly but cannot catch a
    // mix-up among the doubles, so a new limit must use the unit of the clock value it is compared
    // with.
    static constexpr double lastWindowQuitWakeGrace = 10.0;
    static constexpr double lastWindowQuitMaxUserIdle = 15.0;
    static constexpr std::chrono::milliseconds overlapSettleDelay{500};
    static constexpr std::chrono::milliseconds overlapResizePreMoveDelay{120};
    static constexpr std::chrono::milliseconds overlapResizeVerifyDelay{220};
    static constexpr std::chrono::milliseconds overlapDeferredRetryDelay{1200};
    static constexpr int overlapMaxDeferredRetries = 2;
    static constexpr double resizeCooldown = 1.0;
    static constexpr double overlapFightReassertWindow = 15.0;
    static constexpr double overlapFightStrikeWindow = 30.0;
    static constexpr int overlapFightStrikeLimit = 3;
    static constexpr double overlapFightBackoff = 60.0;

    explicit QuaylineService(platform::Platform& platform);
    // Defined out of line because unique_ptr members point to classes that are only
    // forward-declared here. A defaulted body in this header would need their complete types and
    // fail to compile wherever they are not included.
    ~QuaylineService() override;

    // Lifecycle
    bool isAvailable() const { return true; }
    // The platform is held by reference and not owned, so it has to outlive the service. The
    // accessor is const, yet what it returns can be changed.
    platform::Platform& platform() const { return m_platform; }
    bool isTrackingActive() const { return m_isTrackingActive; }
    // This accessor and the two after it dereference their unique_ptr without a check, so the
    // objects must exist for as long as anyone can call them. Callers get a reference and no
    // ownership.
    NativeDockMenuReader& nativeDockMenu() const { return *m_nativeDockMenu; }
    PreviewCaptureScheduler& previewCaptureScheduler() const { return *m_previewCaptureScheduler; }
    BrowserProfileResolver& browserProfiles() const { return *m_browserProfiles; }
    // A default-constructed connection converts to false, so the three subscription checks answer
    // false until a real connection has been stored in the member.
    bool hasWindowEventSubscription() const { return bool(m_windowEventSubscription); }
    bool hasProcessEventSubscription() const { return bool(m_processEventSubscription); }
    bool hasScreenLockSubscription() const { return bool(m_screenLockSubscription); }
    void configurePaneforge();
    static void applyPreviewCaptureSettings();
    // Nothing stops the subscriptions: they live as long as the service.
    void startTracking();
    // With a bottom-left origin, y grows upwards. Flip it against the height of the primary
    // screen, as moveWindow does with its point, before combining it with the coordinates that go
    // to the facade.
    std::map<QString, QRectF> dockScreenFrames; // stable screen id → dock frame, bottom-left origin
    WindowDisappeared onWindowDisappeared;

    // Previews of one application and of all of them, handed to `done` on the main thread on a later turn of the
    // loop (not when the service is gone first).
    using PreviewsDone = std::function<void(QList<WindowPreview>)>;
    void fetchWindowPreviews(const QString& bundleIdentifier, const std::optional<platform::RunningApp>& app,
                             bool refreshFirst, PreviewContext context, PreviewsDone done);
    void fetchSwitcherPreviews(bool frontmostOnly, PreviewsDone done);
    QList<WindowPreview> windowPreviews(const std::optional<platform::RunningApp>& app);
    bool hasPreviewableWindows(const std::optional<platform::RunningApp>& app);
    QList<WindowPreview> buildWindowPreviews(const QList<paneforge::CapturedWindow>& windows,
                                             const std::optional<platform::RunningApp>& app);
    WindowPreview makeWindowPreview(const paneforge::CapturedWindow& window, bool isFocused,
                                    const std::optional<DockItemIconPresentation>& presentation);
    std::optional<std::uint32_t> focusedWindowID(const std::optional<platform::RunningApp>& app,
                                                 const QList<paneforge::CapturedWindow>& windows) const;
    // The cache belongs to the caller and is passed by reference, so its lifetime is the caller's
    // choice: one cache shared over a whole list lets windows of the same application reuse a
    // presentation, and dropping it forgets them.
    DockItemIconPresentation iconPresentation(const paneforge::CapturedWindow& window, IconCache& cache) const;
    std::optional<WindowPreviewInactiveState> inactiveState(const paneforge::CapturedWindow& window) const;
    // Windows need a key function here, because the caller decides which bundle ID a window counts
    // under. The overload for previews takes no such function.
    static QList<paneforge::CapturedWindow>
    orderByPinnedBundleIDs(const QList<paneforge::CapturedWindow>& windows, const std::vector<QString>& pinned,
                           const std::function<QString(const paneforge::CapturedWindow&)>& key);
    static QList<WindowPreview> orderByPinnedBundleIDs(const QList<WindowPreview>& previews,
                                                       const std::vector<QString>& pinned);
    QList<WindowPreview> windowlessAppPlaceholders(const QSet<QString>& bundleIDsWithWindows,
                                                   const std::optional<QString>& frontmostKey) const;
    WindowPreview windowlessPlaceholderPreview(const platform::RunningApp& app) const;

    // Filters and sort orders.
    static bool isPreviewExcluded(const std::optional<QString>& bundleIdentifier);
    QList<paneforge::CapturedWindow> filterPreviewWindows(const QList<paneforge::CapturedWindow>& windows,
                                                          bool currentSpaceOnly, bool currentMonitorOnly,
                                                          bool includeHidden,
                                                          const std::optional<QString>& frontmostKey) const;
    QList<paneforge::CapturedWindow> dockPreviewWindows(const QList<paneforge::CapturedWindow>& windows,
                                                        const std::optional<platform::RunningApp>& app) const;
    QList<paneforge::CapturedWindow> reridePreviewWindows(const QList<paneforge::CapturedWindow>& windows) const;
    QList<paneforge::CapturedWindow> switcherWindows(const QList<paneforge::CapturedWindow>& windows,
                                                     const std::optional<QString>& frontmostKey) const;
    // The list is taken by value, so the caller's own list keeps its order and the result has to
    // be picked up from the return value.
    QList<paneforge::CapturedWindow> sorted(QList<paneforge::CapturedWindow> windows, WindowPanelSortOrder order) const;
    QString sortTitle(const paneforge::CapturedWindow& window) const;

    // Window events and the quit after the last window.
    void handleWindowEvent(const paneforge::WindowEvent& event);
    void handleProcessEvent(const paneforge::ProcessEvent& event);
    void handleScreenLockChange(bool isLocked);
    void handleSystemWake();
    void handleWakeRecoveryCompleted();
    void seedWindowOwners();
    void recordWindowOwner(const paneforge::CapturedWindow& window);
    bool removeWindowFromOwner(std::uint32_t windowID, std::int32_t pid);
    void forgetProcess(std::int32_t pid);
    void scheduleLastWindowQuit(std::int32_t pid);
    void cancelPendingLastWindowQuit(std::int32_t pid, const QString& reason);
    void cancelAllPendingLastWindowQuits(const QString& reason);
    // An empty optional means that nothing holds the quits back. Unlike lastWindowQuitEligibility,
    // this takes no application, so its answer applies to all of them.
    std::optional<QString> lastWindowQuitSuppressionReason();
    Eligibility lastWindowQuitEligibility(const platform::RunningApp& app) const;
    bool isSessionAway() const;
    // Any entry counts, even one whose task is already marked as cancelled. A quit that ends or is
    // called off must therefore have its entry removed, or it keeps showing as pending.
    bool hasPendingLastWindowQuit(std::int32_t pid) const { return m_quit.pendingTasksByPID.contains(pid); }
    // Returns a copy, which is an empty set for a process that is not in the map. The caller can
    // keep or change it without touching the service's record.
    QSet<std::uint32_t> knownWindowIDs(std::int32_t pid) const { return m_windowIDsByPID.value(pid); }

    // Dock overlap avoidance.
    void reconcileDockOverlapForAllWindows();
    void resetDockOverlapState();
    void scheduleOverlapCheck(std::uint32_t windowID, std::chrono::nanoseconds delay = overlapSettleDelay,
                              int retriesLeft = overlapMaxDeferredRetries);
    void forgetDockOverlapState(std::uint32_t windowID);
    bool isInOverlapBackoff(std::uint32_t windowID);
    static bool framesMatch(const QRectF& a, const QRectF& b, double tolerance);

    // Preview actions and window operations. None reports an error to its caller.
    void performPreviewAction(PreviewAction action, qint64 windowID, std::function<void()> completion = {});
    // The New Window action: the app comes forward and is asked for a window.
    void openNewWindow(const platform::RunningApp& app);
    // Passes the focus error on, none when the window was focused.
    using ActionDone = std::function<void(std::optional<paneforge::WindowOperationError>)>;
    // The callback may be left empty. It is not called when there is no facade to focus with or
    // when the service goes away first, so do not rely on it for cleanup.
    void focusWindow(const paneforge::CapturedWindow& window, ActionDone done = {});
    void centerMouseInWindow(const paneforge::CapturedWindow& window);
    void focusWindowByID(qint64 windowID);
    void closeWindowByID(qint64 windowID);
    void activateApplicationWindows(paneforge::AppWindowState& state, const platform::RunningApp& app);
    // The point is bottom-left-origin global; the window's top-left corner goes there.
    void moveWindow(std::uint32_t windowID, QPointF point, std::uint64_t spaceID);

Q_SIGNALS:
    void isTrackingActiveChanged(bool active);

private:
    // Shared between whoever scheduled the work and the work itself, so that setting the flag is
    // seen by a callback that still holds the handle. The token is what the scheduler needs to
    // drop the timer.
    struct Task {
        bool cancelled = false;
        platform::Scheduler::Token token = 0;
    };
    using TaskHandle = std::shared_ptr<Task>;
    // The size is kept with the time because isOutsideResizeCooldown asks about a window and a
    // size together: a different target size is not the same resize repeated.
    struct RecentResize {
        double date = 0;
        QSizeF targetSize;
    };
    // One record per window that keeps being moved back. An empty backoffUntil means no pause has
    // been set, which is not the same as one that has already run out.
    struct OverlapFight {
        int strikes = 0;
        double lastStrikeDate = 0;
        std::optional<double> backoffUntil;
    };
    // Tasks and generations are both keyed by process ID but are separate maps, so a generation
    // can stay behind after its task is gone. That is what lets a late callback be recognised as
    // belonging to an earlier round.
    struct LastWindowQuitState {
        QHash<std::int32_t, TaskHandle> pendingTasksByPID;
        QHash<std::int32_t, quint64> generationsByPID;
        bool isWakeRecoveryActive = false;
        std::optional<double> suppressedUntil;
    };
    // Every map here is keyed by window ID. A new map must also be covered by
    // forgetDockOverlapState and resetDockOverlapState, or a window that is gone leaves its data
    // behind.
    struct OverlapState {
        QHash<std::uint32_t, RecentResize> recentResizesByWindowID;
        QHash<std::uint32_t, TaskHandle> pendingTasksByWindowID;
        QHash<std::uint32_t, quint64> generationsByWindowID;
        QHash<std::uint32_t, QRectF> lastObservedBoundsByWindowID;
        QHash<std::uint32_t, RecentResize> appliedResizesByWindowID;
        QHash<std::uint32_t, OverlapFight> fightsByWindowID;
    };
    // Each value is optional by itself, and empty means it could not be read. Do not treat an
    // empty fullScreen or maximized as a definite false without deciding that on purpose;
    // centerMouseInWindow, for one, gives up when the frame is empty.
    struct Frame {
        std::optional<QRectF> frame;
        std::optional<bool> fullScreen;
        std::optional<bool> maximized;
    };
    // A window its user maximized or made full screen, which a fit must not resize: managers take that back then.
    static bool isMaximizedOrFullScreen(const Frame& live);

    void setTrackingActive(bool active);
    // May be null, so test it before use. Callbacks ask for it again instead of keeping the
    // pointer from when they were set up, since it may have changed by the time they run.
    paneforge::Paneforge* paneforge() const;
    double now() const;
    // Runs `work` on the service's queue and `done` with its result on the main thread, while the
    // service lives.
    template <class T> void offMain(std::function<T()> work, std::function<void(T)> done) {
        // Two nested closures carry the work across threads: the outer one runs `work` on the
        // queue, and the one it returns holds the result until `done` runs on the main thread.
        // Both end up in a std::function, so T must be copyable, and it cannot be void because
        // `done` takes it as an argument.
        runOffMain([work = std::move(work), done = std::move(done)]() mutable -> std::function<void()> {
            return [result = work(), done = std::move(done)]() mutable { done(std::move(result)); };
        });
    }
    // `work` runs on the queue and hands back what then runs on the main thread.
    void runOffMain(std::function<std::function<void()>()> work);
    TaskHandle after(std::chrono::nanoseconds delay, std::function<void()> work);
    static void cancel(platform::Platform& platform, const TaskHandle& task);
    std::optional<platform::RunningApp> runningApplication(std::int32_t pid) const;
    std::optional<platform::RunningApp> windowApplication(const paneforge::CapturedWindow& window) const;
    QString bundleKeyOf(const platform::RunningApp& app) const;
    std::optional<QImage> browserProfileIconFor(const paneforge::CapturedWindow& window, const QString& bundleId);
    // Takes the arguments of fetchWindowPreviews without the callback and returns its list
    // directly. deliverLater is the counterpart that hands a finished list to a callback on a
    // later turn.
    QList<WindowPreview> currentWindowPreviews(const QString& bundleIdentifier,
                                               const std::optional<platform::RunningApp>& app, bool refreshFirst,
                                               PreviewContext context);
    QList<WindowPreview> currentSwitcherPreviews(bool frontmostOnly);
    void deliverLater(PreviewsDone done, QList<WindowPreview> previews);

    // Quit after the last window.
    quint64 nextLastWindowQuitGeneration(std::int32_t pid);
    void confirmLastWindowQuit(std::int32_t pid, quint64 generation, TaskHandle task);
    void confirmLastWindowQuitAgain(std::int32_t pid, quint64 generation, TaskHandle task);
    void finishLastWindowQuit(std::int32_t pid, quint64 generation);
    // Asks for the generation as well as the handle, so that each delayed step can check that it
    // still belongs to the current round before it goes on.
    bool isStale(std::int32_t pid, quint64 generation, const TaskHandle& task) const;
    std::optional<QString> untrackedWindowsReason(const platform::RunningApp& app) const;
    void logEligibility(const QString& context, const platform::RunningApp& app, std::optional<quint64> generation,
                        const Eligibility& eligibility) const;

    // Overlap.
    void runOverlapCheck(std::uint32_t windowID, quint64 generation, int retriesLeft, TaskHandle task);
    // Answers through `done`, as the live frame is read off the main thread. Each path has to call
    // it, early exits included, or the caller never learns whether to try again.
    void checkDockOverlap(const paneforge::CapturedWindow& window, std::function<void(bool retry)> done);
    void measureDockOverlap(const paneforge::CapturedWindow& window, const Frame& live,
                            std::function<void(bool retry)> done);
    std::optional<platform::DisplayInfo> overlapTargetScreen(std::optional<std::uint32_t> owningDisplayID,
                                                             const QRectF& frame) const;
    // `next(true)` unless the window is maximized or full screen as it is read now.
    void unlessMaximizedNow(const paneforge::CapturedWindow& window, std::function<void(bool fittable)> next);
    // The callback carries no result: it says that the attempt is over, not that the window took
    // the frame. Finding that out is left to verifyOverlapResize.
    void applyOverlapFrame(const paneforge::CapturedWindow& window, QRectF target, std::function<void()> done);
    void verifyOverlapResize(const paneforge::CapturedWindow& window, const platform::DisplayInfo& screen,
                             QRectF target, std::function<void(bool retry)> done);
    bool isOutsideResizeCooldown(std::uint32_t windowID, QSizeF size);
    void recordRecentResize(std::uint32_t windowID, QSizeF size);
    void recordOverlapFightStrike(std::uint32_t windowID, const QString& reason);
    QString overlapScreenDiagnostics(const platform::DisplayInfo& screen, std::optional<std::uint32_t> display,
                                     const QRectF& frame) const;
    Frame readFrame(const paneforge::CapturedWindow& window) const; // off the main thread only

    // Actions.
    void generalAction(PreviewAction action, const paneforge::CapturedWindow& window);
    void fillWindow(const paneforge::CapturedWindow& window, PreviewAction area, ActionDone done);
    void focusSequence(const paneforge::CapturedWindow& window, ActionDone done);
    void logPreviewActionFailure(PreviewAction action, std::uint32_t windowID, const QString& error) const;

    platform::Platform& m_platform;
    std::unique_ptr<NativeDockMenuReader> m_nativeDockMenu;
    std::unique_ptr<PreviewCaptureScheduler> m_previewCaptureScheduler;
    std::unique_ptr<BrowserProfileResolver> m_browserProfiles;
    std::unique_ptr<platform::SerialQueue> m_axQueue;
    bool m_isTrackingActive = false;
    QMetaObject::Connection m_windowEventSubscription;
    QMetaObject::Connection m_processEventSubscription;
    QMetaObject::Connection m_screenLockSubscription;
    LastWindowQuitState m_quit;
    TaskHandle m_wakeRecoveryTimeout;
    OverlapState m_overlap;
    // This map and the next hold the same ownership from both sides and must change together. If
    // window 7 belongs to process 40, this one maps 7 to 40 and the set stored for 40 contains 7.
    QHash<std::uint32_t, std::int32_t> m_ownerPIDByWindowID;
    QHash<std::int32_t, QSet<std::uint32_t>> m_windowIDsByPID;
};

} // namespace quayline
