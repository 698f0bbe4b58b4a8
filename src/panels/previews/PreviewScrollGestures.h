#pragma once

#include "core/MutableBox.h"
#include "dock/bar/DockScrollRouter.h"
#include "model/PreviewConfiguration.h"
#include "services/window/WindowPreview.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform {
class Clock;
}

namespace quayline {

class ScrollWheelTracker;

// How far the current trackpad gesture over a strip of previews has gone, and when an action last fired.
struct PreviewScrollGestureState {
    double cumulativeDeltaY = 0;
    double cumulativeDeltaX = 0;
    bool firedThisGesture = false;
    // Monotonic seconds, so that a clock set back cannot hold scroll actions off; none before the first.
    std::optional<double> lastFireTime;

    bool operator==(const PreviewScrollGestureState&) const = default;
};

// Turns scrolling over a preview card into the card's scroll-up or scroll-down window action: a trackpad swipe
// fires once per gesture (its momentum swallowed after it fired), a wheel fires per notch. Either way at most one
// action per cool-down. Main thread.
class PreviewScrollGestures {
public:
    static constexpr double gestureThreshold = 50;
    static constexpr double wheelThreshold = 0.1;
    static constexpr double coolDown = 0.3;

    struct Inputs {
        PreviewScrollAction scrollUpAction = PreviewScrollAction::none;
        PreviewScrollAction scrollDownAction = PreviewScrollAction::none;
        // The panel's box, so that a later tracker of the same panel goes on from where this one stopped.
        std::shared_ptr<MutableBox<PreviewScrollGestureState>> state;
        std::function<QList<WindowPreview>()> visiblePreviews;
        std::shared_ptr<MutableBox<std::optional<QString>>> keyHoveredPreviewId;
        std::function<std::optional<QString>()> hoveredPreviewId;
        // The card action path: the same handling as a button of the card.
        std::function<void(PreviewAction action, const WindowPreview& preview)> performCardAction;
    };

    PreviewScrollGestures(const platform::Clock& clock, Inputs inputs);

    // True when the event was consumed.
    bool handleScroll(const ScrollEvent& event);
    // The card scrolled over: the key-hovered one, else the one under the pointer.
    std::optional<WindowPreview> targetCard() const;
    const PreviewScrollGestureState& state() const { return m_inputs.state->value; }

    // Whether a strip with this configuration takes scroll gestures at all.
    static bool wantsTracker(const PreviewConfiguration& configuration);
    // Watches the scrolling over `strip` (a tracker owned by it) when either scroll action is set; nothing
    // otherwise, and the strip scrolls as usual.
    static ScrollWheelTracker* install(QWidget& strip, const platform::Clock& clock, Inputs inputs);

private:
    void fire(double amount);

    const platform::Clock& m_clock;
    Inputs m_inputs;
};

} // namespace quayline
