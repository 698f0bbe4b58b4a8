/*
 * Turns one app's window and badge state into a WindowStateSnapshot and refreshes it when a
 * followed signal fires. follow ties the change signals to refresh, while the static snapshot
 * reads from the facade and inputs alone, so it needs no reader. Both test the same pid and badge
 * conditions, so a new source belongs in both, or its changes go unnoticed.
 */
#include "dock/cells/WindowStateReader.h"

#include "paneforge/facade/Paneforge.h"

#include <algorithm>

namespace quayline {

WindowStateReader::WindowStateReader(paneforge::Paneforge* facade, Inputs inputs, Binding binding)
    : DockStateReader(facade, std::move(inputs), std::move(binding)) {
    // Called here because virtual calls made during the base constructor would not yet reach this
    // class's follow and compute.
    restart();
}

void WindowStateReader::follow(paneforge::Paneforge& facade, QObject* context) {
    if (m_inputs.pid) {
        paneforge::AppWindowState* windows = facade.appState(*m_inputs.pid);
        QObject::connect(windows, &paneforge::AppWindowState::windowVersionChanged, context, [this] { refresh(); });
        QObject::connect(windows, &paneforge::AppWindowState::badgeVersionChanged, context, [this] { refresh(); });
    }
    if (m_inputs.enableNotificationBadges && !m_inputs.bundleIdentifier.isEmpty())
        QObject::connect(facade.badgeState(m_inputs.bundleIdentifier), &paneforge::AppBadgeState::badgeVersionChanged,
                         context, [this] { refresh(); });
}

WindowStateSnapshot WindowStateReader::snapshot(paneforge::Paneforge* facade, const Inputs& inputs) {
    WindowStateSnapshot snapshot;
    if (!facade) return snapshot;
    paneforge::AppWindowState* windows = inputs.pid ? facade->appState(*inputs.pid) : nullptr;

    // Read before the return for a missing window state, so an app without a pid can still show
    // its badge.
    if (inputs.enableNotificationBadges && !inputs.bundleIdentifier.isEmpty()) {
        const std::optional<QString> text = facade->badgeState(inputs.bundleIdentifier)->badgeText();
        snapshot.hasNotificationBadge = text.has_value();
        if (text) snapshot.notificationCount = paneforge::DockBadgeStore::badgeNumber(*text);
    }
    if (!windows) return snapshot;

    const QList<paneforge::CapturedWindow> list = windows->windows();
    snapshot.count = windows->windowCount();
    snapshot.allMinimized = windows->allWindowsMinimized() || windows->allWindowsOwnerHidden();
    snapshot.hasWindows = windows->hasWindows();
    if (inputs.tracksFrontWindow && !list.isEmpty()) snapshot.frontWindowID = list.first().id;
    if (inputs.boundWindowID) {
        const auto bound = std::find_if(list.begin(), list.end(), [&](const paneforge::CapturedWindow& window) {
            return window.id == *inputs.boundWindowID;
        });
        if (bound != list.end()) {
            // A title of only spaces trims to empty and leaves boundWindowTitle unset, as does an
            // id absent from the list.
            const QString title = bound->title.value_or(QString()).trimmed();
            if (!title.isEmpty()) snapshot.boundWindowTitle = title;
        }
    }
    return snapshot;
}

} // namespace quayline
