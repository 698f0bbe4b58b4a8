#pragma once

#include "panelhost/PanelPinDestination.h"

#include <functional>
#include <optional>

class QWidget;

namespace quayline {

// What a panel's menus offer about its pin.
struct PanelPinActions {
    // Where the panel is pinned now; none when it is not.
    std::optional<PanelPinDestination> current;
    // Pins the panel there, or moves it there.
    std::function<void(PanelPinDestination)> pin;
    std::function<void()> unpin;
    // False where the desktop keeps no windows of ours on the lock screen: only the screen is offered.
    bool offersLockScreen = true;
};

// A view that gives the pin actions to the content inside it: a pinnable panel in the floating panel host, or the
// frame of a pinned panel. None: it gives none, and the content looks further up.
class PanelPinActionsSource {
public:
    virtual std::optional<PanelPinActions> panelPinActions() const = 0;

protected:
    ~PanelPinActionsSource() = default;
};

// The pin actions that reach a content: those of the nearest source at or above it; none outside a pinnable or
// pinned panel.
std::optional<PanelPinActions> panelPinActions(const QWidget* content);

} // namespace quayline
