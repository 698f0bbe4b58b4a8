/*
 * Fades a node's opacity as the selection state's drag target changes. The change signal runs
 * follow(), which notes the start value, goal and time and starts the ticker; frame() then writes
 * the eased opacity until the duration is over.
 */
#include "dock/cells/DragToAppDimModifier.h"

#include "dock/bar/DockNode.h"
#include "dock/bar/DockSelectionState.h"
#include "platform/Platform.h"

#include <algorithm>

namespace quayline {

DragToAppDimModifier::DragToAppDimModifier(const platform::Platform& platform, DockNode& target, QString iconId,
                                           const DockSelectionState* selectionState)
    : m_platform(platform)
    , m_target(target)
    , m_iconId(std::move(iconId))
    , m_selectionState(selectionState)
    , m_ticker(platform, [this] { return frame(); }) {
    // The first value is set without a fade, so a node created during a drag over its icon is
    // dimmed at once.
    m_to = m_from = targetOpacity();
    m_target.setOpacity(m_to);
    if (m_selectionState)
        m_connection = QObject::connect(m_selectionState, &DockSelectionState::dragToAppTargetIdChanged,
                                        m_selectionState, [this] { follow(); });
}

DragToAppDimModifier::~DragToAppDimModifier() {
    // The connection's context is the selection state, not this object, so it would otherwise
    // outlive the modifier and call follow() on it.
    QObject::disconnect(m_connection);
}

double DragToAppDimModifier::targetOpacity() const {
    return m_selectionState && m_selectionState->dragToAppTargetId() == m_iconId ? dimmedOpacity : 1.0;
}

void DragToAppDimModifier::follow() {
    const double to = targetOpacity();
    if (to == m_to) return;
    // Starts from the opacity shown now, so a fade reversed halfway carries on without a jump.
    m_from = m_target.opacity();
    m_to = to;
    m_start = m_platform.clock().monotonicNow();
    m_ticker.start();
}

bool DragToAppDimModifier::frame() {
    const double t = std::clamp(double((m_platform.clock().monotonicNow() - m_start).count()) /
                                    double(std::chrono::nanoseconds(duration).count()),
                                0.0, 1.0);
    // Quadratic ease-out: after 75 ms t is 0.5 and eased 0.75, so a fade from 1 to 0.5 stands at
    // 0.625.
    const double eased = 1 - (1 - t) * (1 - t);
    m_target.setOpacity(m_from + (m_to - m_from) * eased);
    return t < 1;
}

} // namespace quayline
