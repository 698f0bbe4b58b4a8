#pragma once

#include "dock/DockSlideSpring.h"
#include "dock/bar/DockNode.h"
#include "dock/cells/DockHoverActivation.h"
#include "dock/icon/DockTooltipSource.h"
#include "dock/icon/SimultaneousDrag.h"
#include "dock/magnification/DockFrameTicker.h"
#include "settings/store/DockPosition.h"

#include <QObject>

#include <functional>
#include <memory>

namespace platform {
class Platform;
}

namespace quayline {

class DockExpansionController;
class DockIconHoverState;

// The settings pill at the leading end of a dock bar: its content (the gear) framed to the pill's length and
// stretched across the dock, padded by the reflection chin towards the screen edge (not while the shelf is
// open), the controls' auxiliary card behind it while the shelf is open, a faint highlight while pressed.
// Hovering anywhere on it drives the shared hover state through the controls' hover gate and shows the
// "Settings" pill; a press released anywhere opens the settings window.
class SettingsPillContainer : public DockNode, public DockTooltipSource {
public:
    static constexpr double pressedHighlightOpacity = 0.08;

    struct Inputs {
        DockPosition dockPosition = DockPosition::bottom;
        double pillLength = 48;
        double iconSize = 48; // the dock's, for the name pill
        DockExpansionController* expansionController = nullptr;
        DockIconHoverState* hoverState = nullptr; // the bar's, outliving the pill
        bool showsBackground = false;
        double chin = 0;
        double dockBackgroundRadius = 14;
        std::function<void()> openSettingsWindow;
        platform::FrameClock* frameClock = nullptr; // the bar's; none: the main display's
        // Builds the content for the shelf's state (true: open); called again when that state changes.
        std::function<std::unique_ptr<DockNode>(bool shelfOpen)> content;
    };

    SettingsPillContainer(platform::Platform& platform, Inputs inputs);
    ~SettingsPillContainer() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);

    bool isShelfOpen() const;
    bool isPressed() const { return m_pressed; }
    DockNode* content() const { return m_content; }
    // The content's frame for the current state: pillLength along the axis, the rest across, less the chin.
    QRectF contentFrame() const;
    // The padding on the screen-edge side now (animates with the shelf).
    double edgePadding() const;
    // 0 to 1: how much of the shelf-open card shows now.
    double backgroundProgress() const;
    double pressedHighlight() const;
    void layoutContent();

    std::optional<TooltipData> tooltipRequest() const override;

    bool acceptsPointer() const override { return true; }
    bool contains(const QPointF& point) const override;
    bool pointerEvent(const DockPointerEvent& event) override;
    void paint(QPainter& painter) const override;

private:
    double now() const;
    void shelfChanged(bool animate);
    bool onFrame();
    void setPressed(bool pressed);

    platform::Platform& m_platform;
    Inputs m_inputs;
    std::unique_ptr<DockHoverActivation> m_hover;
    DockNode* m_content = nullptr;
    bool m_builtForShelfOpen = false;
    SimultaneousDrag m_press;
    bool m_pressed = false;
    DockSlideSpring m_shelf{0};
    DockSlideSpring m_highlight{0};
    DockFrameTicker m_ticker;
    QObject m_connections;
    QMetaObject::Connection m_expansionConnection;
    QMetaObject::Connection m_hoverConnection;
};

} // namespace quayline
