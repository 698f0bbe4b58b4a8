/*
 * Stores each value and then emits its signal from inside the setter, so a directly connected slot
 * already reads the new value. reset and markPaused are built from these setters and therefore
 * emit only for the fields that really move, one after another. A slot that runs in between sees
 * some fields new and others still old.
 */
#include "dock/magnification/DockMagnificationState.h"

namespace quayline {

DockMagnificationState::DockMagnificationState(QObject* parent)
    : QObject(parent) {}

void DockMagnificationState::setContentPosition(std::optional<double> position) {
    // An empty optional differs from every position, 0 included, so leaving the dock is announced
    // once and repeats are silent.
    if (m_contentPosition == position) return;
    m_contentPosition = std::move(position);
    Q_EMIT contentPositionChanged();
}

void DockMagnificationState::setPaused(bool paused) {
    if (m_isPaused == paused) return;
    m_isPaused = paused;
    Q_EMIT isPausedChanged(paused);
}

void DockMagnificationState::setMagnifying(bool magnifying) {
    if (m_isMagnifying == magnifying) return;
    m_isMagnifying = magnifying;
    Q_EMIT isMagnifyingChanged(magnifying);
}

void DockMagnificationState::setLeadingExpansion(double value) {
    if (m_leadingExpansion == value) return; // a NaN never equals, so it is stored and announced
    m_leadingExpansion = value;
    Q_EMIT leadingExpansionChanged(value);
}

void DockMagnificationState::setTrailingExpansion(double value) {
    // Compared exactly, with no tolerance: a step from 12 to 12.001 is announced, and the signals
    // stop only when the same value comes again.
    if (m_trailingExpansion == value) return;
    m_trailingExpansion = value;
    Q_EMIT trailingExpansionChanged(value);
}

void DockMagnificationState::setLeadingInnerOcclusion(double value) {
    if (m_leadingInnerOcclusion == value) return;
    m_leadingInnerOcclusion = value;
    Q_EMIT leadingInnerOcclusionChanged(value);
}

void DockMagnificationState::setTrailingInnerOcclusion(double value) {
    if (m_trailingInnerOcclusion == value) return;
    m_trailingInnerOcclusion = value;
    Q_EMIT trailingInnerOcclusionChanged(value);
}

void DockMagnificationState::setElasticEaseSession(int value) {
    if (m_elasticEaseSession == value) return;
    m_elasticEaseSession = value;
    Q_EMIT elasticEaseSessionChanged(value);
}

void DockMagnificationState::setNearestScale(double value) {
    if (m_nearestScale == value) return;
    m_nearestScale = value;
    Q_EMIT nearestScaleChanged(value);
}

void DockMagnificationState::setNearestNudge(double value) {
    if (m_nearestNudge == value) return;
    m_nearestNudge = value;
    Q_EMIT nearestNudgeChanged(value);
}

void DockMagnificationState::setNearestSlotId(std::optional<QString> id) {
    if (m_nearestSlotId == id) return;
    m_nearestSlotId = std::move(id);
    Q_EMIT nearestSlotIdChanged();
}

void DockMagnificationState::setNearestSlotCenter(std::optional<double> center) {
    if (m_nearestSlotCenter == center) return;
    m_nearestSlotCenter = std::move(center);
    Q_EMIT nearestSlotCenterChanged();
}

// The position goes first, so a slot on contentPositionChanged can still find isMagnifying true
// and the old expansions.
void DockMagnificationState::reset() {
    setContentPosition(std::nullopt);
    setPaused(false);
    setMagnifying(false);
    setLeadingExpansion(0);
    setTrailingExpansion(0);
    setLeadingInnerOcclusion(0);
    setTrailingInnerOcclusion(0);
    setNearestScale(1);
    setNearestNudge(0);
    setNearestSlotId(std::nullopt);
    setNearestSlotCenter(std::nullopt);
}

void DockMagnificationState::markPaused() {
    // The flag goes up first, so slots that react to the lost position already see the pause.
    // Expansions and nearest values keep their last numbers; reset is what returns them to rest.
    setPaused(true);
    setContentPosition(std::nullopt);
    setMagnifying(false);
}

} // namespace quayline
