/*
 * Holds the values the switcher's panel draws and announces changes by signal; each setter stores
 * the new value before it emits, so a slot that reads the getter sees the current state.
 */
#include "panels/switcher/WindowSwitcherPanelState.h"

namespace quayline {

void WindowSwitcherPanelState::setSelectedWindowId(std::optional<qint64> id) {
    if (id == m_selectedWindowId) return;
    m_selectedWindowId = id;
    Q_EMIT selectedWindowIdChanged();
}

// Has no equality check, so the same windows with newly captured pictures still reach the panel.
void WindowSwitcherPanelState::setPreviews(QList<WindowPreview> previews) {
    m_previews = std::move(previews);
    Q_EMIT previewsChanged();
}

void WindowSwitcherPanelState::setScreen(std::optional<platform::DisplayInfo> screen) {
    if (screen == m_screen) return;
    m_screen = std::move(screen);
    Q_EMIT screenChanged();
}

void WindowSwitcherPanelState::setRemovingPreviewIds(QSet<QString> ids) {
    if (ids == m_removingPreviewIds) return;
    m_removingPreviewIds = std::move(ids);
    Q_EMIT removingPreviewIdsChanged();
}

void WindowSwitcherPanelState::setSearchQuery(const QString& query) {
    if (query == m_searchQuery) return;
    m_searchQuery = query;
    Q_EMIT searchQueryChanged();
}

} // namespace quayline
