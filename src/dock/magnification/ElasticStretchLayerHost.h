#pragma once

#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/magnification/MagnificationLayerHostView.h"
#include "settings/store/DockPosition.h"

#include <QPointer>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

namespace quayline {

// A piece under the magnified row (a background, the progress fill over it) that stretches along the dock axis
// as the row grows past its ends: its content is one cached layer that the bar's coordinator stretches by the
// layer transform, so magnifying draws nothing again. Without a coordinator it only hosts its content. The
// content fills the host. Main thread only.
class ElasticStretchLayerHost final : public MagnificationLayerHostView, public ElasticHost {
public:
    struct Inputs {
        MagnificationCoordinator* coordinator = nullptr;
        DockPosition dockPosition = DockPosition::bottom;
        // The piece takes the whole size offered to it in both directions.
        bool fillsBothAxes = false;
        // A fixed size across the dock axis.
        std::optional<double> fixedCrossExtent;
        // The content draws the same all along the dock axis but for this many points at each end (a rounded
        // background of one colour): a change of the stretch then shows only at the ends. None: anywhere.
        std::optional<double> uniformBetweenEnds;
    };
    // A size offered or asked for; an absent component is left open.
    struct Proposal {
        std::optional<double> width;
        std::optional<double> height;
    };

    // Registers with the coordinator, if any.
    ElasticStretchLayerHost(platform::Platform& platform, Inputs inputs, std::unique_ptr<DockNode> content,
                            QString identifier = {});
    // Leaves the coordinator's hosts.
    ~ElasticStretchLayerHost() override;

    // New content (none: the old one stays) and inputs; registers again, without effect when already registered.
    void refresh(Inputs inputs, std::unique_ptr<DockNode> content = nullptr);
    const Inputs& inputs() const { return m_inputs; }
    DockNode* content() const { return m_content; }
    // Hands the content over (to be hosted elsewhere); the host is left empty.
    std::unique_ptr<DockNode> takeContent();
    // What the content would take on its own; absent components are unknown.
    void setContentIdealSize(Proposal ideal) { m_contentIdealSize = ideal; }

    // The size the host takes for an offer: the whole offer (10 where it is open) when it fills both axes; else the
    // dock axis follows the offer and the cross axis the fixed extent or the content.
    QSizeF sizeThatFits(Proposal proposal) const;
    static QSizeF sizeThatFits(const Inputs& inputs, Proposal proposal, Proposal contentIdealSize);

    // Runs the coordinator's unregistration once; the host keeps its content and its last transform.
    void dismantle();
    bool isRegistered() const { return bool(m_unregister); }

    void applyElasticStretch(double leading, double trailing, DockPosition dockPosition, bool animated) override;

protected:
    void sizeChanged(const QSizeF& oldSize) override;
    TransformRepaint transformRepaint(const QTransform& before) const override;
    // Stretched content that is uniform between its ends: only the ends are resampled, the middle is copied.
    void drawLayerRaster(QPainter& painter, const QPointF& topLeft, const QImage& raster,
                         const QRect& part) const override;

private:
    void registerWithCoordinator();
    // The ends of the uniform content through the filter, each clipped to its own device pixels, and between them
    // unscaled copies of the raster's middle, one device pixel for one; false where that would not look the same.
    bool drawMiddleByCopies(QPainter& painter, const QPointF& topLeft, const QImage& raster, const QRect& part) const;

    Inputs m_inputs;
    QPointer<MagnificationCoordinator> m_coordinator;
    std::function<void()> m_unregister;
    DockNode* m_content = nullptr;
    Proposal m_contentIdealSize;
};

} // namespace quayline
