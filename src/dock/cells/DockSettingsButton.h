#pragma once

#include "dock/bar/DockNode.h"
#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/MagnificationContainer.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "settings/store/DockPosition.h"

#include <QObject>
#include <QSizeF>
#include <QString>

#include <functional>

#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class DockIconHoverState;

// The gear of the dock's settings control: a card-backed gear symbol, lit while its hover state is set. Inside
// the controls pill it follows the pill's hover state and takes no pointer input of its own.
class DockSettingsButton : public DockNode {
public:
    struct Inputs {
        double iconSize = 48;
        DockPosition dockPosition = DockPosition::bottom;
        double cardRadius = 0;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion =
            MagnificationCoordinator::SlotRegion::leadingAccessory;
        double contentsScaleBoost = 1;
        DockIconHoverState* externalHoverState = nullptr; // held weakly: the bar's, outliving the button
        std::optional<double> magnificationCenterAxis;
        bool showsCardBackground = true;
        QString iconId = QStringLiteral("settingsButton");
        // The release of a press on the stand-alone button (inside the pill, the pill opens the window).
        std::function<void()> openSettingsWindow;
    };

    static constexpr double pressedScale = 0.92;
    static constexpr double litRotation = 90; // degrees

    // Compact mode narrows the control and its gear along the dock's axis only.
    static QSizeF symbolSize(double iconSize, DockPosition position, bool compact);
    static QSizeF controlSize(double iconSize, DockPosition position, bool compact);
    // The card's radius: the bar's card radius, at most half the control's length.
    static double cardCornerRadius(double iconSize, bool compact, double cardRadius);

    DockSettingsButton(platform::Platform& platform, Inputs inputs);
    ~DockSettingsButton() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    bool isLit() const;
    bool isPressed() const { return m_pressed; }
    // Whether the card shows: asked for, and the dockControlsCardBackground setting on.
    bool drawsCard() const;
    MagnificationContainer* magnification() const { return m_magnification.get(); }
    // Moves the magnification slot; `rowFrame` is the button's frame in the icon row's coordinates.
    void geometryChanged(const QRectF& rowFrame);

    bool acceptsPointer() const override { return !m_inputs.externalHoverState; }
    bool pointerEvent(const DockPointerEvent& event) override;
    void paint(QPainter& painter) const override;

private:
    void syncMagnification();
    void syncTransform();

    platform::Platform& m_platform;
    Inputs m_inputs;
    bool m_ownHover = false;
    bool m_pressed = false;
    std::unique_ptr<MagnificationContainer> m_magnification;
    bool m_appeared = false;
    QObject m_connections;
    QMetaObject::Connection m_hoverConnection;
};

} // namespace quayline
