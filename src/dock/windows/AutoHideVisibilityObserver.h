#pragma once

#include <functional>

namespace quayline {

// Tells the container when the dock has slid away or come back (hiding applies and not visible), and when
// the visibility flag changed. Starts from the values it is given; only later changes are reported.
class AutoHideVisibilityObserver {
public:
    AutoHideVisibilityObserver(bool shouldAutoHide, bool isVisible, std::function<void(bool)> onSlideOffscreenChanged,
                               std::function<void()> onVisibilityChanged);

    // After any change of either value. A visibility change is reported after the slid-away one.
    void update(bool shouldAutoHide, bool isVisible);

private:
    bool m_slidOffscreen;
    bool m_isVisible;
    std::function<void(bool)> m_onSlideOffscreenChanged;
    std::function<void()> m_onVisibilityChanged;
};

} // namespace quayline
