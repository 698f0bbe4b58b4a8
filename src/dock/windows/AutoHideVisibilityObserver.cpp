/*
 * Compares the newest pair of values with the stored pair and reports each difference through its
 * own callback, if one was given.
 */
#include "dock/windows/AutoHideVisibilityObserver.h"

namespace quayline {

AutoHideVisibilityObserver::AutoHideVisibilityObserver(bool shouldAutoHide, bool isVisible,
                                                       std::function<void(bool)> onSlideOffscreenChanged,
                                                       std::function<void()> onVisibilityChanged)
    : m_slidOffscreen(shouldAutoHide && !isVisible)
    , m_isVisible(isVisible)
    , m_onSlideOffscreenChanged(std::move(onSlideOffscreenChanged))
    , m_onVisibilityChanged(std::move(onVisibilityChanged)) {}

void AutoHideVisibilityObserver::update(bool shouldAutoHide, bool isVisible) {
    const bool slidOffscreen = shouldAutoHide && !isVisible;
    const bool slideChanged = slidOffscreen != m_slidOffscreen;
    const bool visibilityChanged = isVisible != m_isVisible;
    // Stored before the callbacks run, so a callback that calls update again compares with the new
    // values. With hiding on, going from visible to not visible reports both changes; with hiding
    // off, just the second.
    m_slidOffscreen = slidOffscreen;
    m_isVisible = isVisible;
    if (slideChanged && m_onSlideOffscreenChanged) m_onSlideOffscreenChanged(slidOffscreen);
    if (visibilityChanged && m_onVisibilityChanged) m_onVisibilityChanged();
}

} // namespace quayline
