/*
 * Holds the process-wide navigation state; each setter stores and signals just on a real change.
 */
#include "settingswindow/window/SettingsNavigationState.h"

namespace quayline {

SettingsNavigationState& SettingsNavigationState::shared() {
    // Created at the first call and not deleted, so references to it stay valid until the process
    // ends.
    static SettingsNavigationState* const state = new SettingsNavigationState;
    return *state;
}

void SettingsNavigationState::setRequestedPage(std::optional<int> page) {
    if (page == m_requestedPage) return;
    m_requestedPage = page;
    Q_EMIT requestedPageChanged();
}

void SettingsNavigationState::setDidDismissSetupIntro(bool dismissed) {
    if (dismissed == m_didDismissSetupIntro) return;
    m_didDismissSetupIntro = dismissed;
    Q_EMIT didDismissSetupIntroChanged();
}

} // namespace quayline
