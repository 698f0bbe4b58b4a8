#include "dock/icon/DockIconViewState.h"

#include <atomic>

namespace quayline {

bool DockIconViewState::isPressedAppearance(const DockIconViewState& state, const QString& iconId,
                                            const std::optional<QString>& displayedPanelId) {
    if (!state.isPressed) return false;
    if (!state.didLongPress) return true;
    // The long press opened this icon's own panel: that panel stands for the press.
    return !(displayedPanelId && *displayedPanelId == iconId);
}

std::uint64_t DockIconViewState::nextLabelTransition() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

DockIconViewState& DockIconViewStates::stateFor(const QString& iconId) {
    return m_states.try_emplace(iconId, m_scheduler).first->second;
}

void DockIconViewStates::retainOnly(const QSet<QString>& iconIds) {
    const auto cancel = [this](std::optional<platform::Scheduler::Token>& token) {
        if (token) m_scheduler.cancel(*token);
        token.reset();
    };
    for (auto it = m_states.begin(); it != m_states.end();) {
        if (iconIds.contains(it->first)) {
            ++it;
            continue;
        }
        DockIconViewState& state = it->second;
        cancel(state.longPressTask);
        cancel(state.hoverWorkItem);
        cancel(state.quitPulseTask);
        // Shared holders may be held elsewhere still; their steps go with the icon.
        state.hoverEntryWork->cancel();
        state.hoverDeactivateWork->cancel();
        it = m_states.erase(it);
    }
}

} // namespace quayline
