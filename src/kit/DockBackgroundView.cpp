#include "kit/DockBackgroundView.h"

#include "kit/LiquidGlass.h"
#include "kit/PanelPalette.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quayline {

using platform::ColorScheme;

DockBackgroundView::DockBackgroundView(double cornerRadius, DockBackgroundConfiguration configuration,
                                       DockBackgroundSurface surface, std::optional<ColorScheme> colorScheme)
    : m_cornerRadius(cornerRadius)
    , m_configuration(configuration)
    , m_surface(surface)
    , m_colorScheme(colorScheme) {}

QColor DockBackgroundView::windowBackgroundColor(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? QColor(50, 50, 50) : QColor(236, 236, 236);
}

QColor DockBackgroundView::systemGrayColor(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? QColor(152, 152, 157) : QColor(142, 142, 147);
}

namespace {
// Nothing blurs what lies behind a panel here, and panels carry text: their tint is at least this opaque, so that
// the text stays readable over a white or a black window alike.
constexpr double panelMaterialOpacity = 0.88;
} // namespace

QColor DockBackgroundView::panelMaterialColor(DockBackgroundMaterial material, ColorScheme scheme) {
    QColor colour = materialColor(material, scheme);
    colour.setAlphaF(float(std::max(double(colour.alphaF()), panelMaterialOpacity)));
    return colour;
}

QColor DockBackgroundView::materialColor(DockBackgroundMaterial material, ColorScheme scheme) {
    // Without a blur behind the window a material is a tint whose strength grows with its thickness.
    static constexpr double opacities[] = {0.45, 0.55, 0.7, 0.8, 0.9};
    const QColor base = scheme == ColorScheme::dark ? QColor(30, 30, 32) : QColor(246, 246, 246);
    return PanelPalette::scaledAlpha(base, opacities[std::clamp(int(material), 0, 4)]);
}

QColor DockBackgroundView::surfaceMaterialColor(DockBackgroundMaterial material, ColorScheme scheme) const {
    return m_surface == DockBackgroundSurface::panel ? panelMaterialColor(material, scheme)
                                                     : materialColor(material, scheme);
}

DockBackgroundView::Plan DockBackgroundView::plan() const {
    const DockBackgroundSurfaceModel model = m_configuration.resolved(m_surface);
    // The system colours follow the surroundings; an explicit scheme decides only the light film.
    const ColorScheme scheme = m_environmentScheme;
    const bool refraction = m_configuration.refraction(m_surface);
    Plan plan;
    if (model.backingOpacity > 0)
        plan.backing = PanelPalette::scaledAlpha(windowBackgroundColor(scheme), model.backingOpacity);

    switch (model.style) {
    case DockBackgroundStyle::frostedMaterial:
        plan.fill = Fill::material;
        plan.fillColor = surfaceMaterialColor(model.material, scheme);
        break;
    case DockBackgroundStyle::solidColor:
        plan.fill = Fill::solidColor;
        plan.fillColor = QColor::fromRgbF(float(std::clamp(model.solidColor.red, 0.0, 1.0)),
                                          float(std::clamp(model.solidColor.green, 0.0, 1.0)),
                                          float(std::clamp(model.solidColor.blue, 0.0, 1.0)), 1.0f);
        break;
    case DockBackgroundStyle::clear:
        plan.fill = Fill::clear;
        break;
    case DockBackgroundStyle::liquidGlass:
        // Glass first, then the older glass material, then the chosen public material.
        if (const auto glass = LiquidGlass::glass(model.glassFlavor, refraction)) {
            plan.fill = Fill::glass;
            plan.fillColor = glass->fill;
        } else if (const auto legacy = LiquidGlass::legacyMaterial(model.glassFlavor)) {
            plan.fill = Fill::legacyMaterial;
            plan.fillColor = legacy->fill;
        } else {
            plan.fill = Fill::material;
            plan.fillColor = surfaceMaterialColor(model.material, scheme);
        }
        break;
    }

    if (effectiveColorScheme() == ColorScheme::light && model.lightOverlayOpacity > 0)
        plan.lightFilm = PanelPalette::scaledAlpha(Qt::white, model.lightOverlayOpacity);

    if (model.borderWidth > 0 && model.borderOpacity > 0) {
        const auto rim =
            model.style == DockBackgroundStyle::liquidGlass ? LiquidGlass::focusBorderGlass(refraction) : std::nullopt;
        if (rim) {
            // The glass brings its own rim; the width only switches it on.
            plan.border = Border::glass;
            plan.borderColor = PanelPalette::scaledAlpha(rim->rim, model.borderOpacity);
            plan.borderWidth = 1;
        } else {
            plan.border = Border::stroke;
            plan.borderColor = PanelPalette::scaledAlpha(systemGrayColor(scheme), model.borderOpacity);
            plan.borderWidth = model.borderWidth;
        }
    }
    return plan;
}

QPainterPath DockBackgroundView::shape(const QRectF& rect, double cornerRadius) {
    const double radius = std::clamp(cornerRadius, 0.0, std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QBitmap DockBackgroundView::shapeMask(const QSize& size, double cornerRadius) {
    QBitmap mask(size);
    mask.clear();
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(shape(QRectF(QPointF(0, 0), QSizeF(size)), cornerRadius), Qt::color1);
    return mask;
}

QRegion DockBackgroundView::shapeRegion(const QRect& rect, double cornerRadius) {
    if (rect.isEmpty()) return {};
    const QSize size = rect.size();
    const double radius = std::clamp(cornerRadius, 0.0, std::min(size.width(), size.height()) / 2.0);
    // A long bar is its rounded ends with whole columns (rows) between them: only the ends are drawn, so that a bar
    // stretched anew on every frame costs no mask of its whole length.
    const int ends = 2 * int(std::ceil(radius)) + 4;
    const bool alongX = size.width() >= size.height();
    const int length = alongX ? size.width() : size.height();
    if (length <= ends) return QRegion(shapeMask(size, radius)).translated(rect.topLeft());
    const QSize shortSize = alongX ? QSize(ends, size.height()) : QSize(size.width(), ends);
    const QRegion cut(shapeMask(shortSize, radius));
    const int half = ends / 2;
    const int grown = length - ends;
    QRegion region;
    if (alongX) {
        region = (cut & QRect(0, 0, half, size.height())) | QRect(half, 0, grown, size.height()) |
                 (cut & QRect(half, 0, ends - half, size.height())).translated(grown, 0);
    } else {
        region = (cut & QRect(0, 0, size.width(), half)) | QRect(0, half, size.width(), grown) |
                 (cut & QRect(0, half, size.width(), ends - half)).translated(0, grown);
    }
    return region.translated(rect.topLeft());
}

void DockBackgroundView::paint(QPainter& painter, const QRectF& rect) const {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const Plan plan = this->plan();
    // The raster holds the same pixels only where its grid is the device's and it blends as the shapes would.
    const QTransform device = painter.deviceTransform();
    const QRectF placed = device.mapRect(rect);
    const QRect whole = placed.toRect();
    if (device.type() > QTransform::TxTranslate || QRectF(whole) != placed || painter.opacity() != 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        paintShapes(painter, rect, plan);
        return;
    }
    const QImage& raster = cachedRaster(plan, whole.size());
    painter.save();
    painter.resetTransform();
    painter.drawImage(whole.topLeft(), raster);
    painter.restore();
}

const QImage& DockBackgroundView::cachedRaster(const Plan& plan, const QSize& size) const {
    // The few looks drawn lately (a dock bar, its pills): a look is drawn again only when it or its size changes.
    // A resize animation draws a look at every size on its way, so the cache is bounded in bytes too, the latest
    // look always kept.
    struct Entry {
        Plan plan;
        double cornerRadius = 0;
        DockBackgroundDrawingMode mode = DockBackgroundDrawingMode::translucent;
        platform::ColorScheme scheme = platform::ColorScheme::dark;
        QImage raster;
    };
    static std::vector<Entry> entries;
    constexpr size_t kept = 8;
    constexpr qsizetype keptBytes = qsizetype(4) * 1024 * 1024;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->raster.size() != size || it->cornerRadius != m_cornerRadius || it->mode != m_mode ||
            it->scheme != m_environmentScheme || !(it->plan == plan))
            continue;
        // The latest first, so the dock's own look is found at once.
        std::rotate(entries.begin(), it, it + 1);
        return entries.front().raster;
    }
    QImage raster(size, QImage::Format_ARGB32_Premultiplied);
    raster.fill(Qt::transparent);
    {
        QPainter drawing(&raster);
        paintShapes(drawing, QRectF(QPointF(0, 0), QSizeF(size)), plan);
    }
    if (entries.size() == kept) entries.pop_back();
    entries.insert(entries.begin(), Entry{plan, m_cornerRadius, m_mode, m_environmentScheme, std::move(raster)});
    qsizetype bytes = 0;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        bytes += it->raster.sizeInBytes();
        if (bytes > keptBytes && it != entries.begin()) {
            entries.erase(it, entries.end());
            break;
        }
    }
    return entries.front().raster;
}

void DockBackgroundView::paintShapes(QPainter& painter, const QRectF& rect, const Plan& plan) const {
    const QPainterPath outline = shape(rect, m_cornerRadius);
    painter.save();
    const bool opaque = m_mode == DockBackgroundDrawingMode::opaque;
    // Opaque: an aliased base that covers exactly the pixels of shapeMask, and aliased layers on it, so
    // that no pixel inside is translucent and none outside is touched.
    painter.setRenderHint(QPainter::Antialiasing, !opaque);
    if (opaque) painter.fillPath(outline, windowBackgroundColor(m_environmentScheme));
    if (plan.backing) painter.fillPath(outline, *plan.backing);
    if (plan.fill != Fill::clear) painter.fillPath(outline, plan.fillColor);
    if (plan.lightFilm) painter.fillPath(outline, *plan.lightFilm);
    if (plan.border != Border::none) {
        const double half = plan.borderWidth / 2;
        const QRectF inner = rect.adjusted(half, half, -half, -half);
        if (inner.width() > 0 && inner.height() > 0) {
            QPen pen(plan.borderColor, plan.borderWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            pen.setMiterLimit(10);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(shape(inner, std::max(0.0, m_cornerRadius - half)));
        }
    }
    painter.restore();
}

} // namespace quayline
