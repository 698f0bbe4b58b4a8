#pragma once

#include "dock/bar/DockNode.h"
#include "dock/magnification/DockFrameTicker.h"
#include "platform/Appearance.h"

#include <QMetaObject>
#include <QPointer>
#include <QRectF>

#include <chrono>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class DockFrameStore;
class MagnificationCoordinator;

// The thin strip with a thumb that marks the current page of a paging dock tile. It runs across the dock
// (a vertical bar in a horizontal dock, a horizontal one in a vertical dock) and is shortened where it
// sits inside the rounded end of the dock background.
struct PageIndicatorView {
    static constexpr double indicatorThickness = 3;
    static constexpr double progressLengthInset = 3;
    static constexpr double progressResponse = 0.2; // seconds, a critically damped spring

    struct Inputs {
        int count = 0;
        int activeIndex = 0;
        bool isVerticalDock = false;
        double dockBackgroundRadius = 0;
        bool sizeBarsInsideDockContainer = false;
        std::optional<QRectF> dockFrame; // the dock's frame, in the coordinates of `stripFrame`
        std::optional<double> fixedAvailableLength;
        bool usesRoundedDockAvailableLength = true;
    };

    // Lengths along the strip, in points.
    struct Geometry {
        double length = 0;    // Lc: the room the strip takes
        double available = 0; // A: after the rounded-end shortening
        double inset = 0;     // U
        double track = 0;     // K
        double thumbLength = 0;
        double thumbOffset = 0; // from the start of the A-long stack
    };

    // `measured` is the strip's own length when no fixed length is given; `stripFrame` its frame in the
    // dock frame's coordinates, when known.
    static Geometry geometry(const Inputs& inputs, double measured, const std::optional<QRectF>& stripFrame);
    static double roundedAvailableLength(double length, const Inputs& inputs, const std::optional<QRectF>& stripFrame);
    // The track and thumb in `bounds` (the strip's own rectangle).
    static void paint(QPainter& painter, const QRectF& bounds, const Geometry& geometry, bool isVerticalDock,
                      platform::ColorScheme scheme);
};

// The strip a paging tile embeds: while the dock magnifies (and is not paused) it is the icon size long
// and ignores the rounded ends; otherwise it measures itself. Redraws when the magnification state or the
// dock frame changes.
class MagnificationAwarePageIndicator : public DockNode {
public:
    struct Inputs {
        int count = 0;
        int activeIndex = 0;
        bool isVerticalDock = false;
        double dockBackgroundRadius = 0;
        bool sizeBarsInsideDockContainer = false;
        QPointer<const DockFrameStore> dockFrameStore; // none once it has gone
        double iconSize = 48;
        const MagnificationCoordinator* magnificationCoordinator = nullptr;
        platform::ColorScheme colorScheme = platform::ColorScheme::light;
    };

    // With a platform the thumb springs to a new page on its frame ticker; without one it jumps.
    explicit MagnificationAwarePageIndicator(Inputs inputs, const platform::Platform* platform = nullptr);
    ~MagnificationAwarePageIndicator() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }
    PageIndicatorView::Inputs viewInputs() const;
    // The geometry with the thumb where its spring has it now.
    PageIndicatorView::Geometry geometry() const;
    bool isAnimating() const { return m_ticker && m_ticker->isRunning(); }

    void paint(QPainter& painter) const override;

private:
    void observe();
    double now() const;
    bool animateFrame();

    Inputs m_inputs;
    const platform::Platform* m_platform;
    std::unique_ptr<DockFrameTicker> m_ticker;
    // The thumb's spring: from `m_springFrom` (an offset from the target) at `m_springStart`.
    std::optional<int> m_shownIndex;
    double m_springFrom = 0;
    double m_springStart = 0;
    double m_springResponse = 0;
    QMetaObject::Connection m_magnifying;
    QMetaObject::Connection m_paused;
    QMetaObject::Connection m_frame;
};

} // namespace quayline
