#pragma once

#include "kit/BackgroundImageOverlay.h"
#include "kit/DockBackgroundConfiguration.h"
#include "kit/DockBackgroundView.h"
#include "platform/Appearance.h"
#include "settings/store/DockPosition.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace platform {
class Platform;
}

namespace quayline {

class DockNode;
class ElasticStretchLayerHost;
class MagnificationCoordinator;

// What the elastic background's surface is drawn from; a surface is drawn again only when it compares unequal.
struct ElasticDockBackgroundSurface {
    double cornerRadius = 0;
    DockBackgroundConfiguration configuration;
    platform::ColorScheme colorScheme = platform::ColorScheme::dark;
    DockBackgroundDrawingMode drawingMode = DockBackgroundDrawingMode::translucent;
    bool operator==(const ElasticDockBackgroundSurface&) const = default;
};

// The dock's background: the surface with the profile's image centred over it, clipped to the rounded shape,
// kept as one layer that the bar's magnification stretches along the dock as the magnified row grows past the
// bar's ends. The stretch transforms the cached layer; nothing is drawn again while icons magnify. Without a
// coordinator (the taskbar) it never stretches. Main thread only.
class ElasticDockBackground {
public:
    struct Inputs {
        DockPosition position = DockPosition::bottom;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        ElasticDockBackgroundSurface surface;
        std::optional<QString> backgroundImagePath;
        double backgroundImageOpacity = 0;
        double backgroundImageScale = 1;
    };

    // `repaint` gets the area to draw again, in the background's own coordinates (its resting rectangle's
    // origin at 0, 0).
    ElasticDockBackground(platform::Platform& platform, std::function<void(const QRectF&)> repaint);
    ~ElasticDockBackground();

    void setInputs(const Inputs& inputs);
    // The unstretched size; a new size draws the layer again.
    void setSize(const QSizeF& size);
    QSizeF size() const;
    // Draws the background with its resting rectangle's top left at `origin`.
    void paint(QPainter& painter, const QPointF& origin) const;
    // Where it is drawn now, stretch included, in its own coordinates.
    QRectF displayedRect() const;
    bool isStretched() const;
    // Whether the layer springs back on its own (after an ease to rest).
    bool isAnimating() const;
    ElasticStretchLayerHost& host() const { return *m_host; }

private:
    class Content;

    std::unique_ptr<DockNode> m_root;
    ElasticStretchLayerHost* m_host = nullptr;
    Content* m_content = nullptr;
};

} // namespace quayline
