/*
 * Stores the state shared by a panel's cards and signals real changes only: each setter returns
 * early on an equal value and stores the new one before emitting, so receivers read the current
 * state.
 */
#include "panels/previews/PreviewCardPanelState.h"

#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline {

// The radius is read once; later changes arrive through setPanelCornerRadius().
PreviewCardPanelState::PreviewCardPanelState(PreviewConfiguration configuration, QObject* parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_panelCornerRadius(SettingsStore::read(SettingsKeys::panelCornerRadius())) {}

void PreviewCardPanelState::setKeyboardSelectedIndex(std::optional<int> index) {
    if (index == m_keyboardSelectedIndex) return;
    m_keyboardSelectedIndex = index;
    Q_EMIT highlightInputsChanged();
}

void PreviewCardPanelState::setHoveredPreviewId(std::optional<QString> id) {
    if (id == m_hoveredPreviewId) return;
    m_hoveredPreviewId = std::move(id);
    Q_EMIT highlightInputsChanged();
}

void PreviewCardPanelState::setVisibleWindowCount(int count) {
    if (count == m_visibleWindowCount) return;
    m_visibleWindowCount = count;
    Q_EMIT highlightInputsChanged();
}

// Has its own signal, so a drag does not make cards re-read their highlight.
void PreviewCardPanelState::setDraggingPreviewId(std::optional<QString> id) {
    if (id == m_draggingPreviewId) return;
    m_draggingPreviewId = std::move(id);
    Q_EMIT draggingPreviewIdChanged();
}

} // namespace quayline
