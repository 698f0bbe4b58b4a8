/*
 * Stores each new value before emitting its signal, so a directly connected slot that reads the
 * state back, as ReridePanelContent::rebuild does, sees the new value. Changing several fields in
 * a row notifies once per changed field, not once for the group.
 */
#include "panels/switcher/ReridePanelState.h"

namespace quayline {

void ReridePanelState::setPreviews(QList<WindowPreview> previews) {
    m_previews = std::move(previews);
    Q_EMIT previewsChanged();
}

// No value clears the choice; clearing it twice emits once.
void ReridePanelState::setSelectedWindowId(std::optional<qint64> windowId) {
    if (m_selectedWindowId == windowId) return;
    m_selectedWindowId = windowId;
    Q_EMIT selectedWindowIdChanged();
}

void ReridePanelState::setScreen(const std::optional<platform::DisplayInfo>& screen) {
    if (m_screen == screen) return;
    m_screen = screen;
    Q_EMIT screenChanged();
}

void ReridePanelState::setAppIcon(SharedIconImage icon) {
    if (m_appIcon == icon) return;
    m_appIcon = std::move(icon);
    Q_EMIT appIconChanged();
}

void ReridePanelState::setAppName(const QString& name) {
    if (m_appName == name) return;
    m_appName = name;
    Q_EMIT appNameChanged();
}

void ReridePanelState::setShowsHeader(bool shows) {
    if (m_showsHeader == shows) return;
    m_showsHeader = shows;
    Q_EMIT showsHeaderChanged();
}

} // namespace quayline
