/*
 * Stores the flag before signalling and puts the outer animation mark back afterwards, so nested
 * writes leave the first delivery's mark intact.
 */
#include "dock/windows/AutoHideState.h"

namespace quayline {

void AutoHideState::assign(bool isVisible, bool withoutAnimation) {
    if (isVisible == m_isVisible) return;
    m_isVisible = isVisible;
    const bool outer = m_changeDisablesAnimation;
    m_changeDisablesAnimation = withoutAnimation;
    Q_EMIT isVisibleChanged(isVisible);
    m_changeDisablesAnimation = outer;
}

} // namespace quayline
