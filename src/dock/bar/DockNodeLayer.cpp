#include "dock/bar/DockNodeLayer.h"

#include "dock/bar/DockNode.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace quayline {

namespace {

// One box-blur pass over an alpha plane, along rows (stride 1) or columns (stride width).
void boxPass(std::vector<float>& plane, int width, int height, int radius, bool horizontal) {
    if (radius <= 0) return;
    const int lines = horizontal ? height : width;
    const int count = horizontal ? width : height;
    const int step = horizontal ? 1 : width;
    std::vector<float> line(static_cast<std::size_t>(count));
    for (int l = 0; l < lines; ++l) {
        const int base = horizontal ? l * width : l;
        for (int i = 0; i < count; ++i)
            line[std::size_t(i)] = plane[std::size_t(base + i * step)];
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            if (i >= 0 && i < count) sum += line[std::size_t(i)];
        const float norm = 1.0f / float(2 * radius + 1);
        for (int i = 0; i < count; ++i) {
            plane[std::size_t(base + i * step)] = sum * norm;
            const int out = i - radius;
            const int in = i + radius + 1;
            if (out >= 0) sum -= line[std::size_t(out)];
            if (in < count) sum += line[std::size_t(in)];
        }
    }
}

void paintChildrenOnto(const DockNode& node, QPainter& painter) {
    // A child's tree restores what else it changes: only the placement is undone here.
    const QTransform parent = painter.worldTransform();
    for (const DockNode* child : node.paintOrder()) {
        if (child->isHidden()) continue;
        painter.setWorldTransform(DockNodeLayer::placement(*child) * parent);
        child->paintTree(painter);
    }
    painter.setWorldTransform(parent);
}

// Whether what the visible children of `node` draw lies inside `rect` (coordinates of `toRect`'s target). A layer
// draws nothing outside its painted bounds; a node that draws something of its own may draw anywhere.
bool drawsInside(const DockNode& node, const QTransform& toRect, const QRectF& rect) {
    for (const std::unique_ptr<DockNode>& child : node.children()) {
        if (child->isHidden()) continue;
        const QTransform placed = DockNodeLayer::placement(*child) * toRect;
        const QRectF drawn = child->cachesLayer() ? child->coveredBounds() : child->paintedBounds();
        if (!drawn.isEmpty() && !rect.contains(placed.mapRect(drawn))) return false;
        if (child->cachesLayer()) continue;
        if (child->paintChangesPainter() || !drawsInside(*child, placed, rect)) return false;
    }
    return true;
}

} // namespace

QTransform DockNodeLayer::placement(const DockNode& child) {
    return child.transform() * QTransform::fromTranslate(child.frame().x(), child.frame().y());
}

double DockNodeLayer::pixelScale(const QPainter& painter) {
    const QTransform world = painter.worldTransform();
    const double transformScale = std::max(std::hypot(world.m11(), world.m12()), std::hypot(world.m21(), world.m22()));
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return std::max(transformScale, 1e-3) * ratio;
}

QImage DockNodeLayer::renderChildren(const DockNode& node, const QRectF& area, double scale) {
    QImage layer;
    renderChildrenInto(layer, node, area, scale);
    return layer;
}

void DockNodeLayer::renderChildrenInto(QImage& layer, const DockNode& node, const QRectF& area, double scale) {
    const QSize pixels(int(std::ceil(area.width() * scale)), int(std::ceil(area.height() * scale)));
    if (pixels.isEmpty()) {
        layer = QImage();
        return;
    }
    if (layer.size() != pixels || layer.format() != QImage::Format_ARGB32_Premultiplied)
        layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    painter.translate(-area.topLeft());
    // Children outside the layer can tell from the clip that they need not draw.
    painter.setClipRect(area);
    paintChildrenOnto(node, painter);
}

void DockNodeLayer::paintChildrenMasked(const DockNode& node, QPainter& painter, const QRectF& area,
                                        const std::vector<QRectF>& fadedBands,
                                        const std::function<void(QPainter&)>& paintMask) {
    // On whole points, so that each image's pixels land on the target's and the pieces meet without a seam.
    const QRect cut = area.toAlignedRect();
    QRect whole = cut;
    // A repaint of one cell renders only that part of the faded ends.
    if (painter.hasClipping()) whole &= painter.clipBoundingRect().toAlignedRect();
    const bool faded = std::any_of(fadedBands.begin(), fadedBands.end(),
                                   [&whole](const QRectF& band) { return !(band.toAlignedRect() & whole).isEmpty(); });
    if (!faded) {
        // Nothing fades: the children are drawn directly, cut only where they reach past the rectangle.
        if (drawsInside(node, QTransform(), cut)) {
            paintChildrenOnto(node, painter);
        } else {
            painter.save();
            painter.setClipRect(cut, Qt::IntersectClip);
            paintChildrenOnto(node, painter);
            painter.restore();
        }
        skipChildren(painter);
        return;
    }
    QRegion direct(whole);
    std::vector<QRect> bands;
    for (const QRectF& band : fadedBands) {
        const QRect aligned = band.toAlignedRect() & whole;
        if (aligned.isEmpty()) continue;
        bands.push_back(aligned);
        direct -= QRegion(aligned);
    }
    if (!direct.isEmpty()) {
        painter.save();
        painter.setClipRegion(direct, Qt::IntersectClip);
        paintChildrenOnto(node, painter);
        painter.restore();
    }
    const double scale = pixelScale(painter);
    // One image per faded end, kept from paint to paint (main thread only, like all painting); taken out while in
    // use, so that a masked row within the children draws into images of its own.
    static std::vector<QImage> scratch;
    if (scratch.size() < bands.size()) scratch.resize(bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const QRect& band = bands[i];
        QImage layer = std::move(scratch[i]);
        renderChildrenInto(layer, node, band, scale);
        if (layer.isNull()) continue;
        {
            QPainter masking(&layer);
            masking.scale(scale, scale);
            masking.translate(-QPointF(band.topLeft()));
            masking.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            paintMask(masking);
        }
        painter.drawImage(QRectF(band.topLeft(), QSizeF(layer.width() / scale, layer.height() / scale)), layer);
        scratch[i] = std::move(layer);
    }
    skipChildren(painter);
}

void DockNodeLayer::skipChildren(QPainter&) {
    DockNode::skipChildPass();
}

QImage DockNodeLayer::desaturated(QImage image) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            // Premultiplied channels stay premultiplied under a weighted sum.
            const int grey = (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
            line[x] = qRgba(grey, grey, grey, qAlpha(pixel));
        }
    }
    return image;
}

QImage DockNodeLayer::shadow(const QImage& image, double radius, double scale, const QColor& color) {
    if (image.isNull()) return {};
    const int width = image.width();
    const int height = image.height();
    std::vector<float> alpha(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[std::size_t(y * width + x)] = float(qAlpha(line[x])) / 255.0f;
    }
    // Three box passes come close to a Gaussian of about half the radius.
    const int box = int(std::round(radius * scale / 2));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(alpha, width, height, box, true);
        boxPass(alpha, width, height, box, false);
    }
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    const double a = color.alphaF();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double coverage = std::clamp(double(alpha[std::size_t(y * width + x)]) * a, 0.0, 1.0);
            const int value = int(std::round(coverage * 255));
            line[x] =
                qRgba(int(color.red() * coverage), int(color.green() * coverage), int(color.blue() * coverage), value);
        }
    }
    return result;
}

} // namespace quayline
