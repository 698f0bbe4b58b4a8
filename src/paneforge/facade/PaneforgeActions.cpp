/*
 * Answers window queries, moves windows between spaces, runs window actions and watches
 * applications quit, mostly by handing the work to the tracker and bringing its completions back
 * through onMain. While minimize transitions are tracked, minimize, restore and focus take a
 * longer path: the windows are claimed and announced, then worked through one after another, and
 * released before the caller hears the result. Minimizes and hides are counted as withdrawals
 * before they start, and a restore keeps a snapshot of those counts from the moment it was asked.
 * Each restore step compares against that snapshot, so a newer minimize or hide wins over an older
 * restore still in progress.
 */
#include "paneforge/facade/Paneforge.h"

#include "paneforge/RunningApplicationResolver.h"
#include "paneforge/ScreenshotService.h"
#include "paneforge/windowserver/WindowSpaces.h"
#include "platform/Platform.h"

#include <algorithm>

namespace paneforge {

namespace {
// The sort is stable, so windows with equal interaction times keep the order in which the
// repository listed them.
void sortMostRecentFirst(QList<CapturedWindow>& windows) {
    std::stable_sort(windows.begin(), windows.end(), [](const CapturedWindow& a, const CapturedWindow& b) {
        return a.lastInteractionTime > b.lastInteractionTime;
    });
}

// The pause between two looks at an application that was asked to quit.
constexpr std::chrono::milliseconds quitWatchStep{200};
} // namespace

// Wraps a completion so that it can be handed to the tracker whatever thread that answers on. An
// empty `done` is accepted, and nothing is called once the facade is gone, because onMain then
// drops the work.
Paneforge::Done Paneforge::finishOnMain(Done done) {
    return [this, done = std::move(done)](std::optional<WindowOperationError> error) {
        onMain([done, error] {
            if (done) done(error);
        });
    };
}

// The same wrapping for completions that carry a value or an error. The template is defined in
// this source file, so a use from another one would need an explicit instantiation here.
template <class T> Paneforge::DoneWith<T> Paneforge::finishOnMainWith(DoneWith<T> done) {
    return [this, done = std::move(done)](platform::Result<T, WindowOperationError> result) {
        onMain([done, result] {
            if (done) done(result);
        });
    };
}

// Queries

QList<CapturedWindow> Paneforge::allWindows() const {
    return m_tracker->repository().allWindows();
}

QList<CapturedWindow> Paneforge::windowsForPID(std::int32_t pid) const {
    QList<CapturedWindow> windows = m_tracker->repository().windows(pid);
    sortMostRecentFirst(windows);
    return windows;
}

QList<CapturedWindow> Paneforge::windowsForApplication(const platform::RunningApp& app) const {
    return windowsForPID(app.pid);
}

QList<CapturedWindow> Paneforge::windowsForBundleIdentifier(const QString& bundleIdentifier) const {
    QList<CapturedWindow> windows = m_tracker->repository().windowsForBundleIdentifier(bundleIdentifier);
    sortMostRecentFirst(windows);
    return windows;
}

std::optional<CapturedWindow> Paneforge::storedWindow(std::uint32_t id) const {
    return m_tracker->repository().window(id);
}

// A stored window is answered from the repository without asking discovery. Both paths answer
// through onMain, and `done` is called without a check, so it must not be empty.
void Paneforge::window(std::uint32_t id, std::function<void(std::optional<CapturedWindow>)> done) {
    if (auto stored = storedWindow(id)) {
        onMain([done, stored] { done(stored); });
        return;
    }
    m_tracker->discovery().discoverWindow(
        id, [this, done](std::optional<CapturedWindow> found) { onMain([done, found] { done(found); }); });
}

void Paneforge::capturePreview(std::uint32_t id, ImageDone done) {
    if (auto fresh = m_tracker->repository().freshPreview(id)) {
        onMain([done, fresh] { done(fresh); });
        return;
    }
    recapturePreview(id, std::move(done));
}

// Goes past the fresh-preview check of capturePreview and asks the tracker each time. `done` must
// be callable; an empty image means that no preview could be had.
void Paneforge::recapturePreview(std::uint32_t id, ImageDone done) {
    m_tracker->capturePreview(id,
                              [this, done](std::optional<QImage> image) { onMain([done, image] { done(image); }); });
}

QList<std::uint32_t> Paneforge::capturableWindowIDs(const QList<std::uint32_t>& ids) const {
    return m_platform.windowCapture().capturableWindows(ids);
}

QSet<std::uint32_t> Paneforge::freshPreviewWindowIDs() const {
    return m_tracker->repository().freshPreviewWindowIDs();
}

// Spaces

QList<ManagedDisplay> Paneforge::managedDisplays() const {
    return WindowSpaces::managedDisplays(m_platform);
}

std::uint64_t Paneforge::currentSpaceID() const {
    return WindowSpaces::currentSpaceID(m_platform);
}

QList<std::uint64_t> Paneforge::spaceIDs(std::uint32_t windowID) const {
    return WindowSpaces::spaceIDs(m_platform, windowID);
}

// The invalidation comes after the move, so that whoever reads again finds the new space. If the
// move throws, the invalidation is skipped.
void Paneforge::moveWindowToSpace(const CapturedWindow& window, std::uint64_t space) {
    WindowSpaces::moveWindows(m_platform, {window.id}, space);
    invalidateApplication(window.ownerPID);
}

void Paneforge::moveWindowIDToSpace(std::uint32_t windowID, std::uint64_t space) {
    WindowSpaces::moveWindows(m_platform, {windowID}, space);
    // Only the id is known here, not the owner, so the window is invalidated instead of its
    // application.
    invalidateWindow(windowID);
}

// The current space is looked up at the time of the call; a space switch afterwards does not
// change the target. The lookup can throw as well as the move.
void Paneforge::moveWindowRecordToCurrentSpace(const CapturedWindow& window) {
    moveWindowToSpace(window, WindowSpaces::currentSpaceID(m_platform));
}

void Paneforge::moveWindowToCurrentSpace(std::uint32_t windowID) {
    moveWindowIDToSpace(windowID, WindowSpaces::currentSpaceID(m_platform));
}

// Per-window steps

void Paneforge::minimizeStep(const CapturedWindow& window, Done done) {
    // The completion returns on the main thread, which is what lets runSteps start the next window
    // from it.
    m_tracker->minimize(window, finishOnMain(std::move(done)));
}

void Paneforge::restoreStep(const CapturedWindow& window, const WindowManipulation::StillWanted& stillWanted,
                            Done done) {
    // A window of an excluded or ignored application ends as a success, not as a withdrawal, so a
    // restore of several windows goes on and does not count it as left.
    if (isExcludedOrIgnored(window.ownerPID)) return onMain([done] { done(std::nullopt); });
    // Checked before the branch below as well, since that branch would otherwise mark a window
    // restored and its application shown after a newer minimize or hide.
    if (stillWanted && !stillWanted()) return onMain([done] { done(withdrawal()); });
    // The record says that the window is not minimized, so there is nothing to bring back: only
    // the stored state is brought in line, and neither the tracker's restore nor the focus runs.
    if (!window.isMinimized) {
        m_tracker->markRestored(window.id, window.ownerPID);
        m_tracker->setOwnerHidden(window.ownerPID, false);
        return onMain([done] { done(std::nullopt); });
    }
    // Un-minimize, then focus; each marks the window restored and its application shown.
    m_tracker->restore(window,
                       finishOnMain([this, window, stillWanted, done](std::optional<WindowOperationError> error) {
                           // A withdrawal arrives here as an error too and ends the step before
                           // the focus. The same `stillWanted` goes on to focusStep, so a minimize
                           // or hide between the two halves still stops the second.
                           if (error) return done(error);
                           focusStep(window, stillWanted, done);
                       }),
                       stillWanted);
}

void Paneforge::focusStep(const CapturedWindow& window, const WindowManipulation::StillWanted& stillWanted, Done done) {
    // Repeated here because focus() calls this step directly, without passing through restoreStep.
    if (isExcludedOrIgnored(window.ownerPID)) return onMain([done] { done(std::nullopt); });
    const std::int32_t pid = window.ownerPID;
    m_tracker->focus(window, finishOnMain([this, pid, done](std::optional<WindowOperationError> error) {
                         // Only a focus that succeeded changed something for the application. The
                         // wrapper has already moved to the main thread, where
                         // invalidateApplication has to be called.
                         if (!error) invalidateApplication(pid);
                         done(error);
                     }),
                     stillWanted);
}

// Takes the snapshot that a restore is measured against, so it must be called when the restore is
// asked, before any asynchronous work. If window 7 is minimized afterwards, the result answers
// false for 7, but still true for window 8 unless 8 was minimized or its application hidden.
ApplicationWithdrawals::Unchanged Paneforge::noteRestore(const QList<CapturedWindow>& windows) const {
    QList<ApplicationWithdrawals::Subject> subjects;
    for (const CapturedWindow& window : windows)
        subjects.append({withdrawalKey(window.ownerPID), window.id});
    return m_withdrawals.unchangedSince(subjects);
}

Paneforge::Step Paneforge::restoreWhileWanted(ApplicationWithdrawals::Unchanged unchanged,
                                              std::shared_ptr<int> withdrawn) {
    // `withdrawn` is shared by all steps of one run and by the completion that reports it. A plain
    // int is enough, because the steps complete on the main thread.
    return [this, unchanged, withdrawn](const CapturedWindow& window, Done done) {
        // Captures only the id, not the whole window record, since this check is kept for as long
        // as the tracker works.
        const WindowManipulation::StillWanted stillWanted = [unchanged, id = window.id] { return unchanged(id); };
        restoreStep(window, stillWanted, [window, withdrawn, done](std::optional<WindowOperationError> error) {
            if (isWithdrawal(error)) {
                ++*withdrawn;
                Logger::debug(QStringLiteral("Left a window of a restore: it was minimized or its app hidden since"),
                              QStringLiteral("wid=%1").arg(window.id));
            }
            done(error);
        });
    };
}

// Notes and snapshots must both go through this key. If processes 200 and 210 belong to the
// application with pid 200, hiding it by a window of 210 counts under 200, and a restore of a
// window owned by 200 notices it. When no application is found, or its pid is not positive, the
// given pid is the key.
std::int32_t Paneforge::withdrawalKey(std::int32_t pid) const {
    // One application's windows may belong to several of its processes: each is counted under the application.
    const std::optional<platform::RunningApp> app = RunningApplicationResolver::application(m_platform, pid);
    return app && app->pid > 0 ? app->pid : pid;
}

// To be called before the minimize is handed on, so that a restore already running sees the change
// at its next check and does not bring the window back.
void Paneforge::noteMinimized(const QList<CapturedWindow>& windows) {
    for (const CapturedWindow& window : windows)
        m_withdrawals.minimize(withdrawalKey(window.ownerPID), window.id);
}

void Paneforge::noteHidden(const CapturedWindow& window) {
    m_withdrawals.hide(withdrawalKey(window.ownerPID));
}

// Each step starts the next from its completion, so at most one window of a run is worked on at a
// time. With windows A, B and C and a failure at B, the run ends with B's error and C is
// untouched; with `keepGoing`, C still runs and `done` gets no error, because the run then ends on
// the empty list. `done` must be callable.
void Paneforge::runSteps(QList<CapturedWindow> windows, Step step, bool keepGoing, Done done) {
    if (windows.isEmpty()) return done(std::nullopt);
    const CapturedWindow first = windows.takeFirst();
    step(first, [this, windows, step, keepGoing, done](std::optional<WindowOperationError> error) {
        if (error && !keepGoing) return done(error);
        runSteps(windows, step, keepGoing, done);
    });
}

void Paneforge::runTransitionAction(const QList<CapturedWindow>& windows, MinimizeTransition::Kind kind, Step step,
                                    bool keepGoing, Done done) {
    // The serial goes up before it is used, so the first claim is 1 and differs from the 0 of a
    // default claim. A later action on the same window thus has a different claim, and finishing
    // this one cannot release it.
    const TransitionClaim claim{++m_lastTransitionClaim, kind};
    const QList<CapturedWindow> claimed = claimTransitions(windows, claim);
    announceTransitions(kind, claimed, [this, claim, claimed, step, keepGoing, done](QList<CapturedWindow> targets) {
        runSteps(targets, step, keepGoing, [this, claim, claimed, done](std::optional<WindowOperationError> error) {
            // Releases the list that was claimed, not the targets that came back from the
            // announcement, so that no claimed window stays held, and does so after a failure too.
            // It comes before `done`: an action that the caller starts from there finds the
            // windows free.
            finishOwnTransitions(claimed, claim);
            done(error);
        });
    });
}

// Actions

namespace {
// The steps and runSteps call their completion without a check, so the public actions replace an
// empty one here first.
Paneforge::Done orNothing(Paneforge::Done done) {
    return done ? done : [](std::optional<WindowOperationError>) {};
}
} // namespace

void Paneforge::close(const CapturedWindow& window, Done done) {
    m_tracker->close(window, finishOnMain(orNothing(std::move(done))));
}

void Paneforge::minimize(const CapturedWindow& window, Done done) {
    done = orNothing(std::move(done));
    // Counted whether or not transitions are tracked, as a restore can be in progress in either
    // mode.
    noteMinimized({window});
    const Step step = std::bind_front(&Paneforge::minimizeStep, this);
    // Without tracking there is no claim and no announcement, just the bare step.
    if (!m_tracksMinimizeTransitions) return step(window, done);
    runTransitionAction({window}, MinimizeTransition::Kind::minimize, step, false, done);
}

void Paneforge::minimizeAll(const QList<CapturedWindow>& windows, std::function<void()> done) {
    // Errors of single windows are dropped: the caller hears once, after the last window, that the
    // run is over.
    const Done finished = [done](std::optional<WindowOperationError>) {
        if (done) done();
    };
    noteMinimized(windows);
    const Step step = std::bind_front(&Paneforge::minimizeStep, this);
    if (!m_tracksMinimizeTransitions) return runSteps(windows, step, true, finished);
    runTransitionAction(windows, MinimizeTransition::Kind::minimize, step, true, finished);
}

void Paneforge::restore(const CapturedWindow& window, Done done) {
    // Taken first, so that a minimize or hide during the announcement or the cover's lead time
    // already counts against this restore.
    const ApplicationWithdrawals::Unchanged unchanged = noteRestore({window});
    // A withdrawal after the last step counts too: the caller's activation would undo it.
    done = [done = orNothing(std::move(done)), unchanged, id = window.id](std::optional<WindowOperationError> error) {
        // A real error is passed on as it is; only a success is turned into a withdrawal when the
        // counts have moved since.
        done(!error && !unchanged(id) ? withdrawal() : std::move(error));
    };
    if (!m_tracksMinimizeTransitions)
        return m_tracker->restore(window, finishOnMain(done), [unchanged, id = window.id] { return unchanged(id); });
    // A single restore reports a withdrawal through its error, so nobody reads the counter passed
    // here.
    runTransitionAction({window}, MinimizeTransition::Kind::restore,
                        restoreWhileWanted(unchanged, std::make_shared<int>(0)), false, done);
}

void Paneforge::restoreAll(const QList<CapturedWindow>& windows, std::function<void(bool withdrawn)> done) {
    const auto withdrawn = std::make_shared<int>(0);
    const ApplicationWithdrawals::Unchanged unchanged = noteRestore(windows);
    QList<std::uint32_t> ids;
    for (const CapturedWindow& window : windows)
        ids.append(window.id);
    // Two sources are joined: the counter knows the windows that steps left, the snapshot also
    // those withdrawn after their step. If windows 11 and 12 are both restored and 11 is then
    // minimized, the counter is 0, but the check of 11 fails and the caller hears true. An empty
    // list gives false, and failures other than withdrawals are not reported.
    const Done finished = [withdrawn, unchanged, ids, done](std::optional<WindowOperationError>) {
        // A withdrawal after the last step counts too: the caller's next step would undo it.
        const bool anyWithdrawn = *withdrawn > 0 || !std::ranges::all_of(ids, unchanged);
        Logger::debug(QStringLiteral("Restore All ended"),
                      QStringLiteral("windows=%1, left=%2, withdrawn=%3")
                          .arg(ids.size())
                          .arg(*withdrawn)
                          .arg(anyWithdrawn ? QStringLiteral("yes") : QStringLiteral("no")));
        if (done) done(anyWithdrawn);
    };
    const Step step = restoreWhileWanted(unchanged, withdrawn);
    if (!m_tracksMinimizeTransitions) return runSteps(windows, step, true, finished);
    runTransitionAction(windows, MinimizeTransition::Kind::restore, step, true, finished);
}

void Paneforge::toggleMinimized(const CapturedWindow& window, DoneWith<bool> done) {
    if (!done) done = [](platform::Result<bool, WindowOperationError>) {};
    if (!m_tracksMinimizeTransitions) {
        // In this mode the caller's copy decides the direction, and only a toggle towards
        // minimized withdraws a running restore.
        if (!window.isMinimized) noteMinimized({window});
        return m_tracker->toggleMinimized(window, finishOnMainWith<bool>(done));
    }
    // The stored record is preferred, because the caller's copy may date from before the last
    // minimize or restore; the copy serves only when the window is not stored.
    const CapturedWindow current = storedWindow(window.id).value_or(window);
    // A toggle during a running transition of the window neither reverses nor repeats it.
    if (m_ownTransitionsInFlight.contains(current.id)) {
        const bool minimized = current.isMinimized;
        return onMain([done, minimized] { done(minimized); });
    }
    // Fixed before the action starts, as it is also the answer afterwards: a minimized window
    // gives false, is restored, and `done` hears false. The withdrawal is not noted here because
    // minimize() does that itself.
    const bool minimizing = !current.isMinimized;
    const Done finished = [done, minimizing](std::optional<WindowOperationError> error) {
        if (error) return done(platform::Result<bool, WindowOperationError>(*error));
        done(minimizing);
    };
    minimizing ? minimize(current, finished) : restore(current, finished);
}

void Paneforge::focus(const CapturedWindow& window, Done done) {
    done = orNothing(std::move(done));
    Q_EMIT focusRequests(window.id);
    // The empty check means that a minimize or hide given meanwhile does not stop a focus, unlike
    // a restore.
    const Step step = [this](const CapturedWindow& target, Done finished) { focusStep(target, {}, finished); };
    if (!m_tracksMinimizeTransitions) return step(window, done);
    // Runs as a restore transition, since focusing marks the window restored and can bring a
    // minimized one back.
    runTransitionAction({window}, MinimizeTransition::Kind::restore, step, false, done);
}

void Paneforge::hideApplication(const CapturedWindow& window, Done done) {
    // Hiding concerns the whole application, so this withdraws the running restores of all its
    // windows, not only of the one given.
    noteHidden(window);
    m_tracker->hideApplication(window, finishOnMain(orNothing(std::move(done))));
}

void Paneforge::unhideApplication(const CapturedWindow& window, Done done) {
    m_tracker->unhideApplication(window, finishOnMain(orNothing(std::move(done))));
}

void Paneforge::toggleApplicationHidden(const CapturedWindow& window, DoneWith<bool> done) {
    if (!done) done = [](platform::Result<bool, WindowOperationError>) {};
    // The caller's copy may be older than a hide or unhide since.
    CapturedWindow current = window;
    // Only this flag is refreshed; the rest of the caller's copy stays. The tracker gets the same
    // copy, so the note below and the toggle go by the same value.
    current.isOwnerHidden = storedWindow(window.id).value_or(window).isOwnerHidden;
    if (!current.isOwnerHidden) noteHidden(current);
    m_tracker->toggleApplicationHidden(current, finishOnMainWith<bool>(done));
}

void Paneforge::enterFullScreen(const CapturedWindow& window, Done done) {
    m_tracker->enterFullScreen(window, finishOnMain(orNothing(std::move(done))));
}

void Paneforge::exitFullScreen(const CapturedWindow& window, Done done) {
    m_tracker->exitFullScreen(window, finishOnMain(orNothing(std::move(done))));
}

void Paneforge::toggleFullScreen(const CapturedWindow& window, Done done) {
    m_tracker->toggleFullScreen(window, finishOnMain(orNothing(std::move(done))));
}

void Paneforge::setPosition(const CapturedWindow& window, QPointF origin, Done done) {
    m_tracker->setPosition(window, origin, finishOnMain(orNothing(std::move(done))));
}

void Paneforge::setSize(const CapturedWindow& window, QSizeF size, Done done) {
    m_tracker->setSize(window, size, finishOnMain(orNothing(std::move(done))));
}

void Paneforge::setAccessibilityFrame(const CapturedWindow& window, QRectF frame, Done done) {
    m_tracker->setAccessibilityFrame(window, frame, finishOnMain(orNothing(std::move(done))));
}

void Paneforge::setFrame(const CapturedWindow& window, QRectF frame, Done done) {
    m_tracker->setFrame(window, frame, finishOnMain(orNothing(std::move(done))));
}

void Paneforge::fill(const CapturedWindow& window, WindowFillArea area, std::optional<platform::DisplayInfo> screen,
                     Done done) {
    m_tracker->fill(window, area, std::move(screen), finishOnMain(orNothing(std::move(done))));
}

std::optional<platform::RunningApp> Paneforge::runningApplication(const CapturedWindow& window) const {
    return RunningApplicationResolver::application(m_platform, window.ownerPID);
}

// Tracking and refresh

void Paneforge::trackApplication(const platform::RunningApp& app, std::function<void()> done) {
    m_tracker->trackAndCapture(app, [this, done](QList<CapturedWindow>) {
        onMain([done] {
            if (done) done();
        });
    });
}

void Paneforge::captureMissingPreviews(const platform::RunningApp& app, std::function<void()> done) {
    m_tracker->capturePreviews(app.pid, [this, done](QList<CapturedWindow>) {
        onMain([done] {
            if (done) done();
        });
    });
}

void Paneforge::refreshWindows(const platform::RunningApp& app, WindowsDone done) {
    // `done` is called without a check, unlike in the neighbouring refresh methods, so a caller
    // must pass one.
    m_tracker->reconcileMinimizedState(
        app.pid, [this, done](QList<CapturedWindow> windows) { onMain([done, windows] { done(windows); }); });
}

void Paneforge::refreshAllWindows(std::function<void()> done) {
    m_tracker->performFullScan([this, done] {
        onMain([done] {
            if (done) done();
        });
    });
}

void Paneforge::refreshOrphanedMinimizedWindows() {
    m_orphanedWindowTracker->requestRebuild();
}

void Paneforge::restoreOrphanedMinimizedWindow(const QString& id) {
    m_orphanedWindowTracker->restore(id);
}

void Paneforge::activateHandoffItem(const QString& id) {
    m_dockHandoffTracker->activate(id);
}

// Quit

std::optional<platform::RunningApp> Paneforge::quitApplication(const CapturedWindow& window, bool force,
                                                               double timeout) {
    const std::int32_t pid = window.ownerPID;
    // Resolved before the request is sent, since afterwards the process may already be gone, and
    // the watch needs its instance to compare with.
    const std::optional<platform::RunningApp> app = RunningApplicationResolver::application(m_platform, pid);
    if (!app) return std::nullopt;
    // The workspace reaches an application that re-executed in place through its live pid.
    force ? m_platform.workspace().forceTerminate(pid) : m_platform.workspace().terminate(pid);
    // A monotonic time, so changes of the system clock do not stretch or cut the watch. A negative
    // timeout counts as 0: the quit is still requested, but the watch ends at once.
    const auto deadline =
        m_platform.clock().monotonicNow() + std::chrono::nanoseconds(qint64(std::max(0.0, timeout) * 1e9));
    startQuitWatch(*app, pid, deadline);
    return app;
}

// Looks again every 200 ms by scheduling itself. The deadline is checked before each wait, so the
// last look may come after it: with a timeout of 0.5 s the looks fall at about 0.2, 0.4 and 0.6 s.
// An application still running then is only logged, not forced to quit.
void Paneforge::startQuitWatch(platform::RunningApp app, std::int32_t pid, std::chrono::nanoseconds deadline) {
    if (m_platform.clock().monotonicNow() >= deadline) {
        Logger::debug(QStringLiteral("App ignored quit request"), QStringLiteral("pid=%1").arg(pid));
        return;
    }
    // Held weakly, so that a pending look does not keep the flag alive and can tell that the
    // facade has gone before it touches any member.
    std::weak_ptr<bool> alive = m_alive;
    m_platform.scheduler().scheduleAfter(quitWatchStep, [this, alive, app, pid, deadline] {
        if (alive.expired()) return;
        const auto current = m_platform.workspace().runningApplication(pid);
        // The system may give the pid to a new process between two looks. A different instance id
        // therefore counts as the end of the watched application.
        if (!current || current->isTerminated || current->instanceId != app.instanceId)
            return forgetTerminatedApplication(pid);
        startQuitWatch(app, pid, deadline);
    });
}

void Paneforge::forgetTerminatedApplication(std::int32_t pid) {
    // Cancelled first, so that no launch timeout is left to fire for a process that has ended.
    cancelLaunchTimeout(pid);
    removeLaunching(pid);
    forgetTrackedPID(pid);
    m_badgeStore.removeBadge(pid);
    m_badgeStore.invalidateDockElementCache();
    // Taken out of the table but not deleted, as views may still hold the pointer; the facade owns
    // it as a child. The two bumps tell those holders to read again, and a later process with this
    // pid gets a new state.
    if (AppWindowState* state = m_appStates.take(pid)) {
        state->bumpBadgeVersion();
        state->bumpWindowVersion();
    }
    // Copied before the entries are removed, because the ids could not be found afterwards. The
    // windows are invalidated only after the removal, so that readers who look again find them
    // gone.
    const QList<CapturedWindow> windows = m_tracker->repository().windows(pid);
    m_tracker->repository().removeEntries(pid);
    for (const CapturedWindow& window : windows)
        invalidateWindow(window.id);
}

} // namespace paneforge
