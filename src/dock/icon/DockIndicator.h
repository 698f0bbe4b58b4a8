#pragma once

#include "dock/DockSlideSpring.h"
#include "dock/bar/DockNode.h"
#include "dock/icon/DockIconState.h"
#include "dock/magnification/DockFrameTicker.h"
#include "settings/store/DockPosition.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// The running indicator of one dock icon: a short row of window dots, a handle bar, or the launching pulse,
// in a strip 6 points thick on the screen-edge side of the icon. Hovering moves between the two looks with a
// short spring.
class DockIndicator : public DockNode {
public:
    // windowIndicator: a running-only item's (nothing while idle); hoverHandle: a pinned item's (a bar on hover).
    enum class Style { windowIndicator, hoverHandle };
    enum class ColorRole { clear, secondary, accent };

    static constexpr double thickness = 6;    // the strip across the dock's axis
    static constexpr double barThickness = 3; // the handle bar and the pulse
    static constexpr double hoverResponse = 0.15;

    struct Inputs {
        Style style = Style::windowIndicator;
        bool isHovered = false;
        DockIconState state = DockIconState::idle;
        qint64 windowCount = 0;
        double iconSize = 48;
        DockPosition position = DockPosition::bottom;
        bool focusedAppHandleBar = false;
        bool operator==(const Inputs&) const = default;
    };

    struct Colors {
        QColor accent;
        QColor secondary;
        bool operator==(const Colors&) const = default;
    };

    // What the indicator shows for one set of inputs, at rest.
    struct Geometry {
        bool showsHandle = false;
        double length = 0;  // along the dock's axis: the bar's, or the dot row's
        double opacity = 0; // of the whole indicator
        ColorRole colorRole = ColorRole::clear;
        QPointF offset;   // across the dock's axis: towards the screen edge, or away from it while hovered
        QSizeF frameSize; // thickness × iconSize, oriented by the dock
        bool launching = false;
        int pulseDotCount = 0;
        int dotCount = 0; // the dots layer
        double dotSize = 4;
        bool dotsOutlined = false;
        double barOpacity = 0;
        double dotsOpacity = 0;
    };

    static Geometry geometry(const Inputs& inputs);
    static QSizeF frameSize(double iconSize, DockPosition position);
    static QColor color(ColorRole role, const Colors& colors);

    DockIndicator(platform::Platform& platform, Inputs inputs, Colors colors);
    ~DockIndicator() override;

    const Inputs& inputs() const { return m_inputs; }
    // A change of the hover flag animates (unless animations are off); everything else applies at once.
    void setInputs(const Inputs& inputs);
    void setColors(const Colors& colors);
    // Whether anything can be seen now or once the hover spring settles.
    bool showsSomething() const;
    // 0 at rest, 1 fully hovered; in between while the hover spring moves.
    double hoverProgress() const;
    bool isAnimating() const { return m_ticker.isRunning(); }
    // The bar's frame clock, which the hover spring shares.
    void setFrameClock(platform::FrameClock& clock) { m_ticker.setClock(clock); }

    void paint(QPainter& painter) const override;

private:
    bool onFrame();
    void startPulse();
    double now() const;
    void syncVisibility();

    platform::Platform& m_platform;
    Inputs m_inputs;
    Colors m_colors;
    DockSlideSpring m_hover;
    DockFrameTicker m_ticker;
    double m_launchStart = 0;
    double m_launchSpeed = 1; // read when the pulse starts
};

} // namespace quayline
