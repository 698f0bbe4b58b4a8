#pragma once

#include "kit/DockBackgroundConfiguration.h"
#include "platform/Appearance.h"

#include <QBitmap>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QRegion>

#include <optional>

class QPainter;

namespace quayline {

// translucent: layers blend with what lies behind the window (needs a compositing manager). opaque:
// every pixel inside the shape is opaque and the shape's edge is not antialiased, so that the window's
// bounding shape (shapeMask) cuts exactly the pixels drawn.
enum class DockBackgroundDrawingMode { translucent, opaque };

// The background behind the dock and every panel: a rounded rectangle filled with glass, a material, a
// solid colour or nothing, optionally backed by the window colour, brightened by a white film in light
// mode and edged with a border. Draws only inside the shape (border included) and takes the rectangle
// it is given. A value: it follows setting changes only when made again with a fresh configuration.
class DockBackgroundView {
public:
    enum class Fill { material, solidColor, clear, glass, legacyMaterial };
    enum class Border { none, glass, stroke };

    // What is drawn, back to front; the decisions apart from the painting.
    struct Plan {
        std::optional<QColor> backing;
        Fill fill = Fill::clear;
        QColor fillColor;
        std::optional<QColor> lightFilm;
        Border border = Border::none;
        QColor borderColor;
        double borderWidth = 0;
        bool operator==(const Plan&) const = default;
    };

    DockBackgroundView(double cornerRadius, DockBackgroundConfiguration configuration, DockBackgroundSurface surface,
                       std::optional<platform::ColorScheme> colorScheme = std::nullopt);

    // The scheme of the surroundings, which the system colours follow; an explicit scheme overrides it for
    // the light film only.
    void setEnvironmentColorScheme(platform::ColorScheme scheme) { m_environmentScheme = scheme; }
    void setDrawingMode(DockBackgroundDrawingMode mode) { m_mode = mode; }
    DockBackgroundDrawingMode drawingMode() const { return m_mode; }
    platform::ColorScheme effectiveColorScheme() const { return m_colorScheme.value_or(m_environmentScheme); }

    Plan plan() const;
    // Placed on whole pixels at full opacity it draws from a raster kept for its look and size (a dock window
    // repaints the part under whatever moved, every frame); elsewhere it draws the shapes.
    void paint(QPainter& painter, const QRectF& rect) const;

    // The rounded rectangle of the background, its radius kept within half the shorter side.
    static QPainterPath shape(const QRectF& rect, double cornerRadius);
    // The pixels that the opaque mode paints: the bounding shape of a window without a compositing
    // manager (set bits inside).
    static QBitmap shapeMask(const QSize& size, double cornerRadius);
    // The same pixels as a region, for a background painted at `rect` (whole pixels) of a window.
    static QRegion shapeRegion(const QRect& rect, double cornerRadius);

    // The colours standing in for the desktop's named colours and materials.
    static QColor windowBackgroundColor(platform::ColorScheme scheme);
    static QColor systemGrayColor(platform::ColorScheme scheme);
    static QColor materialColor(DockBackgroundMaterial material, platform::ColorScheme scheme);
    // A panel's material: the same tint, thick enough to read text on over any window.
    static QColor panelMaterialColor(DockBackgroundMaterial material, platform::ColorScheme scheme);

private:
    QColor surfaceMaterialColor(DockBackgroundMaterial material, platform::ColorScheme scheme) const;
    void paintShapes(QPainter& painter, const QRectF& rect, const Plan& plan) const;
    const QImage& cachedRaster(const Plan& plan, const QSize& size) const;

    double m_cornerRadius;
    DockBackgroundConfiguration m_configuration;
    DockBackgroundSurface m_surface;
    std::optional<platform::ColorScheme> m_colorScheme;
    platform::ColorScheme m_environmentScheme = platform::ColorScheme::dark;
    DockBackgroundDrawingMode m_mode = DockBackgroundDrawingMode::translucent;
};

} // namespace quayline
