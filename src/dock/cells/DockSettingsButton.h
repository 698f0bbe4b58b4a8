#pragma once

#include "dock/DockSlideSpring.h"
#include "dock/bar/DockNode.h"
#include "dock/cells/DockHoverActivation.h"
#include "dock/icon/DockTooltipSource.h"
#include "dock/icon/SimultaneousDrag.h"
#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "kit/DockIconHoverState.h"
#include "settings/store/DockPosition.h"

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class SettingsChanges;

// The gear of the dock's settings control: a gear symbol on the controls' auxiliary card, turned a quarter and
// lit in the accent colour while hovered. On its own it takes its hover through the controls' hover gate,
// shows the "Settings" name pill and shrinks while pressed; inside the controls pill it follows the pill's
// hover state and takes no pointer input of its own.
class DockSettingsButton : public DockNode, public DockTooltipSource {
public:
    struct Inputs {
        double iconSize = 48;
        DockPosition dockPosition = DockPosition::bottom;
        double cardRadius = 0;
        // The slot the bar's MagnifiedControlHost gives the button while the controls magnify.
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion =
            MagnificationCoordinator::SlotRegion::leadingAccessory;
        double contentsScaleBoost = 1;                    // the gear is drawn for the largest magnification
        DockIconHoverState* externalHoverState = nullptr; // held weakly: the bar's, outliving the button
        std::optional<double> magnificationCenterAxis;
        bool showsCardBackground = true;
        QString iconId = QStringLiteral("settingsButton");
        // The release of a press on the stand-alone button (inside the pill, the pill opens the window).
        std::function<void()> openSettingsWindow;
    };

    static constexpr double pressedScale = 0.92;
    static constexpr double litRotation = 90; // degrees
    static constexpr double normalOpacity = 0.8;
    static constexpr double pressResponse = 0.15; // seconds
    static constexpr double pressDamping = 0.6;
    static constexpr const char* hoverScope = "settingsButtonHover";

    // Compact mode narrows the control and its gear along the dock's axis only.
    static QSizeF symbolSize(double iconSize, DockPosition position, bool compact);
    static QSizeF controlSize(double iconSize, DockPosition position, bool compact);
    // The card's radius: the bar's card radius, at most half the control's length.
    static double cardCornerRadius(double iconSize, bool compact, double cardRadius);
    // The gear's look: the primary colour at 0.8 normally, the accent colour turned a quarter while lit.
    static DockHoverIconStyle gearStyle();
    // The "Settings" pill of a hovered gear (or of the pill that hosts it).
    static DockHoverTooltipAnchor settingsTooltip(double iconSize);

    DockSettingsButton(platform::Platform& platform, Inputs inputs);
    ~DockSettingsButton() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    bool isLit() const;
    bool isPressed() const { return m_pressed; }
    // The drawn scale: springs to pressedScale while pressed and back on release.
    double pressScale() const;
    // Whether the card shows: asked for, and the dockControlsCardBackground setting on.
    bool drawsCard() const;

    std::optional<TooltipData> tooltipRequest() const override;

    bool acceptsPointer() const override { return !m_inputs.externalHoverState; }
    bool pointerEvent(const DockPointerEvent& event) override;
    void paint(QPainter& painter) const override;

private:
    // The settings the gear is drawn by, read at construction and again when one of them changes.
    struct Look {
        bool compact = false;
        bool cardBackground = false;
        double cardOpacity = 1;
        bool operator==(const Look&) const = default;
    };
    static Look readLook();
    void lookChanged();

    DockIconHoverState& hoverState() const;
    void syncHover();
    void syncTransform();
    void setPressed(bool pressed);
    double now() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    mutable DockIconHoverState m_ownHoverState;
    std::unique_ptr<DockHoverActivation> m_hover;
    SimultaneousDrag m_press;
    bool m_pressed = false;
    DockSlideSpring m_pressSpring{1};
    DockFrameTicker m_ticker;
    QObject m_connections;
    QMetaObject::Connection m_hoverConnection;
    mutable DockTintedGlyph m_gear;
    Look m_look = readLook();
    std::unique_ptr<SettingsChanges> m_lookChanges;
};

} // namespace quayline
