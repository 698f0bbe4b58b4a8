/*
 * Runs one switcher session at a time, from the preview fetch to the focused window. begin starts
 * the fetch under a new generation number; completeActivation drops a stale answer, otherwise
 * fills the session, grabs the keyboard and shows the panel at once or after a short delay.
 * commitSelection queues the focus change and then calls finish, which clears the session and is
 * also the way out for stop, a lost keyboard and a setting switched off. Delayed steps compare the
 * generation they started with to m_sessionGeneration and act on the session only while the two
 * are equal. The selection is an index into m_sessionWindowIDs, so the list and the index have to
 * be kept in step.
 */
#include "panels/switcher/WindowSwitcherController.h"

#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "core/ScreenIdentity.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "paneforge/RunningApplicationResolver.h"
#include "paneforge/facade/AppWindowState.h"
#include "paneforge/facade/Paneforge.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/switcher/WindowSwitcherSearchPanel.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "services/window/PreviewCaptureScheduler.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsObservation.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

#include <QPointer>

namespace quayline {

namespace {
QString truth(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

WindowSwitcherController::WindowSwitcherController(platform::Platform& platform, QuaylineService& quaylineService,
                                                   KeyboardInputRouter& keyboardInputRouter)
    : m_platform(platform)
    , m_quaylineService(quaylineService)
    , m_keyboardInputRouter(keyboardInputRouter)
    , m_previewKeyboardConfig(WindowPreviewKeyboardConfig::current(PreviewContext::altTabWindowSwitcher)) {
    QPointer<QuaylineService> service(&quaylineService);
    // The default source of previews, which setPreviewFetcher can replace. It holds the service
    // weakly because the controller may call it at any later time.
    m_fetchPreviews = [service](bool restrictToCurrentApp, PreviewsDone done) {
        if (service) service->fetchSwitcherPreviews(restrictToCurrentApp, std::move(done));
    };
}

// Releases the keyboard directly instead of through finish or setActive, so no signals are emitted
// from a half-destroyed object. The router's holds and intercepted keys are filed under this
// pointer and have to be removed before it dangles.
WindowSwitcherController::~WindowSwitcherController() {
    m_lifecycle.keyboardRegistration.reset();
    removeOutsideClickMonitor();
    cancelTasks();
    cancelTask(m_captureFlushTask);
    if (m_isActive) {
        m_platform.keyTap().endKeyboardSession();
        m_keyboardInputRouter.keyDownHolds().remove(this);
        m_keyboardInputRouter.refreshKeyDownTap();
    }
    m_keyboardInputRouter.setInterceptedKeys(this, {});
}

void WindowSwitcherController::setPreviewFetcher(std::function<void(bool, PreviewsDone)> fetcher) {
    m_fetchPreviews = std::move(fetcher);
}

// A registration can be cancelled while its handle is still held, so having the handle is not
// enough.
bool WindowSwitcherController::isRegistered() const {
    return m_lifecycle.keyboardRegistration && !m_lifecycle.keyboardRegistration->isCancelled();
}

// True between begin and the arrival of the list. completeActivation turns the session active
// before it drops the task, and the second test keeps that overlap from counting as pending.
bool WindowSwitcherController::isPending() const {
    return m_lifecycle.activationTask && !m_isActive;
}

double WindowSwitcherController::now() const {
    return std::chrono::duration<double>(m_platform.clock().continuousNow()).count();
}

// ---- Tasks ----

WindowSwitcherController::TaskHandle WindowSwitcherController::after(std::chrono::nanoseconds delay,
                                                                     std::function<void()> work) {
    // The scheduled closure holds the task weakly, so the caller has to keep the returned handle:
    // once it is dropped, the lock fails and the work does not run, even if the timer still fires.
    // While the work runs, the locked copy keeps the task alive, which lets the work reset the
    // handle it was started from.
    auto task = std::make_shared<Task>();
    std::weak_ptr<Task> weakTask = task;
    task->token = m_platform.scheduler().scheduleAfter(delay, [weakTask, work = std::move(work)] {
        const auto task = weakTask.lock();
        if (task && !task->cancelled) work();
    });
    return task;
}

void WindowSwitcherController::cancelTask(TaskHandle& task) {
    if (!task) return;
    // The flag is set as well as the timer cancelled, so a closure that still gets to run finds
    // out and does nothing.
    task->cancelled = true;
    if (task->token != 0) m_platform.scheduler().cancel(task->token);
    task.reset();
}

void WindowSwitcherController::cancelTasks() {
    // A cancelled activation still finishes its fetch; it finds itself cancelled and drops the list.
    if (m_lifecycle.activationTask) m_lifecycle.activationTask->cancelled = true;
    // This drops only the controller's reference; the fetch callback owns another and reads the
    // cancelled flag from it.
    m_lifecycle.activationTask.reset();
    cancelTask(m_lifecycle.presentationTask);
}

void WindowSwitcherController::removeOutsideClickMonitor() {
    m_lifecycle.outsideClickMonitor.reset();
}

// ---- start / stop ----

void WindowSwitcherController::start() {
    // The registration doubles as the started mark, so a second start changes nothing until stop
    // has reset it.
    if (m_lifecycle.keyboardRegistration) return;
    InitializerShortcuts::applyInitializerModifierToAll();
    QPointer<WindowSwitcherController> self(this);
    m_quaylineService.onWindowDisappeared = [self](std::uint32_t windowID) {
        if (self) self->windowDidDisappear(qint64(windowID));
    };
    m_lifecycle.keyboardRegistration = m_keyboardInputRouter.registerHandler(
        KeyboardInputRouter::Priority::panel, false,
        [self](const platform::KeyTapEvent& event) { return self && self->handleKeyEvent(event); });
    // The reaction is queued rather than run inside the store's notification, so it reads the
    // settings on a later pass of the event loop and can end a session without doing so in the
    // middle of a write.
    const auto changed = [self](const auto&) {
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self) self->enabledDidChange();
            },
            Qt::QueuedConnection);
    };
    m_enabledObservation = SettingsStore::observe(SettingsKeys::enableAltTabWindowSwitcher(), {}, changed);
    m_shortcutsObservation = SettingsStore::observe(SettingsKeys::enableKeyboardShortcuts(), {}, changed);
    publishSwitcherChords();
    // From here on a modifier pressed is seen.
    DebugLogger::log(QStringLiteral("[Switcher] watching the keyboard"));
}

void WindowSwitcherController::enabledDidChange() {
    // Both settings have to be on for a session to go on; switching off either one ends it. The
    // chords are published again in any case, as a setting may also have been switched on.
    if (m_isActive && (!SettingsStore::read(SettingsKeys::enableAltTabWindowSwitcher()) ||
                       !SettingsStore::read(SettingsKeys::enableKeyboardShortcuts())))
        finish(false);
    publishSwitcherChords();
}

void WindowSwitcherController::stop() {
    if (m_lifecycle.keyboardRegistration && !m_lifecycle.keyboardRegistration->isCancelled())
        m_lifecycle.keyboardRegistration->cancel();
    m_lifecycle.keyboardRegistration.reset();
    m_keyboardInputRouter.setInterceptedKeys(this, {});
    // The observers go before finish, so no new settings change is reported while the session is
    // being taken down.
    m_enabledObservation.reset();
    m_shortcutsObservation.reset();
    finish(true);
    // Released last, because finish still calls hideSearchPanel.
    m_searchPanel.reset();
}

// ---- Session ----

int WindowSwitcherController::resetForNewSession() {
    // Clears what an earlier attempt left behind but does not end an active session;
    // completeActivation sees to a panel that is still shown.
    cancelTasks();
    m_previewKeyboardConfig = WindowPreviewKeyboardConfig::current(PreviewContext::altTabWindowSwitcher);
    m_shouldActivateWhenReady = false;
    m_suppressedPreviewIds.clear();
    m_suppressedWindowlessBundleIds.clear();
    setSearchQueryValue(QString());
    m_panelState.setSearchQuery(QString());
    setSearchHoldsSession(false);
    m_hasAutoFocusedSearch = false;
    hideSearchPanel();
    // The new number makes the answers of earlier fetches stale, even those whose task was not
    // cancelled.
    return ++m_sessionGeneration;
}

void WindowSwitcherController::begin(bool reverse, bool restrictToCurrentApp,
                                     InitializerShortcutDefinition definition) {
    const int generation = resetForNewSession();
    DebugLogger::log(QStringLiteral("[Switcher] begin"), QStringLiteral("generation=%1").arg(generation));
    const WindowCycleActivationMode mode = SettingsStore::read(SettingsKeys::windowCycleActivationMode());
    // Until the list arrives, the mode and shortcut are kept as pending values; completeActivation
    // moves them into the session fields.
    m_pendingActivationMode = mode;
    m_pendingShortcutDefinition = definition;
    // Taken by value, so a settings change during the fetch does not alter an activation already
    // under way.
    const Activation activation{restrictToCurrentApp, now(), generation, mode, definition, reverse};

    auto task = std::make_shared<Task>();
    // Stored before the fetch starts, so a fetcher that answers at once finds the pending state in
    // place and can clear it.
    m_lifecycle.activationTask = task;
    QPointer<WindowSwitcherController> self(this);
    const auto started = activation.startTime;
    // Captured on its own so the elapsed time can be logged after the controller is gone; the
    // platform therefore has to outlive the fetch.
    platform::Platform* platform = &m_platform;
    m_fetchPreviews(restrictToCurrentApp, [self, activation, task, started, platform](QList<WindowPreview> previews) {
        if (!self) {
            const double ms =
                (std::chrono::duration<double>(platform->clock().continuousNow()).count() - started) * 1000;
            DebugLogger::log(QStringLiteral("[Switcher] fetched"),
                             QStringLiteral("count=0 ms=") + QString::asprintf("%.1f", ms));
            return;
        }
        self->completeActivation(activation, task, std::move(previews));
    });
}

void WindowSwitcherController::completeActivation(const Activation& activation, const TaskHandle& task,
                                                  QList<WindowPreview> previews) {
    const double ms = (now() - activation.startTime) * 1000;
    DebugLogger::log(QStringLiteral("[Switcher] fetched"),
                     QStringLiteral("count=%1 ms=").arg(previews.size()) + QString::asprintf("%.1f", ms));
    // Two separate reasons to drop the list: this activation was cancelled, or a newer begin or a
    // finish has moved the generation on. With generation 7 started and 8 current, the answer for
    // 7 is only logged.
    const bool stale = task->cancelled || activation.generation != m_sessionGeneration;
    if (!stale && !previews.isEmpty()) {
        const std::optional<qint64> focused = focusedWindowId(previews);
        const platform::DisplayInfo screen = screenForSwitcher(previews);
        hideDisplayedPanel(false);
        // Hiding a switcher panel still shown finishes its session, which moves the generation on.
        if (activation.generation == m_sessionGeneration) {
            m_currentPreviews = previews;
            m_panelState.setRemovingPreviewIds({});
            // The list, modes and selection are filled in before setActive, so a slot on
            // isActiveChanged sees a complete session. The ids come before the index because the
            // index points into them.
            setSessionWindowIDs(windowIdsOf(previews));
            m_focusedWindowID = focused;
            m_sessionActivationMode = activation.activationMode;
            m_sessionShortcutDefinition = activation.definition;
            m_sessionRestrictsToCurrentApp = activation.restrictToCurrentApp;
            m_pendingActivationMode.reset();
            m_pendingShortcutDefinition.reset();
            setSelectedIndex(initialSelectionIndex(activation.reverse, m_sessionWindowIDs, focused));
            resetMouseSelection(mouseLocation());
            m_panelState.setSelectedWindowId(selectedWindowID());
            if (!setActive(true)) {
                // No keyboard, no session: keys would reach the application in front as well.
                DebugLogger::log(QStringLiteral("[Switcher] keyboard unavailable"));
                finish(false);
                return;
            }
            installOutsideClickMonitor();
            requestInitialCaptures();
            HapticFeedback::performGenericFull();
            if (m_shouldActivateWhenReady) {
                // The flag was raised after begin had cleared it, while the list was still on its
                // way. It is used up here, and unless the mode is onConfirmation the session
                // commits without showing a panel.
                m_shouldActivateWhenReady = false;
                commitOnModifierRelease();
            } else if (SettingsStore::read(SettingsKeys::windowSwitcherPreviewTiming()) ==
                       WindowSwitcherPreviewTiming::immediate) {
                showPanel(m_currentPreviews, screen);
            } else {
                schedulePresentation(screen);
            }
        }
    }
    // Also reached with an empty or stale list, so a fetch that found nothing does not leave the
    // controller pending. After a commit above, finish has changed the generation and this call
    // does nothing.
    clearPendingActivation(activation.generation);
}

void WindowSwitcherController::clearPendingActivation(int generation) {
    // A late answer must not wipe the pending state of a newer begin: the answer for generation 7
    // leaves the task of generation 8 alone.
    if (generation != m_sessionGeneration) return;
    m_lifecycle.activationTask.reset();
    m_pendingActivationMode.reset();
    m_pendingShortcutDefinition.reset();
}

// Delays the panel by fastTapDelay. If the session is committed within that time, finish cancels
// the task and the window is focused without the panel appearing.
void WindowSwitcherController::schedulePresentation(std::optional<platform::DisplayInfo> screen) {
    const int generation = m_sessionGeneration;
    cancelTask(m_lifecycle.presentationTask);
    QPointer<WindowSwitcherController> self(this);
    m_lifecycle.presentationTask = after(fastTapDelay, [self, generation, screen] {
        if (!self || !self->m_isActive || generation != self->m_sessionGeneration) return;
        self->m_lifecycle.presentationTask.reset();
        self->showPanel(self->m_currentPreviews, screen);
    });
}

std::optional<qint64> WindowSwitcherController::selectedWindowID() const {
    // Covers the empty list too: index 0 with no ids gives no value, which is the state finish
    // leaves behind.
    if (m_selectedIndex < 0 || m_selectedIndex >= m_sessionWindowIDs.size()) return std::nullopt;
    return m_sessionWindowIDs[m_selectedIndex];
}

// Returns false only when the keyboard cannot be grabbed; the session then stays inactive and no
// signal is emitted. Asking for the current state succeeds without side effects, so finish can
// call it freely.
bool WindowSwitcherController::setActive(bool active) {
    if (active == m_isActive) return true;
    if (active) {
        QPointer<WindowSwitcherController> self(this);
        // The watchdog lets the keyboard go when the main thread stalls: the session ends with it.
        const bool grabbed = m_platform.keyTap().beginKeyboardSession([self] {
            if (!self || !self->m_isActive) return;
            DebugLogger::log(QStringLiteral("[Switcher] keyboard lost"));
            self->finish(false);
        });
        if (!grabbed) return false;
        m_lastModifierFlags = m_platform.keyTap().currentModifierFlags();
        m_keyboardInputRouter.keyDownHolds().insert(this);
    } else {
        m_platform.keyTap().endKeyboardSession();
        m_keyboardInputRouter.keyDownHolds().remove(this);
    }
    // The flag and the router's holds are both up to date before the tap is refreshed and the
    // signal goes out.
    m_isActive = active;
    m_keyboardInputRouter.refreshKeyDownTap();
    Q_EMIT isActiveChanged();
    return true;
}

void WindowSwitcherController::setSessionWindowIDs(QList<qint64> ids) {
    // The selected index is not adjusted here, so a caller that shortens the list has to correct
    // the index itself, as syncSessionList and finish do.
    if (ids == m_sessionWindowIDs) return;
    m_sessionWindowIDs = std::move(ids);
    Q_EMIT sessionWindowIDsChanged();
}

void WindowSwitcherController::setSelectedIndex(int index) {
    if (index == m_selectedIndex) return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged();
}

// setSelectedIndex does not tell the panel, which knows the selection by window id. The push is
// also needed when the index stays the same but the list under it changed.
void WindowSwitcherController::publishSelection() {
    m_panelState.setSelectedWindowId(selectedWindowID());
}

void WindowSwitcherController::commitSelection() {
    // Copied before finish empties the list; the scheduled work below uses only this copy.
    const std::optional<qint64> id = selectedWindowID();
    // Which window the session chose, apart from whether it then came to the front.
    DebugLogger::log(QStringLiteral("[Switcher] commit"), QStringLiteral("window=%1").arg(id.value_or(0)));
    QPointer<QuaylineService> service(&m_quaylineService);
    // Both run after the teardown, once the panel and the keyboard grab are gone; they do not refer to the session.
    if (id && *id < 0) {
        // A negative id stands for an application rather than a window and carries its negated
        // process id: -501 means process 501.
        const pid_t pid = pid_t(-*id);
        m_platform.scheduler().scheduleAfter(std::chrono::nanoseconds(0), [service, pid] {
            if (!service) return;
            platform::Platform& platform = service->platform();
            // Looked up again by process id, because the application may have quit since the list
            // was fetched; in that case nothing is activated.
            const auto app = paneforge::RunningApplicationResolver::application(platform, pid);
            if (!app) return;
            paneforge::AppWindowState* state =
                paneforge::Paneforge::shared() ? paneforge::Paneforge::shared()->appStateForApplication(*app) : nullptr;
            if (state && state->hasWindows()) {
                // Windows appeared since the list was fetched: all of them come forward.
                service->activateApplicationWindows(*state, *app);
            } else {
                if (app->isHidden) platform.workspace().unhide(app->pid);
                platform.workspace().activate(app->pid);
            }
        });
    } else if (id) {
        const qint64 windowID = *id;
        m_platform.scheduler().scheduleAfter(std::chrono::nanoseconds(0), [service, windowID] {
            if (service) service->focusWindowByID(windowID);
        });
    }
    // Also runs when nothing was selected, in which case the session just closes.
    finish(false);
}

void WindowSwitcherController::commitOnModifierRelease() {
    // In this mode letting go of the modifier leaves the session open until something else commits
    // or ends it.
    if (m_sessionActivationMode == WindowCycleActivationMode::onConfirmation) return;
    commitSelection();
}

void WindowSwitcherController::selectAndCommit(qint64 windowID) {
    const qsizetype index = m_sessionWindowIDs.indexOf(windowID);
    // A window that has closed or been filtered out since is no longer in the list, and the
    // session goes on unchanged.
    if (index < 0) return;
    setSelectedIndex(int(index));
    commitSelection();
}

void WindowSwitcherController::finish(bool teardown) {
    DebugLogger::log(QStringLiteral("[Switcher] finish"), QStringLiteral("teardown=") + truth(teardown));
    // Raised before anything else, so steps still waiting find themselves outdated. One ending can
    // raise it more than once through the nested call below, so compare generations for equality
    // and do not count with them.
    ++m_sessionGeneration;
    cancelTasks();
    removeOutsideClickMonitor();
    removePanelFrameObservers();
    m_quaylineService.previewCaptureScheduler().reset();
    // The flush is cancelled before its images are thrown away, so it cannot run later for a
    // session that has ended.
    cancelTask(m_captureFlushTask);
    m_pendingCapturedImages.clear();
    setSearchHoldsSession(false);
    m_hasAutoFocusedSearch = false;
    hideSearchPanel();
    // Comes before the list is emptied, so slots on isActiveChanged can still read the ids and the
    // selection of the session that is ending.
    setActive(false);
    setSessionWindowIDs({});
    m_panelRowLayout.clear();
    m_currentPreviews.clear();
    m_suppressedPreviewIds.clear();
    m_suppressedWindowlessBundleIds.clear();
    setSelectedIndex(0);
    m_focusedWindowID.reset();
    m_mouseSelectionHasMoved = false;
    m_mouseSelectionInitialLocation.reset();
    m_pendingActivationMode.reset();
    m_pendingShortcutDefinition.reset();
    m_sessionActivationMode = WindowCycleActivationMode::onKeyRelease;
    m_sessionShortcutDefinition = InitializerShortcutDefinition::altTabWindowSwitcher;
    m_sessionRestrictsToCurrentApp = false;
    m_shouldActivateWhenReady = false;
    setSearchQueryValue(QString());
    m_panelState.setSearchQuery(QString());
    // The panel's state is emptied before the panel is hidden, so the nested finish goes over
    // values that are already cleared.
    m_panelState.setSelectedWindowId(std::nullopt);
    m_panelState.setPreviews({});
    m_panelState.setScreen(std::nullopt);
    m_panelState.setRemovingPreviewIds({});
    // The host runs the panel's dismissal inside this hide, which finishes again and finds nothing shown.
    if (isSwitcherPanelDisplayed()) hideDisplayedPanel(!teardown);
    // Published last, when the session is neither active nor pending any more.
    publishSwitcherChords();
}

bool WindowSwitcherController::isSwitcherPanelDisplayed() const {
    // The host can be showing a panel that is not the switcher's, so finish asks for the id before
    // it hides anything.
    PanelCoordinator* host = PanelCoordinator::shared();
    return host && host->currentlyDisplayedID() == panelID;
}

// Hides whatever the host shows, without looking at its id. completeActivation relies on this to
// clear the way for the switcher; a caller that means only the switcher's own panel has to check
// first.
void WindowSwitcherController::hideDisplayedPanel(bool animated) {
    if (PanelCoordinator* host = PanelCoordinator::shared()) host->hide(animated, false);
}

void WindowSwitcherController::syncSessionList(bool resetSelection) {
    const QList<WindowPreview> visible = searchFilteredPreviews();
    setSessionWindowIDs(windowIdsOf(visible));
    m_panelState.setPreviews(visible);
    m_panelState.setSearchQuery(m_searchQuery);
    const int count = int(visible.size());
    // Keeps the index within the shorter list: index 5 with 3 windows left becomes 2. With none
    // left it becomes 0, and selectedWindowID then gives no value.
    setSelectedIndex(resetSelection ? 0 : std::min(m_selectedIndex, std::max(0, count - 1)));
    publishSelection();
}

void WindowSwitcherController::resetMouseSelection(std::optional<QPointF> point) {
    m_mouseSelectionHasMoved = false;
    m_mouseSelectionInitialLocation = point;
}

std::optional<QPointF> WindowSwitcherController::mouseLocation() const {
    // The platform may have no pointer position; the mouse selection then starts without an
    // initial location.
    const auto point = m_platform.input().pointerPosition();
    if (!point) return std::nullopt;
    return paneforge::ScreenCoordinates::flipPoint(m_platform.displays(), *point);
}

// ---- Captures ----

void WindowSwitcherController::requestCaptures(const QList<std::uint32_t>& windowIDs) {
    if (windowIDs.isEmpty()) return;
    QPointer<WindowSwitcherController> self(this);
    // Images arrive one window at a time and possibly after the controller is gone, hence the weak
    // pointer.
    m_quaylineService.previewCaptureScheduler().request(windowIDs, [self](std::uint32_t windowID, const QImage& image) {
        if (self) self->enqueueCapturedImage(qint64(windowID), image);
    });
}

void WindowSwitcherController::requestInitialCaptures() {
    if (!m_isActive) return;
    QList<std::uint32_t> ids;
    // Looks at the first initialCaptureCount previews only. Entries that already have an image or
    // have no window of their own are left out, and later ones do not move up to take their place.
    for (const WindowPreview& preview : m_currentPreviews.mid(0, initialCaptureCount))
        if (!preview.image && preview.windowId > 0) ids.append(std::uint32_t(preview.windowId));
    for (const std::uint32_t id : std::as_const(ids))
        requestCaptures({id});
}

void WindowSwitcherController::requestCardCapture(qint64 windowID) {
    // The sign has to be tested before the cast: -501 as an unsigned 32-bit number would become
    // 4294966795 and be requested as a window id.
    if (windowID > 0 && m_isActive) requestCaptures({std::uint32_t(windowID)});
}

} // namespace quayline
