/*
 * Builds the dock's backdrop as a small node tree: a root that passes repaint areas to the owner,
 * the stretch host under it, and inside the host a content node that paints the surface and then
 * the image. New inputs reach the content first, then the host, because the host is told a value
 * computed from the content's new state. That value is worked out again when a picture finishes
 * loading. Root and host share one resting frame, and painting starts at the root.
 */
#include "dock/windows/ElasticDockBackground.h"

#include "dock/bar/DockNode.h"
#include "dock/magnification/ElasticStretchLayerHost.h"

#include <QPainter>

#include <algorithm>

namespace quayline {

// The surface and the image over it, clipped to the shape.
class ElasticDockBackground::Content final : public DockNode {
public:
    // `loaded` runs once a picture read off the main thread has arrived, after the content asked to be drawn again.
    void setImageLoaded(std::function<void()> loaded) {
        m_image.setLoaded([this, loaded = std::move(loaded)] {
            update();
            if (loaded) loaded();
        });
    }
    void set(const Inputs& inputs) {
        // Compared before the overwrite on the next line; afterwards the two would be equal and a
        // changed surface would not be redrawn.
        bool changed = !(inputs.surface == m_surface);
        m_surface = inputs.surface;
        // Compares with what the overlay already holds, so repeating the same image inputs neither
        // touches it nor causes a redraw.
        if (inputs.backgroundImagePath != m_image.path() || inputs.backgroundImageOpacity != m_image.opacity() ||
            inputs.backgroundImageScale != m_image.scale()) {
            m_image.setPath(inputs.backgroundImagePath);
            m_image.setOpacity(inputs.backgroundImageOpacity);
            m_image.setScale(inputs.backgroundImageScale);
            changed = true;
        }
        if (changed) update();
    }
    // The surface is of one colour along the dock between its rounded ends; an image over it is not.
    std::optional<double> uniformBetweenEnds() const {
        if (m_image.hasImage()) return std::nullopt;
        const DockBackgroundView background(m_surface.cornerRadius, m_surface.configuration,
                                            DockBackgroundSurface::dock, std::nullopt);
        // The length at each end that must not be treated as uniform: the larger of corner radius
        // and border width, and never negative. A radius of 18 with a border of 1 gives 18; a
        // radius of 0 with a border of 2 gives 2.
        return std::max({0.0, m_surface.cornerRadius, background.plan().borderWidth});
    }
    void paint(QPainter& painter) const override {
        const QRectF rect = bounds();
        if (rect.isEmpty()) return;
        DockBackgroundView background(m_surface.cornerRadius, m_surface.configuration, DockBackgroundSurface::dock,
                                      std::nullopt);
        background.setEnvironmentColorScheme(m_surface.colorScheme);
        background.setDrawingMode(m_surface.drawingMode);
        background.paint(painter, rect);
        // Uses the same rectangle and radius as the surface, so the image's corners follow the
        // surface's.
        if (m_image.hasImage()) m_image.paint(painter, rect, DockBackgroundView::shape(rect, m_surface.cornerRadius));
    }

private:
    ElasticDockBackgroundSurface m_surface;
    mutable BackgroundImageOverlay m_image; // keeps its resampled picture
};

ElasticDockBackground::ElasticDockBackground(platform::Platform& platform, std::function<void(const QRectF&)> repaint)
    : m_root(std::make_unique<DockNode>(QStringLiteral("dockBackground"))) {
    m_root->setUpdateHook(std::move(repaint));
    auto content = std::make_unique<Content>();
    // Taken before the move below empties the unique_ptr; the pointer does not own the content.
    m_content = content.get();
    ElasticStretchLayerHost::Inputs inputs;
    inputs.fillsBothAxes = true;
    m_host = &m_root->emplaceChild<ElasticStretchLayerHost>(platform, inputs, std::move(content),
                                                            QStringLiteral("elasticDockBackground"));
    // A picture makes the surface no longer uniform between its ends: the stretch is told once it is in.
    m_content->setImageLoaded([this] {
        // Starts from the host's current inputs, so the coordinator and dock position set earlier
        // survive.
        ElasticStretchLayerHost::Inputs host = m_host->inputs();
        host.uniformBetweenEnds = m_content->uniformBetweenEnds();
        m_host->refresh(host);
    });
}

// Defined here because DockNode is only forward declared in the header, and unique_ptr needs the
// complete type to delete it.
ElasticDockBackground::~ElasticDockBackground() = default;

void ElasticDockBackground::setInputs(const Inputs& inputs) {
    m_content->set(inputs);
    ElasticStretchLayerHost::Inputs host = m_host->inputs();
    host.coordinator = inputs.magnificationCoordinator;
    host.dockPosition = inputs.position;
    host.uniformBetweenEnds = m_content->uniformBetweenEnds();
    m_host->refresh(host);
}

void ElasticDockBackground::setSize(const QSizeF& size) {
    m_root->setFrame(QRectF(QPointF(0, 0), size));
    m_host->setFrame(QRectF(QPointF(0, 0), size));
}

QSizeF ElasticDockBackground::size() const {
    return m_host->frame().size();
}

void ElasticDockBackground::paint(QPainter& painter, const QPointF& origin) const {
    painter.save();
    painter.translate(origin);
    m_root->paintTree(painter);
    painter.restore();
}

QRectF ElasticDockBackground::displayedRect() const {
    return m_host->rootFrame();
}

bool ElasticDockBackground::isStretched() const {
    return !m_host->transform().isIdentity();
}

bool ElasticDockBackground::isAnimating() const {
    return m_host->isAnimating();
}

} // namespace quayline
