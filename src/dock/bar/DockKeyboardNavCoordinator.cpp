/*
 * Follows one drag over the bar and turns pointer travel into a slot among the registered cells.
 * beginDrag proposes the cell's own slot, dragMoved or updateExternalDrop shifts the proposal, and
 * completeDrag passes it to the completion before the state is cleared. The ids and the completion
 * may still wait in a pending registration, which registeredIDs() and onDragComplete() run first,
 * so code here calls those before it relies on the members.
 */
#include "dock/bar/DockKeyboardNavCoordinator.h"

#include "core/HapticFeedback.h"

#include <algorithm>
#include <cmath>

namespace quayline {

DockKeyboardNavCoordinator::DockKeyboardNavCoordinator(QObject* parent)
    : QObject(parent) {}

const QStringList& DockKeyboardNavCoordinator::registeredIDs() const {
    settleRegistration();
    return m_registeredIDs;
}

const DockKeyboardNavCoordinator::DragComplete& DockKeyboardNavCoordinator::onDragComplete() const {
    settleRegistration();
    return m_onDragComplete;
}

void DockKeyboardNavCoordinator::settleRegistration() const {
    if (!m_pendingRegistration) return;
    // Taken out first: the registration writes the ids through the setters.
    const Action registration = std::move(m_pendingRegistration);
    // A moved-from std::function has no specified state, so it is emptied explicitly. A listener
    // that reads registeredIDs() during the registration then gets the stored list instead of
    // starting it again.
    m_pendingRegistration = nullptr;
    registration();
}

void DockKeyboardNavCoordinator::setRegisteredIDs(const QStringList& ids) {
    if (ids == m_registeredIDs) return;
    m_registeredIDs = ids;
    Q_EMIT registeredIDsChanged();
}

void DockKeyboardNavCoordinator::setFocusedID(const std::optional<QString>& id) {
    if (id == m_focusedID) return;
    m_focusedID = id;
    Q_EMIT focusedIDChanged();
}

void DockKeyboardNavCoordinator::setDraggingID(const std::optional<QString>& id) {
    if (id == m_draggingID) return;
    m_draggingID = id;
    Q_EMIT draggingIDChanged();
}

void DockKeyboardNavCoordinator::setDragTranslation(QSizeF translation) {
    if (translation == m_dragTranslation) return;
    m_dragTranslation = translation;
    Q_EMIT dragTranslationChanged();
}

void DockKeyboardNavCoordinator::clearProposedDropIndex() {
    if (!m_proposedDropIndex) return;
    m_proposedDropIndex.reset();
    Q_EMIT proposedDropIndexChanged();
}

void DockKeyboardNavCoordinator::setPendingGroupDropTargetID(const std::optional<QString>& id) {
    if (id == m_pendingGroupDropTargetID) return;
    m_pendingGroupDropTargetID = id;
    Q_EMIT pendingGroupDropTargetIDChanged();
}

void DockKeyboardNavCoordinator::beginDrag(const QString& id) {
    setDraggingID(id);
    setDragTranslation({0, 0});
    setPendingGroupDropTargetID(std::nullopt);
    const qsizetype position = registeredIDs().indexOf(id);
    if (position < 0) return;
    if (m_proposedDropIndex != int(position)) {
        // Set without a haptic. A release before any movement hands the completion the cell's own
        // index.
        m_proposedDropIndex = int(position);
        Q_EMIT proposedDropIndexChanged();
    }
}

void DockKeyboardNavCoordinator::dragMoved(DockPosition position, QSizeF translation, double iconSize, double spacing) {
    setDragTranslation(translation);
    setPendingGroupDropTargetID(std::nullopt);
    if (!m_draggingID) return;
    const qsizetype origin = registeredIDs().indexOf(*m_draggingID);
    if (origin < 0) return;
    // At least 1, so the division below stays defined for zero or negative sizes.
    const double step = std::max(1.0, iconSize + spacing);
    const double along = isHorizontal(position) ? translation.width() : translation.height();
    const double slots = along / step;
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (!std::isfinite(slots)) return;
    // std::round rounds halves away from zero.
    const double target = double(origin) + std::round(slots);
    // Forward travel past the first step counts one slot less, but never less than one slot on.
    // From slot 2, one or two steps give 3 and three steps give 4; two steps back give 0.
    double index = target > double(origin) ? std::max(target - 1, double(origin) + 1) : target;
    const double last = double(m_registeredIDs.size() - 1);
    // Clamped while still a double, so a huge translation cannot overflow the int. The dragged id
    // was found, so the list is not empty and the upper bound is at least 0.
    index = std::clamp(index, 0.0, last);
    setProposedDropIndex(int(index), int(last), true);
}

void DockKeyboardNavCoordinator::updateExternalDrop(int index, bool haptic, QSizeF location) {
    setDragTranslation(location);
    setPendingGroupDropTargetID(std::nullopt);
    setProposedDropIndex(index, int(registeredIDs().size()), haptic);
}

void DockKeyboardNavCoordinator::setProposedDropIndex(int index, int highest, bool haptic) {
    // Reads the member directly because both callers have already gone through registeredIDs().
    if (m_registeredIDs.isEmpty()) return;
    const int clamped = std::max(0, std::min(index, highest));
    if (m_proposedDropIndex == clamped) return;
    m_proposedDropIndex = clamped;
    Q_EMIT proposedDropIndexChanged();
    if (haptic) HapticFeedback::performAlignmentMedium();
}

void DockKeyboardNavCoordinator::completeDrag() {
    // An item dragged in from outside sets no dragging id, so it skips the completion and is just
    // reset. The completion is asked for last, so a pending registration runs here only when there
    // is something to commit.
    if (m_draggingID && m_proposedDropIndex && onDragComplete()) {
        // The completion may write the profile, which can rebuild the bar: hand it copies.
        const QString dragged = *m_draggingID;
        const int index = *m_proposedDropIndex;
        const DragComplete complete = m_onDragComplete;
        complete(dragged, index);
    }
    reset();
}

void DockKeyboardNavCoordinator::cancelDrag() {
    reset();
}

void DockKeyboardNavCoordinator::reset() {
    setDraggingID(std::nullopt);
    setDragTranslation({0, 0});
    clearProposedDropIndex();
    setPendingGroupDropTargetID(std::nullopt);
}

} // namespace quayline
