#include "dock/bar/DockNodeLayer.h"

#include "dock/bar/DockNode.h"
#include "kit/PainterPixelScale.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <typeinfo>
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
    return painterPixelScale(painter);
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

namespace {

// Where a visible node and its subtree draw, in its own coordinates: a layer what its raster covers, a node that
// draws nothing of its own (or restores what it changes) its bounds with what its children draw; none for a node
// that may draw anywhere.
std::optional<QRectF> drawnRect(const DockNode& node) {
    if (node.cachesLayer()) return node.coveredBounds();
    if (node.paintChangesPainter()) return std::nullopt;
    QRectF drawn = node.drawsNothingOfItsOwn() ? QRectF() : node.bounds();
    for (const std::unique_ptr<DockNode>& child : node.children()) {
        if (child->isHidden()) continue;
        const std::optional<QRectF> inner = drawnRect(*child);
        if (!inner) return std::nullopt;
        if (inner->isEmpty()) continue;
        QRectF placed = DockNodeLayer::placement(*child).mapRect(*inner);
        if (node.clipsChildren()) placed &= node.bounds();
        drawn = drawn.isEmpty() ? placed : drawn.united(placed);
    }
    return drawn;
}

constexpr int stripRows = 64;

bool fits(const QImage& image, const QSize& pixels, double density) {
    return !image.isNull() && image.width() >= pixels.width() && image.height() >= pixels.height() &&
           image.devicePixelRatio() == density;
}

// Keeps `image` at least `pixels` large at `density`. It grows in steps and never shrinks, so that the ends' reach
// changing from frame to frame takes nothing from the heap.
void sizeFor(QImage& image, const QSize& pixels, double density) {
    if (fits(image, pixels, density)) return;
    const auto step = [](int have, int need) { return std::max(have, (need + 63) / 64 * 64); };
    image = QImage(step(image.width(), pixels.width()), step(image.height(), pixels.height()),
                   QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(density);
}

// The same with a painter held open on it, its top left `pixels` clear, drawing with `hints` (those of the painter
// the image goes to, so that what crosses into a faded end is drawn as beside it).
QPainter& openOn(QImage& image, std::unique_ptr<QPainter>& painter, const QSize& pixels, double density,
                 QPainter::RenderHints hints) {
    if (!fits(image, pixels, density) || !painter) {
        painter.reset();
        sizeFor(image, pixels, density);
        painter = std::make_unique<QPainter>(&image);
    }
    // Only what is used now: the rest of a grown image is never drawn.
    for (int y = 0; y < pixels.height(); ++y)
        std::memset(image.scanLine(y), 0, std::size_t(pixels.width()) * sizeof(QRgb));
    painter->setWorldTransform(QTransform());
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setOpacity(1);
    painter->setRenderHints(~hints, false);
    painter->setRenderHints(hints);
    return *painter;
}

// The node's coordinates to the pixels of an image whose top left lies at `origin`, at `scale` pixels per point.
QTransform toPixelsOf(const QPoint& origin, double scale) {
    return QTransform::fromTranslate(-origin.x(), -origin.y()) * QTransform::fromScale(scale, scale);
}

// Draws the top left `pixels` of `image` (at its density) at `topLeft`, in strips of at most 64 rows: Qt hands a
// taller blend to its thread pool, which takes from the heap and costs more than it saves at these sizes.
void drawInStrips(QPainter& painter, const QPointF& topLeft, const QImage& image, const QSize& pixels) {
    const double density = image.devicePixelRatio();
    for (int y = 0; y < pixels.height(); y += stripRows) {
        const int rows = std::min(stripRows, pixels.height() - y);
        painter.drawImage(QRectF(topLeft + QPointF(0, y / density), QSizeF(pixels.width(), rows) / density), image,
                          QRectF(0, y, pixels.width(), rows));
    }
}

QSize pixelsOf(const QRect& rect, double scale) {
    return {int(std::ceil(rect.width() * scale)), int(std::ceil(rect.height() * scale))};
}

} // namespace

DockNodeLayer::MaskedPaint::MaskedPaint() = default;

DockNodeLayer::MaskedPaint::~MaskedPaint() = default;

bool DockNodeLayer::collectUnits(const DockNode& node, const QTransform& toMasked, const QRectF& whole,
                                 std::vector<MaskedPaint::Unit>& units) {
    for (const DockNode* child : node.paintOrder()) {
        if (child->isHidden() || child->opacity() <= 0) continue;
        const QTransform placed = placement(*child) * toMasked;
        // A node that only holds others is looked through, so that its children are sorted one by one.
        if (!child->cachesLayer() && child->drawsNothingOfItsOwn() && !child->paintChangesPainter() &&
            child->opacity() == 1 && !child->clipsChildren()) {
            if (!collectUnits(*child, placed, whole, units)) return false;
            continue;
        }
        const std::optional<QRectF> drawn = drawnRect(*child);
        if (!drawn) return false;
        if (drawn->isEmpty()) continue;
        const QRectF inMasked = placed.mapRect(*drawn);
        if (!inMasked.intersects(whole)) continue;
        units.push_back({child, placed, inMasked, -1});
    }
    return true;
}

void DockNodeLayer::paintChildrenMasked(const DockNode& node, QPainter& painter, const QRectF& area,
                                        std::span<const QRectF> fadedBands, bool maskChanged, const MaskFill& fillMask,
                                        MaskedPaint& kept) {
    // On whole points, so that each image's pixels land on the target's and the pieces meet without a seam.
    const QRect cut = area.toAlignedRect();
    QRect whole = cut;
    // A repaint of one cell renders only that part of the faded ends.
    if (painter.hasClipping()) whole &= painter.clipBoundingRect().toAlignedRect();
    // The bands where they are drawn now, and the whole of each for its mask.
    QRect bands[2];
    QRect maskBands[2];
    std::size_t count = 0;
    for (const QRectF& band : fadedBands) {
        const QRect aligned = band.toAlignedRect() & cut;
        if (count == 2 || (aligned & whole).isEmpty()) continue;
        maskBands[count] = aligned;
        bands[count++] = aligned & whole;
    }
    if (count == 0) {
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
    // What reaches a faded end (or what meets that) goes through the end's image; the rest lies inside the
    // rectangle and is drawn directly, without a clip.
    std::vector<MaskedPaint::Unit>& units = kept.m_units;
    units.clear();
    QRect reach[2] = {bands[0], count > 1 ? bands[1] : QRect()};
    bool sorted = collectUnits(node, QTransform(), QRectF(whole), units);
    for (bool grown = sorted; grown;) {
        grown = false;
        for (MaskedPaint::Unit& unit : units) {
            if (unit.end >= 0) continue;
            for (std::size_t k = 0; k < count; ++k) {
                if (!unit.drawn.intersects(QRectF(reach[k]))) continue;
                unit.end = int(k);
                reach[k] |= unit.drawn.toAlignedRect() & whole;
                grown = true;
                break;
            }
        }
    }
    if (sorted) {
        for (const MaskedPaint::Unit& unit : units)
            if (unit.end < 0 && !QRectF(cut).contains(unit.drawn)) sorted = false;
        sorted = sorted && !reach[0].intersects(reach[1]);
    }
    if (!sorted) {
        paintChildrenMaskedClipped(node, painter, whole, std::span<const QRect>(bands, count), fillMask, kept);
        skipChildren(painter);
        return;
    }
    const QTransform parent = painter.worldTransform();
    for (const MaskedPaint::Unit& unit : units) {
        if (unit.end >= 0) continue;
        painter.setWorldTransform(unit.toMasked * parent);
        unit.node->paintTree(painter);
    }
    painter.setWorldTransform(parent);
    const double scale = pixelScale(painter);
    for (std::size_t k = 0; k < count; ++k) {
        MaskedPaint::End& end = kept.m_ends[k];
        const QPointF origin = reach[k].topLeft();
        const QSize pixels = pixelsOf(reach[k], scale);
        QPainter& drawing = openOn(end.image, end.painter, pixels, scale, painter.renderHints());
        const QTransform base = QTransform::fromTranslate(-origin.x(), -origin.y());
        bool drawn = false;
        for (const MaskedPaint::Unit& unit : units) {
            if (unit.end != int(k)) continue;
            drawing.setWorldTransform(unit.toMasked * base);
            unit.node->paintTree(drawing);
            drawn = true;
        }
        if (!drawn) continue;
        const QSize maskPixels = pixelsOf(maskBands[k], scale);
        if (maskChanged || end.maskBand != maskBands[k] || end.maskScale != scale || end.mask.isNull()) {
            end.maskBand = maskBands[k];
            end.maskScale = scale;
            sizeFor(end.mask, maskPixels, scale);
            fillMask(end.mask, maskPixels, toPixelsOf(maskBands[k].topLeft(), scale));
        }
        drawing.setWorldTransform(QTransform());
        drawing.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        drawInStrips(drawing, QPointF(maskBands[k].topLeft()) - origin, end.mask, maskPixels);
        drawing.setCompositionMode(QPainter::CompositionMode_SourceOver);
        drawInStrips(painter, origin, end.image, pixels);
    }
    skipChildren(painter);
}

void DockNodeLayer::paintChildrenMaskedClipped(const DockNode& node, QPainter& painter, const QRect& whole,
                                               std::span<const QRect> bands, const MaskFill& fillMask,
                                               MaskedPaint& kept) {
    // The rest is drawn through a clip, each faded end through its image.
    QRegion direct(whole);
    for (const QRect& band : bands)
        direct -= QRegion(band);
    if (!direct.isEmpty()) {
        painter.save();
        painter.setClipRegion(direct, Qt::IntersectClip);
        paintChildrenOnto(node, painter);
        painter.restore();
    }
    const double scale = pixelScale(painter);
    for (std::size_t i = 0; i < bands.size() && i < 2; ++i) {
        const QRect& band = bands[i];
        MaskedPaint::End& end = kept.m_ends[i];
        // Drawn through a painter of its own at one pixel per pixel: the kept image goes.
        end.painter.reset();
        end.image = QImage();
        QImage& layer = end.image;
        renderChildrenInto(layer, node, band, scale);
        if (layer.isNull()) continue;
        // The same mask as the kept ends take, so that both forms look alike.
        sizeFor(end.mask, layer.size(), scale);
        fillMask(end.mask, layer.size(), toPixelsOf(band.topLeft(), scale));
        end.maskBand = QRect();
        {
            QPainter masking(&layer);
            masking.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            masking.drawImage(QRectF(QPointF(0, 0), QSizeF(layer.size())), end.mask,
                              QRectF(QPointF(0, 0), QSizeF(layer.size())));
        }
        painter.drawImage(QRectF(band.topLeft(), QSizeF(layer.width() / scale, layer.height() / scale)), layer);
    }
}

void DockNodeLayer::skipChildren(QPainter&) {
    DockNode::skipChildPass();
}

void DockNodeLayer::desaturate(QImage& image) {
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
