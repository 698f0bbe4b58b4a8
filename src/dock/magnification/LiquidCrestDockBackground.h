#pragma once

#include "core/MutableBox.h"
#include "dock/DockSlideSpring.h"
#include "dock/magnification/CrestMotionModel.h"
#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/DockMagnificationConfig.h"
#include "dock/magnification/LiquidCrestSurface.h"
#include "kit/BackgroundImageOverlay.h"
#include "kit/DockBackgroundConfiguration.h"
#include "platform/Appearance.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <memory>
#include <optional>

class QPainter;

namespace quayline {

class MagnificationCoordinator;

// The crest background of a dock bar: a glass bar whose interior edge swells under the magnified icons,
// follows the pointer with a lag and stretches its ends with the row. It overhangs the space it is offered
// into the screen and at both ends. It has no input of its own: it evaluates again (at most once a frame of
// the bar's clock) when the coordinator publishes a change, plays its rest animation on that clock, and asks
// for a redraw; nothing ticks while nothing moves. Main thread.
class LiquidCrestDockBackground final : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        DockPosition position = DockPosition::bottom;
        MagnificationCoordinator* magnificationCoordinator = nullptr; // required
        DockMagnificationConfig config;
        double cornerRadius = 0;
        DockBackgroundConfiguration configuration;
        std::optional<QString> backgroundImagePath;
        double backgroundImageOpacity = 0;
        double backgroundImageScale = 1;

        bool operator==(const Inputs&) const = default;
    };

    // The sizes that follow from the icon size and the magnification.
    struct Metrics {
        double growth = 0;
        double maxSwell = 0;
        double crossHeadroom = 0;
        double lateralPad = 0;
        double crestHalfWidth = 0;
        QSizeF surfaceSize;
    };
    static Metrics metrics(const DockMagnificationConfig& config, DockPosition position, const QSizeF& offered);
    // The surface against the screen edge of the offered space, centred along the axis.
    static QRectF surfaceRect(DockPosition position, const QRectF& offered, const QSizeF& surfaceSize);

    // The shape's and the glow's rest spring.
    static constexpr double restResponse = 0.28;
    static constexpr double tintResponse = 0.4;

    explicit LiquidCrestDockBackground(Inputs inputs, QObject* parent = nullptr);
    ~LiquidCrestDockBackground() override;

    const Inputs& inputs() const { return m_inputs; }
    // Whether it still draws for that coordinator; false once its own is gone, even where a new one took its
    // address.
    bool follows(const MagnificationCoordinator* coordinator) const;
    // New values evaluate at once.
    void setInputs(Inputs inputs);
    void setColorScheme(platform::ColorScheme scheme);
    // The space offered in the painter's coordinates, and where their origin lies in the coordinator's
    // viewport space (the window). A new size evaluates at once; a move only moves the surface.
    void setOfferedRect(const QRectF& rect, const QPointF& viewportSpaceOrigin);
    QRectF offeredRect() const { return m_offered; }
    QRectF surfaceRect() const;
    const Metrics& currentMetrics() const { return m_metrics; }

    void paint(QPainter& painter);

    // The last evaluation and what is shown of it now (rest animations applied).
    const std::optional<LiquidCrestSurface::Evaluation>& evaluation() const { return m_evaluation; }
    LiquidCrestSurface::Shown shown() const;
    const CrestMotionModel& motionState() const { return m_motionState->value; }
    int evaluationCount() const { return m_evaluations; }
    bool isTicking() const { return m_ticker.isRunning(); }
    bool isAnimating() const;

Q_SIGNALS:
    // In the painter's coordinates.
    void redrawNeeded(const QRectF& rect);

private:
    LiquidCrestSurface makeSurface() const;
    void evaluate();
    void stateChanged();
    bool frame();
    double now() const;

    Inputs m_inputs;
    // The bar may make a new coordinator; the old one is never read again.
    QPointer<MagnificationCoordinator> m_coordinator;
    platform::ColorScheme m_scheme = platform::ColorScheme::dark;
    QRectF m_offered;
    QPointF m_viewportSpaceOrigin;
    Metrics m_metrics;
    std::shared_ptr<MutableBox<QRectF>> m_surfaceGlobalFrame = std::make_shared<MutableBox<QRectF>>();
    std::shared_ptr<MutableBox<CrestMotionModel>> m_motionState = std::make_shared<MutableBox<CrestMotionModel>>();
    std::optional<LiquidCrestSurface> m_surface;
    std::optional<LiquidCrestSurface::Evaluation> m_evaluation;
    int m_evaluations = 0;
    bool m_dirty = false;
    bool m_wasAnimating = false;
    // Additive offsets from the evaluated values, easing to 0 after a change of the rest key.
    DockSlideSpring m_amplitudeOffset;
    DockSlideSpring m_leadingOffset;
    DockSlideSpring m_trailingOffset;
    DockSlideSpring m_glowOffset;
    // 0 ... 1 from the previous tint to the current one.
    DockSlideSpring m_tintBlend{1};
    QColor m_tintFrom = Qt::transparent;
    BackgroundImageOverlay m_image;
    DockFrameTicker m_ticker;
};

} // namespace quayline
