/*
 * Routes a card's action by the sign of its window id: negative ids stand for an app without
 * windows and carry its negated process id, positive ids are real windows, and for 0 no close or
 * quit is sent. Cards are first removed locally if the panel stays open, then the state is
 * captured, then the work starts. Closes and quits finish later in static functions that use only
 * the captured context, and these refresh the host's list or dismiss the panel.
 */
#include "panels/previews/PreviewCardActions.h"

#include "dock/bar/DockNavController.h"
#include "paneforge/RunningApplicationResolver.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/Platform.h"
#include "services/window/ActiveWindowHider.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/SettingsStore.h"

#include <limits>

namespace quayline {

namespace {

bool isDestructive(PreviewAction action) {
    return action == PreviewAction::close || action == PreviewAction::quit || action == PreviewAction::forceQuit;
}

bool isQuit(PreviewAction action) {
    return action == PreviewAction::quit || action == PreviewAction::forceQuit;
}

} // namespace

PreviewCardActions::PreviewCardActions(Inputs inputs)
    : m_inputs(std::move(inputs)) {}

QList<WindowPreview> PreviewCardActions::visiblePreviews() const {
    return m_inputs.visiblePreviews ? m_inputs.visiblePreviews() : QList<WindowPreview>();
}

// Copies all that the later callbacks need, so they never touch this object. The service and the
// navigation are guarded pointers and read as null once destroyed.
PreviewCardActions::Context PreviewCardActions::capture(qint64 windowId) const {
    return Context{windowId,
                   m_inputs.quaylineService,
                   visiblePreviews(),
                   !m_inputs.configuration.keepsOpenAfterWindowAction,
                   m_inputs.navController,
                   m_inputs.keyboardIndex,
                   m_inputs.onRefreshPreviews,
                   m_inputs.onDismiss};
}

bool PreviewCardActions::navigationOwnsPanel(const QPointer<DockNavController>& navigation,
                                             std::optional<int> keyboardIndex) {
    // Both must exist and the navigation must be active on this very index; being active for
    // another icon's panel is not enough.
    return navigation && keyboardIndex && navigation->isActive() && navigation->popoverRequestIndex() == keyboardIndex;
}

void PreviewCardActions::refreshOrDismiss(const Context& context) {
    if (context.onRefreshPreviews) {
        // With the navigation owning the panel, an empty list is the navigation's to handle.
        if (context.onRefreshPreviews().isEmpty() && !navigationOwnsPanel(context.navController, context.keyboardIndex) &&
            context.onDismiss)
            context.onDismiss();
        return;
    }
    // Without a refresh closure the list captured at the start decides. This branch needs a panel
    // that does not stay open, where no card was removed locally, so a count of 1 means the
    // acted-on card was the last one.
    if (context.dismissAfterAction && context.visiblePreviews.size() == 1 && context.onDismiss) context.onDismiss();
}

void PreviewCardActions::finishAfterQuit(const Context& context, bool keepsOpen, const QString& bundleId) {
    // With a refresh closure the new list decides. Otherwise the captured previews do: after
    // quitting A, a panel showing A and A closes, while one showing A and B stays.
    if (context.onRefreshPreviews) return refreshOrDismiss(context);
    if (keepsOpen) return;
    for (const WindowPreview& shown : context.visiblePreviews)
        if (shown.bundleId != bundleId) return;
    if (context.onDismiss) context.onDismiss();
}

void PreviewCardActions::performCardAction(PreviewAction action, WindowPreview preview) {
    if (m_inputs.onPeekHidden) m_inputs.onPeekHidden();
    // A windowless app can only be quit or focused; other actions are dropped. Focus hands on the
    // negative id unchanged.
    if (preview.windowId < 0) {
        if (isQuit(action))
            quitCardApplication(preview, action == PreviewAction::forceQuit);
        else if (action == PreviewAction::focus && m_inputs.onWindowSelected)
            m_inputs.onWindowSelected(preview.windowId);
        return;
    }
    // Runs before the capture, so the captured list is taken after the cards were dropped.
    removeCardsLocally(action, preview);
    const Context context = capture(preview.windowId);
    const bool keepsOpen = m_inputs.configuration.keepsOpenAfterWindowAction;
    const QString bundleId = preview.bundleId;
    const auto sendQuit = [&] {
        // The completion holds its own copies of the context and the values beside it, as it may
        // run after this method has returned.
        if (context.service)
            context.service->performPreviewAction(action, context.windowId, [context, keepsOpen, bundleId] {
                finishAfterQuit(context, keepsOpen, bundleId);
            });
    };
    if (navigationOwnsPanel(m_inputs.navController, m_inputs.keyboardIndex)) {
        // Focus and the like go to the navigation, which gets the action but no window id from
        // here. Closes and quits continue below.
        if (!isDestructive(action)) return m_inputs.navController->performWindowAction(action);
        // Called before the close or quit starts, and also for id 0, for which nothing further is
        // sent.
        m_inputs.navController->prepareRemovalTarget();
        if (preview.windowId == 0) return;
        if (isQuit(action)) return sendQuit();
        return startClose(context);
    }
    if (preview.windowId == 0) return;
    if (action == PreviewAction::close) {
        if (preview.windowId >= 1) startClose(context);
        return;
    }
    if (isQuit(action)) return sendQuit();
    // The rest follows the window's events through the host: no refresh, no dismissal.
    if (context.service) context.service->performPreviewAction(action, context.windowId);
}

void PreviewCardActions::closeCardWindow(WindowPreview preview) {
    removeCardsLocally(PreviewAction::close, preview);
    if (preview.windowId < 1) return;
    startClose(capture(preview.windowId));
}

void PreviewCardActions::startClose(const Context& context) {
    paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    // An id beyond 32 bits cannot be looked up, so the attempt ends as a finished close does and
    // the panel still gets its refresh.
    if (!facade || context.windowId > qint64(std::numeric_limits<std::uint32_t>::max()))
        return refreshOrDismiss(context);
    facade->window(std::uint32_t(context.windowId), [context](std::optional<paneforge::CapturedWindow> window) {
        // Fetched again because the lookup answers through a callback, and the facade seen outside
        // may no longer be there.
        paneforge::Paneforge* facade = paneforge::Paneforge::shared();
        if (window && facade) {
            // A failed close still refreshes: the list shows what is left.
            facade->close(*window, [context](auto) { refreshOrDismiss(context); });
            return;
        }
        // Not tracked yet, or gone: the service looks once more and closes it if it is there.
        if (context.service) context.service->closeWindowByID(context.windowId);
        refreshOrDismiss(context);
    });
}

void PreviewCardActions::quitCardApplication(WindowPreview preview, bool force) {
    std::optional<pid_t> pid = preview.ownerPID;
    // A preview without an owner has its process id in the negated window id: -4321 gives 4321.
    // The bound keeps the cast from cutting off a larger number.
    if (!pid && preview.windowId < 0 && -preview.windowId <= std::numeric_limits<pid_t>::max())
        pid = pid_t(-preview.windowId);
    QuaylineService* service = m_inputs.quaylineService;
    if (!pid || !service) return;
    platform::Platform& platform = service->platform();
    // Stops before any card is removed or the panel dismissed when the process id no longer
    // resolves to an application.
    if (!paneforge::RunningApplicationResolver::application(platform, *pid)) return;
    const bool keepsOpen = m_inputs.configuration.keepsOpenAfterWindowAction;
    // Only this one card goes, as a placeholder stands for the whole app.
    if (keepsOpen) markPreviewsRemoved({preview.id});
    if (force) {
        platform.workspace().forceTerminate(*pid);
    } else {
        // Windows the hider parked would otherwise be lost with the app.
        ActiveWindowHider::restoreWindows(platform, *pid);
        platform.workspace().terminate(*pid);
    }
    // Dismissed as soon as the request is sent, without waiting for the app to end.
    if (!keepsOpen && m_inputs.onDismiss) m_inputs.onDismiss();
}

void PreviewCardActions::handleCardMiddleClick(WindowPreview preview) {
    if (SettingsStore::read(SettingsKeys::middleClickAction()) != IconGestureAction::quit) return;
    if (preview.windowId < 0)
        quitCardApplication(preview, false);
    else
        closeCardWindow(preview);
}

void PreviewCardActions::removeCardsLocally(PreviewAction action, const WindowPreview& preview) {
    // A panel that closes after the action needs no local removal, and placeholders are marked in
    // quitCardApplication instead.
    if (preview.windowId < 0 || !m_inputs.configuration.keepsOpenAfterWindowAction) return;
    QSet<QString> ids;
    if (action == PreviewAction::close) {
        ids.insert(preview.id);
    } else if (isQuit(action)) {
        // A quit takes every visible card of the app: with two cards of A and one of B, quitting A
        // removes two. Other actions leave the set empty, and nothing is reported.
        for (const WindowPreview& shown : visiblePreviews())
            if (shown.bundleId == preview.bundleId) ids.insert(shown.id);
    }
    markPreviewsRemoved(ids);
}

void PreviewCardActions::markPreviewsRemoved(const QSet<QString>& ids) {
    if (ids.isEmpty()) return;
    // Merged before the callback, so a panel that reads locallyRemovedPreviewIds in it already
    // finds the new ids. The set only grows.
    m_locallyRemoved.unite(ids);
    if (m_inputs.onPreviewsRemoved) m_inputs.onPreviewsRemoved(ids);
}

} // namespace quayline
