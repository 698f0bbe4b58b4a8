#pragma once

#include "panelhost/PanelPinActions.h"

class QMenu;

namespace quayline {

// The pin entries of a panel's context menu, by where the panel is pinned now: not pinned offers both destinations,
// a pinned panel its unpin and the other destination. Without the lock screen only the screen entries remain.
struct PanelPinMenuItems {
    PanelPinActions actions;

    void addTo(QMenu& menu) const;
};

// The pin entries at the end of a menu that a panel's content installs itself: a separator and the entries of the
// pin actions that reach the content; nothing outside a pinnable or pinned panel.
struct PanelPinMenuSection {
    static void addTo(QMenu& menu, const QWidget* content);
};

} // namespace quayline
