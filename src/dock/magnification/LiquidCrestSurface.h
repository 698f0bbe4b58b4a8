#pragma once

#include "core/MutableBox.h"
#include "dock/magnification/CrestMotionModel.h"
#include "dock/magnification/DockMagnificationConfig.h"
#include "dock/magnification/LiquidCrestBarShape.h"
#include "kit/DockBackgroundConfiguration.h"
#include "platform/Appearance.h"
#include "platform/GlassVariants.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;

namespace quayline {

class BackgroundImageOverlay;
class MagnificationCoordinator;

// The drawing surface of the crest background: works out where the crest stands and how strongly from the
// coordinator's published state, and stacks the glass layers in the crest's outline. Made for one evaluation
// from its background's values; the frame and the motion model are the background's boxes, shared.
class LiquidCrestSurface {
public:
    struct Inputs {
        DockPosition position = DockPosition::bottom;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        DockMagnificationConfig config;
        double cornerRadius = 0;
        DockBackgroundSurfaceModel surfaceModel;
        std::optional<platform::GlassLook> glass;
        std::optional<platform::GlassLook> rimGlass;
        std::optional<QString> backgroundImagePath;
        double backgroundImageOpacity = 0;
        double backgroundImageScale = 1;
        double crossHeadroom = 0;
        double lateralPad = 0;
        double maxSwell = 0;
        double crestHalfWidth = 0;
        QSizeF surfaceSize;
        std::shared_ptr<MutableBox<QRectF>> surfaceGlobalFrame; // in the coordinator's viewport space
        std::shared_ptr<MutableBox<CrestMotionModel>> motionState;
    };

    struct Crest {
        double center = 0;
        double engagement = 0;
    };

    // What one evaluation decides.
    struct Evaluation {
        LiquidCrestBarShape shape;
        double engagement = 0;
        CrestRestKey key;
        std::optional<QString> nearestSlotId;
        QColor tint; // transparent without a nearest icon or its tint
    };

    // How the evaluation is shown now, rest animations applied.
    struct Shown {
        LiquidCrestBarShape shape;
        double engagement = 0;
        double glowOpacity = 0;
        QColor tint;
    };

    explicit LiquidCrestSurface(Inputs inputs)
        : m_in(std::move(inputs)) {}

    // The crest's centre (local axis coordinate) and engagement for an axis of this length; moves the motion
    // model on by one evaluation.
    Crest resolveCrest(double axisLength) const;
    Evaluation evaluate() const;
    // The layers into `rect` (of the surface's size), back to front; nothing without glass.
    void paint(QPainter& painter, const QRectF& rect, const Shown& shown, BackgroundImageOverlay& image,
               platform::ColorScheme scheme) const;

    // Engagement at or below this draws no glow.
    static constexpr double glowThreshold = 0.02;

private:
    void paintGlow(QPainter& painter, const QRectF& rect, const Shown& shown) const;

    Inputs m_in;
};

} // namespace quayline
