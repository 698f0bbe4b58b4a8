/*
 * Keeps a state for each icon id and cancels its delayed work when the id leaves the list.
 * stateFor() makes an entry on first lookup and retainOnly() removes it, so an icon that comes
 * back starts afresh.
 */
#include "dock/icon/DockIconState.h"

#include <atomic>

namespace quayline {

bool DockIconState::isPressedAppearance(const DockIconState& state, const QString& iconId,
                                        const std::optional<QString>& displayedPanelId) {
    if (!state.isPressed) return false;
    if (!state.didLongPress) return true;
    // The long press opened this icon's own panel: that panel stands for the press.
    return !(displayedPanelId && *displayedPanelId == iconId);
}

std::uint64_t DockIconState::nextLabelTransition() {
    static std::atomic<std::uint64_t> counter{0};
    // The first number handed out is 1; the counter is atomic, so two threads cannot draw the same
    // one.
    return ++counter;
}

DockIconState& DockIconStates::stateFor(const QString& iconId) {
    return m_states[iconId];
}

void DockIconStates::retainOnly(const QSet<QString>& iconIds) {
    const auto cancel = [this](std::optional<platform::Scheduler::Token>& token) {
        if (token) m_scheduler.cancel(*token);
        token.reset();
    };
    for (auto it = m_states.begin(); it != m_states.end();) {
        if (iconIds.contains(it->first)) {
            ++it;
            continue;
        }
        DockIconState& state = it->second;
        // Cancel before the erase, which destroys the tokens needed for it.
        cancel(state.longPressTask);
        cancel(state.hoverWorkItem);
        cancel(state.quitPulseTask);
        cancel(state.hoverEntryWork->workItem);
        cancel(state.hoverDeactivateWork->workItem);
        it = m_states.erase(it);
    }
}

} // namespace quayline
