#pragma once

#include "dock/DockSlideSpring.h"
#include "dock/DockWorkItem.h"
#include "dock/WidgetStackSettings.h"
#include "dock/icon/DockHoverSessionGate.h"
#include "dock/icon/DockLongPressModifier.h"
#include "dock/icon/RightClickNSView.h"
#include "dock/magnification/DockFrameTicker.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class FrameClock;
class Platform;
} // namespace platform

namespace quayline {

class MagnificationCoordinator;
struct DockPointerEvent;

// The pointer input of a widget stack tile: the press with its long press and its shrink, the click, the right
// click and the debounced hover with hover-to-activate. It decides when and what; the tile does it through the
// hooks (show or toggle the panel, run the tap, scroll and status), so that the rules can be driven on their own.
// Main thread.
class WidgetStackInput {
public:
    static constexpr double sweepEntryDelay = 0.16; // seconds
    static constexpr double exitDelay = 0.06;
    static constexpr double pressedScale = 0.92;
    static constexpr double pressResponse = 0.15;
    static constexpr double pressDamping = 0.6;

    struct Hooks {
        // The active widget's type id; none without an active instance.
        std::function<std::optional<QString>()> activeTypeId;
        std::function<bool()> hasPanel;
        // Opens the panel; false when the widget has none.
        std::function<bool()> showPanel;
        std::function<void()> togglePanel;
        std::function<void(const QString& typeId)> tap;
        // Whether the tile is being moved by the dock's reorder drag: its press then neither taps nor opens.
        std::function<bool()> isBeingDragged;
        // Whether the panel host shows any panel now.
        std::function<bool()> anyPanelShown;
        // Ends the deck's hint: dismissed, its loop cancelled.
        std::function<void()> dismissDeckHint;
        std::function<void()> beginHoverScroll;
        std::function<void()> endHoverScroll;
        std::function<void()> prefetchWeather;
        // The hover became active (true) or ended (false): the tile shows or clears its hover title.
        std::function<void(bool hovered)> hoverChanged;
        // The press look moved: the tile composes its card again.
        std::function<void()> pressChanged;
    };

    struct Inputs {
        WidgetStackSettings settings{};
        // Raises every entry to the sweep delay; none: the magnification coordinator's sweep test decides.
        MagnificationCoordinator* hoverIntentCoordinator = nullptr;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        Hooks hooks{};
    };

    WidgetStackInput(platform::Platform& platform, Inputs inputs);
    ~WidgetStackInput();
    WidgetStackInput(const WidgetStackInput&) = delete;
    WidgetStackInput& operator=(const WidgetStackInput&) = delete;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }

    // Enter and leave drive the hover; the left button the press, click and long press; the right button the
    // panel. True when the event was taken.
    bool pointerEvent(const DockPointerEvent& event, const QRectF& bounds);

    void handlePressing(bool pressing);
    void handleLongPress();
    void handleClick();
    void handleHover(bool hovering);
    // The tile left the dock: the hover and what it scheduled go at once.
    void handleDisappear();
    // Scrolling over the tile never leads to the hover panel.
    void suppressHoverActivation();

    bool isPressed() const { return m_press.isPressed; }
    bool didLongPress() const { return m_press.didLongPress; }
    bool isHovered() const { return m_isHovered; }
    bool hoverActivated() const { return m_hoverActivated; }
    bool isHoverActivationPending() const { return m_hoverWorkItem.isPending(); }
    const DockHoverSessionGate& gate() const { return m_gate; }
    // The hover category that `hoverActivateExcludedCategories` names: "trash" for the Trash, else "widgets".
    static QString hoverCategory(const QString& typeId);
    // The card's scale for the press now: 1 at rest, pressedScale while pressed, on the press spring.
    double pressScale() const;
    bool isPressMoving() const;

private:
    double now() const;
    void rebuildLongPress();
    void pressBindingsChanged();
    void applyHoverDecision(const DockHoverDecision& decision);
    void activateHover();
    void deactivateHover();
    void scheduleHoverActivation();
    void fireHoverActivation();
    void cancelHoverActivation();
    platform::FrameClock& frameClock() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    DockPressBindings m_press;
    std::unique_ptr<DockLongPressModifier> m_longPress;
    double m_longPressDelay = -1;
    bool m_wasPressed = false;
    RightClickNSView m_rightClick;
    DockHoverSessionGate m_gate; // before the work items: their steps refer to it
    DockWorkItem m_hoverEntryWork;
    DockWorkItem m_hoverDeactivateWork;
    DockWorkItem m_hoverWorkItem;
    bool m_isHovered = false;
    bool m_hoverActivated = false;
    DockSlideSpring m_pressSpring{0.0};
    DockFrameTicker m_pressTicker;
};

} // namespace quayline
