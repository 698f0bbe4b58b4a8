/*
 * Watches two signals of the tray's state and reports only the step from holding the dock to not
 * holding it.
 */
#include "dock/cells/FileTrayDragEndObserver.h"

#include "dock/cells/FileTrayState.h"

namespace quayline {

FileTrayDragEndObserver::FileTrayDragEndObserver(FileTrayState& fileTrayState, std::function<void()> onDragEnd)
    : m_fileTrayState(fileTrayState)
    , m_onDragEnd(std::move(onDragEnd))
    , m_dragging(fileTrayState.holdsDockForDrag()) {
    connect(&fileTrayState, &FileTrayState::draggingFromTrayIdChanged, this, &FileTrayDragEndObserver::draggingChanged);
    connect(&fileTrayState, &FileTrayState::trayDragRunningChanged, this, &FileTrayDragEndObserver::draggingChanged);
}

void FileTrayDragEndObserver::draggingChanged() {
    const bool dragging = m_fileTrayState.holdsDockForDrag();
    const bool ended = m_dragging && !dragging;
    // Stored before the callback, so a change that the callback causes is compared with the new
    // state.
    m_dragging = dragging;
    if (ended && m_onDragEnd) m_onDragEnd();
}

} // namespace quayline
