// A running session follows its windows: vanished windows leave it, window actions remove their cards at once
// and refresh the list shortly after, and scripts start sessions from a list of their own.

#include "panels/switcher/WindowSwitcherController.h"

#include "core/AppRuntimeIdentity.h"
#include "panelhost/PanelCoordinator.h"
#include "services/window/QuaylineService.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

#include <QPointer>

namespace quayline {

// Takes a vanished window out of the running session and keeps the selection on the window it was
// on, as long as that one is still listed. The preview's id is remembered as suppressed, so a
// later fetch that still reports the window cannot bring its card back through
// refreshAfterWindowAction.
void WindowSwitcherController::windowDidDisappear(qint64 windowID) {
    if (!m_isActive) return;
    const auto entry = std::find_if(m_currentPreviews.cbegin(), m_currentPreviews.cend(),
                                    [&](const WindowPreview& preview) { return preview.windowId == windowID; });
    // removeCardsAfterAction suppresses its cards but leaves them in m_currentPreviews, so a
    // window that vanishes after a close is still found here. Its card is hidden already and the
    // pending refresh replaces the list.
    if (entry == m_currentPreviews.cend() || m_suppressedPreviewIds.contains(entry->id)) return;
    // Copied out because removeIf below invalidates the iterator.
    const QString previewID = entry->id;
    // Read before the list shrinks: the selection is an index into the session's ids, and the same
    // index may name another window afterwards.
    const std::optional<qint64> remembered = selectedWindowID();
    m_suppressedPreviewIds.insert(previewID);
    m_currentPreviews.removeIf([&](const WindowPreview& preview) { return preview.id == previewID; });
    // Tests the whole list, not the filtered one: a search that matches nothing leaves the session
    // running.
    if (m_currentPreviews.isEmpty()) {
        finish(false);
        return;
    }
    const QList<WindowPreview> visible = searchFilteredPreviews();
    setSessionWindowIDs(windowIdsOf(visible));
    publishPanelPreviews(visible);
    if (remembered && m_sessionWindowIDs.contains(*remembered)) {
        setSelectedIndex(int(m_sessionWindowIDs.indexOf(*remembered)));
    } else {
        const int count = int(m_sessionWindowIDs.size());
        // The selected window itself went, so the index stays where it was, within the new bounds.
        // With index 3 of four windows and three left, min(3, 2) gives 2; with no visible window
        // it gives 0.
        setSelectedIndex(std::min(std::max(m_selectedIndex, 0), std::max(count - 1, 0)));
    }
    publishSelection();
}

void WindowSwitcherController::publishPanelPreviews(QList<WindowPreview> previews) {
    m_panelState.setPreviews(std::move(previews));
}

// Adds to the marks already set, so a second action does not uncover the cards hidden by the
// first.
void WindowSwitcherController::markPreviewsRemoving(const QSet<QString>& ids) {
    m_panelState.setRemovingPreviewIds(m_panelState.removingPreviewIds() | ids);
}

// Hides the cards of a closed window or a quit app before the system confirms anything. The
// entries stay in m_currentPreviews; only the marks and the suppressed ids change, and the next
// refresh drops them from the list.
void WindowSwitcherController::removeCardsAfterAction(PreviewAction action, qint64 windowID) {
    if (!SettingsStore::read(SettingsKeys::windowSwitcherKeepOpenAfterWindowAction())) return;
    if (action != PreviewAction::close && action != PreviewAction::quit && action != PreviewAction::forceQuit) return;
    const auto entry = std::find_if(m_currentPreviews.cbegin(), m_currentPreviews.cend(),
                                    [&](const WindowPreview& preview) { return preview.windowId == windowID; });
    if (entry == m_currentPreviews.cend()) return;
    const WindowPreview p = *entry;
    // The app must not come back as a windowless entry either.
    m_suppressedWindowlessBundleIds.insert(p.bundleId);
    QSet<QString> ids;
    // Closing takes one card, quitting takes each card of the app. With two windows of one bundle
    // and one of another, a quit on either of the two marks both and leaves the third.
    if (action == PreviewAction::close) {
        ids.insert(p.id);
    } else {
        for (const WindowPreview& preview : std::as_const(m_currentPreviews))
            if (preview.bundleId == p.bundleId) ids.insert(preview.id);
    }
    if (ids.isEmpty()) return;
    m_suppressedPreviewIds |= ids;
    markPreviewsRemoving(ids);
}

void WindowSwitcherController::refreshAfterWindowAction() {
    // Both values are taken now, so a session begun during the delay is recognised by its
    // different generation and left alone.
    const int generation = m_sessionGeneration;
    const bool restrict = m_sessionRestrictsToCurrentApp;
    cancelTask(m_lifecycle.presentationTask);
    QPointer<WindowSwitcherController> self(this);
    // Several actions in a row refresh once, after the last.
    auto task = after(refreshDelay, [self, generation, restrict] {
        if (!self) return;
        // The handle does not exist yet when this lambda is built, so it is read from the member
        // set at the end of the method. The copy keeps it alive: a newer action may replace the
        // member while the fetch runs.
        const TaskHandle task = self->m_lifecycle.presentationTask;
        const auto stillWanted = [self, generation, task] {
            return self && task && !task->cancelled && self->m_isActive && generation == self->m_sessionGeneration;
        };
        if (!stillWanted()) return;
        self->m_fetchPreviews(restrict, [self, stillWanted](QList<WindowPreview> previews) {
            // Asked a second time because the fetch may answer late, after the session ended or
            // another action cancelled this refresh.
            if (!stillWanted()) return;
            self->m_lifecycle.presentationTask.reset();
            // The fetched list may still hold windows that are on their way out.
            const QList<WindowPreview> list = self->dropSuppressedPreviews(previews);
            if (list.isEmpty()) {
                self->finish(false);
                return;
            }
            self->m_currentPreviews = list;
            self->syncSessionList(false);
            self->m_focusedWindowID = focusedWindowId(list);
            // The marks can go because the new list no longer holds the cards they hid. The
            // suppressed ids are left in place here, so later refreshes keep dropping them.
            self->m_panelState.setRemovingPreviewIds({});
            self->showPanel(list, self->screenForSwitcher(list));
            self->requestInitialCaptures();
        });
    });
    m_lifecycle.presentationTask = task;
}

QList<WindowPreview> WindowSwitcherController::dropSuppressedPreviews(const QList<WindowPreview>& previews) const {
    QList<WindowPreview> kept;
    for (const WindowPreview& preview : previews) {
        if (m_suppressedPreviewIds.contains(preview.id)) continue;
        // A negative id is an app's entry without a window. Real windows of the same bundle pass,
        // so closing one of two windows leaves the other listed.
        if (preview.windowId < 0 && m_suppressedWindowlessBundleIds.contains(preview.bundleId)) continue;
        kept.append(preview);
    }
    return kept;
}

// Starts a session whose list comes from the provider, which may answer at once or later. The new
// generation and the stored task let a late answer be ignored if another session began or this one
// was cancelled.
void WindowSwitcherController::beginScriptSession(PreviewProvider provider) {
    const int generation = resetForNewSession();
    auto task = std::make_shared<Task>();
    m_lifecycle.activationTask = task;
    QPointer<WindowSwitcherController> self(this);
    provider([self, task, generation](QList<WindowPreview> list) {
        if (!self || task->cancelled || generation != self->m_sessionGeneration) return;
        // An empty list is no session: back to idle, not pending.
        if (!list.isEmpty()) self->presentScriptSession(std::move(list));
        // Clears only its own handle, as a newer activation may have stored another one meanwhile.
        if (self->m_lifecycle.activationTask == task) self->m_lifecycle.activationTask.reset();
    });
}

// Fetches nothing until the returned function is called. If the controller is gone by then, done
// is not called.
WindowSwitcherController::PreviewProvider WindowSwitcherController::scriptSwitcherPreviews(bool restrictToCurrentApp) {
    QPointer<WindowSwitcherController> self(this);
    return [self, restrictToCurrentApp](PreviewsDone done) {
        if (self) self->m_fetchPreviews(restrictToCurrentApp, std::move(done));
    };
}

WindowSwitcherController::PreviewProvider WindowSwitcherController::scriptAppPreviews(const platform::RunningApp& app) {
    QPointer<QuaylineService> service(&m_quaylineService);
    // Worked out now, so the returned function needs only the service to be alive.
    const QString bundle =
        app.bundleIdentifier.isEmpty() ? AppRuntimeIdentity::bundleKey(m_platform, app) : app.bundleIdentifier;
    return [service, app, bundle](PreviewsDone done) {
        if (service) service->fetchWindowPreviews(bundle, app, true, PreviewContext::dockPreview, std::move(done));
    };
}

void WindowSwitcherController::presentScriptSession(QList<WindowPreview> list) {
    // A switcher panel still shown finishes its own session first, which moves the generation on.
    hideDisplayedPanel(false);
    m_currentPreviews = list;
    m_panelState.setRemovingPreviewIds({});
    setSessionWindowIDs(windowIdsOf(list));
    m_focusedWindowID = focusedWindowId(list);
    m_sessionActivationMode = WindowCycleActivationMode::onKeyRelease;
    m_sessionShortcutDefinition = InitializerShortcutDefinition::altTabWindowSwitcher;
    m_sessionRestrictsToCurrentApp = false;
    // Needs the session ids and the focused window set above.
    setSelectedIndex(initialSelectionIndex(false, m_sessionWindowIDs, m_focusedWindowID));
    resetMouseSelection(mouseLocation());
    publishSelection();
    // Activation can fail; finish then ends the session before a panel or click monitor exists.
    if (!setActive(true)) {
        finish(false);
        return;
    }
    installOutsideClickMonitor();
    showPanel(m_currentPreviews, screenForSwitcher(list));
    requestInitialCaptures();
}

} // namespace quayline
