#include "dock/magnification/GenieLayer.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace quayline {

namespace {

using Edge = GenieEffect::Edge;

bool runsAlong(Edge edge) {
    return edge == Edge::bottom || edge == Edge::top;
}

// The band of the image in unit coordinates measured from its top left corner.
QRectF unitBand(Edge edge, double a, double b) {
    switch (edge) {
    case Edge::bottom:
        return {0, a, 1, b - a};
    case Edge::top:
        return {0, 1 - b, 1, b - a};
    case Edge::left:
        return {1 - b, 0, b - a, 1};
    case Edge::right:
        return {a, 0, b - a, 1};
    }
    return {};
}

// Exchanges x and y: a dock at the left or right is drawn like one at the top or bottom, turned.
const QTransform swapAxes(0, 1, 1, 0, 0, 0);

// Writes the top left `size` of `from` into `to` with x and y exchanged. Both hold 32-bit pixels.
void transposeInto(const QImage& from, const QSize& size, QImage& to) {
    GenieStripRows::transpose(reinterpret_cast<const quint32*>(from.constBits()), from.bytesPerLine() / 4,
                              reinterpret_cast<quint32*>(to.bits()), to.bytesPerLine() / 4, size.height(),
                              size.width());
}

// Makes `buffer` hold at least `size`: it grows for a larger frame, and one far larger than needed is let go
// so that a single outsized frame does not stay allocated. False where no image of that size can be made.
bool fitBuffer(QImage& buffer, const QSize& size) {
    const qint64 needed = qint64(size.width()) * size.height();
    const qint64 held = qint64(buffer.width()) * buffer.height();
    const bool outsized = held > 4 * needed;
    if (outsized || buffer.width() < size.width() || buffer.height() < size.height())
        buffer = QImage(outsized ? size : size.expandedTo(buffer.size()), QImage::Format_ARGB32_Premultiplied);
    return !buffer.isNull();
}

// The pixels the painter can reach, in its device's pixels: the device, cut to the clip where one is set.
QRectF reachOf(const QPainter& painter) {
    const QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    if (!device) return {};
    // The engine paints into pixels: a widget's backing store or an image, both sized in device pixels.
    QRectF reach(0, 0, device->width(), device->height());
    if (painter.hasClipping()) reach &= painter.deviceTransform().mapRect(painter.clipBoundingRect());
    return reach;
}

bool isOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        quint32 all = 0xff000000u;
        for (int x = 0; x < image.width(); ++x)
            all &= line[x];
        if (all != 0xff000000u) return false;
    }
    return true;
}

// Sets the fourth byte of every pixel of an opaque picture, which the rows read as its alpha.
void setOpaqueBytes(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xff000000u;
    }
}

// The image turned to match the rows it is drawn in, in pixels the rows can blend: premultiplied, or opaque
// (Format_RGB32 with 0xff in its fourth byte, as in premultiplied pixels, so it is kept without a copy). Not
// every source of an opaque picture sets that byte: one that leaves it out is given it here, once per picture.
QImage rowImageOf(const QImage& image, GenieEffect::Edge edge) {
    if (image.isNull()) return image;
    QImage pixels = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32
                        ? image
                        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const bool rgb32 = pixels.format() == QImage::Format_RGB32;
    if (runsAlong(edge)) {
        if (rgb32 && !isOpaque(pixels)) setOpaqueBytes(pixels); // a copy, only for such a picture
        return pixels;
    }
    QImage turned(pixels.height(), pixels.width(), pixels.format());
    transposeInto(pixels, pixels.size(), turned);
    if (rgb32) setOpaqueBytes(turned);
    // Rows drawn down the display read less of it under an opaque picture: say so in the format, which a
    // premultiplied picture opaque everywhere already holds, bit for bit.
    if (turned.format() == QImage::Format_ARGB32_Premultiplied && isOpaque(turned))
        turned.reinterpretAsFormat(QImage::Format_RGB32);
    return turned;
}

} // namespace

std::uint64_t GenieLayer::nextRevision() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

void GenieLayer::configureStrips(const QImage& image, const GenieEffect& effect, bool startCollapsed) {
    m_revision = nextRevision();
    m_effect = effect;
    m_image = image;
    m_rowImage = rowImageOf(image, effect.edge);
    m_beginTime.reset();
    m_strips.clear();
    const int count = effect.stripCount();
    const double start = startCollapsed ? 1 : 0;
    const QSizeF source = effect.source.size();
    m_strips.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        Strip strip;
        strip.from = double(i) / count;
        strip.to = double(i + 1) / count;
        const QRectF unit = unitBand(effect.edge, strip.from, strip.to);
        strip.imageRect = QRectF(unit.x() * image.width(), unit.y() * image.height(), unit.width() * image.width(),
                                 unit.height() * image.height());
        const double share = strip.to - strip.from;
        strip.size = runsAlong(effect.edge) ? QSizeF(source.width(), share * source.height())
                                            : QSizeF(share * source.width(), source.height());
        strip.transform =
            genieTransform(effect.quad(strip.from, strip.to, start), strip.size.width(), strip.size.height());
        m_strips.push_back(std::move(strip));
    }
}

void GenieLayer::replaceImage(const QImage& image) {
    if (!m_image.isNull() && image.size() != m_image.size()) {
        // Keep each strip on its band of the window when the new picture has another pixel size.
        const double sx = double(image.width()) / std::max(1, m_image.width());
        const double sy = double(image.height()) / std::max(1, m_image.height());
        for (Strip& strip : m_strips)
            strip.imageRect = QRectF(strip.imageRect.x() * sx, strip.imageRect.y() * sy, strip.imageRect.width() * sx,
                                     strip.imageRect.height() * sy);
    }
    m_image = image;
    if (m_effect) m_rowImage = rowImageOf(image, m_effect->edge);
}

void GenieLayer::playGenie(bool reversed, double beginTime) {
    if (!m_effect) return;
    m_revision = nextRevision();
    for (Strip& strip : m_strips) {
        strip.keyframes.clear();
        strip.keyframes.reserve(keyframeCount);
        for (int k = 0; k < keyframeCount; ++k) {
            const double t = double(k) / (keyframeCount - 1);
            const double progress = reversed ? 1 - t : t;
            strip.keyframes.push_back(genieTransform(m_effect->quad(strip.from, strip.to, progress), strip.size.width(),
                                                     strip.size.height()));
        }
        strip.transform = strip.keyframes.back();
    }
    m_beginTime = beginTime;
}

int GenieLayer::keyframeAt(double now) const {
    if (!m_beginTime) return keyframeCount - 1;
    const double elapsed = now - *m_beginTime;
    if (!(elapsed > 0)) return 0;
    const double step = std::floor(elapsed / duration * (keyframeCount - 1));
    return int(std::min(step, double(keyframeCount - 1)));
}

bool GenieLayer::isFinished(double now) const {
    return m_beginTime && now - *m_beginTime >= duration;
}

GenieLayer::Pose GenieLayer::poseAt(double now) const {
    return {m_revision, m_beginTime ? keyframeAt(now) : -1};
}

const GenieLayer::Shape& GenieLayer::shapeAt(double now) const {
    const Pose pose = poseAt(now);
    if (!m_shape || m_shape->first != pose) {
        // Into the last pose's buffers: a frame makes no outline of its own.
        if (!m_shape) m_shape.emplace(Pose{}, Shape{});
        auto& [shown, shape] = *m_shape;
        shown = pose;
        computeOutline(now, shape.outline);
        shape.cover = coverOf(shape.outline);
        shape.bounds = computeBounds(now);
    }
    return m_shape->second;
}

const QTransform& GenieLayer::transformAt(const Strip& strip, double now) const {
    if (!m_beginTime || strip.keyframes.empty()) return strip.transform;
    return strip.keyframes[std::size_t(keyframeAt(now))];
}

void GenieLayer::paint(QPainter& painter, double now) const {
    if (m_strips.empty()) return;
    const Shape& shape = shapeAt(now);
    const QTransform device = painter.deviceTransform();
    const bool along = runsAlong(m_effect->edge);
    const bool upright = device.type() <= QTransform::TxScale;
    // Row space: device pixels, with rows along the dock edge (turned for a dock at the left or right).
    const double deviceScale = std::sqrt(std::abs(device.determinant()));
    const QTransform base = upright ? device : QTransform::fromScale(deviceScale, deviceScale);
    const QTransform toRows = along ? base : base * swapAxes;
    m_rowStrips.resize(m_strips.size());
    for (std::size_t i = 0; i < m_strips.size(); ++i) {
        const Strip& strip = m_strips[i];
        GenieStripRows::Strip& turned = m_rowStrips[i];
        if (along) {
            turned = {strip.size, strip.imageRect, transformAt(strip, now) * toRows};
        } else {
            const QRectF& band = strip.imageRect;
            turned = {strip.size.transposed(), QRectF(band.y(), band.x(), band.height(), band.width()),
                      swapAxes * transformAt(strip, now) * toRows};
        }
    }
    m_rows.layOut(m_rowStrips);
    if (m_rows.isEmpty()) return;
    const double scale = std::sqrt(std::abs(toRows.determinant()));
    const QPointF offset = toRows.map(shadowOffset) - toRows.map(QPointF(0, 0));

    painter.save();
    if (upright && drawInPlace(painter, along, scale, offset)) {
        if (m_rows.hasProjective()) {
            painter.setTransform(toRows.inverted() * painter.transform());
            m_rows.paintProjective(painter, m_rowImage, m_rowStrips);
        }
        painter.restore();
        return;
    }
    // Drawn along the rows first, then turned back onto the display in one copy.
    // Only as far as the painter reaches: a frame from another process can be any size.
    const QRectF reach = (device.inverted() * toRows).mapRect(reachOf(painter));
    const QRect area = (toRows.mapRect(shape.bounds) & reach).toAlignedRect();
    if (area.isEmpty() || !fitBuffer(m_canvas, area.size())) {
        painter.restore();
        return;
    }
    for (int y = 0; y < area.height(); ++y)
        std::fill_n(reinterpret_cast<quint32*>(m_canvas.scanLine(y)), area.width(), 0u);
    m_rows.render(
        {reinterpret_cast<quint32*>(m_canvas.bits()), 1, m_canvas.bytesPerLine() / 4, area.topLeft(), &area, 1, area},
        m_rowImage, m_rowStrips, scale, offset);
    if (m_rows.hasProjective()) {
        QPainter canvas(&m_canvas);
        canvas.translate(-area.topLeft());
        m_rows.paintProjective(canvas, m_rowImage, m_rowStrips);
    }
    const QImage* shown = &m_canvas;
    QRect placed = area;
    if (!along) {
        // Qt blends a turned image pixel by pixel, slowly; a plain copy after turning it here is far cheaper.
        const QSize turned = area.size().transposed();
        if (!fitBuffer(m_turned, turned)) {
            painter.restore();
            return;
        }
        transposeInto(m_canvas, area.size(), m_turned);
        shown = &m_turned;
        placed = QRect(area.y(), area.x(), turned.width(), turned.height());
    }
    painter.setTransform(QTransform::fromTranslate(placed.x(), placed.y()) * base.inverted() * painter.transform());
    // Pixel for pixel unless the painter itself is turned.
    painter.setRenderHint(QPainter::Antialiasing, !upright);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !upright);
    painter.drawImage(QPointF(0, 0), *shown, QRectF(QPoint(0, 0), placed.size()));
    painter.restore();
}

bool GenieLayer::drawInPlace(QPainter& painter, bool along, double scale, QPointF offset) const {
    // Straight into the pixels where nothing Qt would do on the way changes them: an image of 32-bit pixels,
    // blended onto at full opacity, inside the clip that Qt itself would keep to.
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return false;
    auto* image = static_cast<QImage*>(engine->paintDevice());
    if ((image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32) ||
        !image->isDetached() || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1.0)
        return false;
    const QRect pixels = image->rect();
    QRegion clip = engine->systemClip();
    if (painter.hasClipping()) {
        const QRegion own = painter.deviceTransform().map(painter.clipRegion());
        clip = clip.isEmpty() ? own : clip & own;
    }
    // Row space exchanges x and y for rows that run down the display: a rectangle's corner too, not only its size.
    const auto toRows = [along](const QRect& rect) {
        return along ? rect : QRect(rect.top(), rect.left(), rect.height(), rect.width());
    };
    m_clip.clear();
    const auto keep = [&](const QRect& rect) {
        if (const QRect shown = rect & pixels; !shown.isEmpty()) m_clip.push_back(toRows(shown));
    };
    if (!painter.hasClipping() && clip.isEmpty())
        keep(pixels);
    else
        for (const QRect& rect : clip)
            keep(rect);
    const qsizetype line = image->bytesPerLine() / 4;
    m_rows.render({reinterpret_cast<quint32*>(image->bits()), along ? 1 : line, along ? line : 1, QPoint(0, 0),
                   m_clip.data(), int(m_clip.size()), toRows(pixels)},
                  m_rowImage, m_rowStrips, scale, offset);
    return true;
}

QPolygonF GenieLayer::outlineAt(double now) const {
    return shapeAt(now).outline;
}

void GenieLayer::computeOutline(double now, QPolygonF& outline) const {
    outline.clear();
    if (m_strips.empty()) return;
    struct Side {
        int a, b; // corners (top left, top right, bottom right, bottom left) at the fractions from and to
    };
    Side low{0, 3};
    Side high{1, 2};
    switch (m_effect->edge) {
    case Edge::bottom:
        break;
    case Edge::top:
        low = {3, 0}, high = {2, 1};
        break;
    case Edge::left:
        low = {1, 0}, high = {2, 3};
        break;
    case Edge::right:
        low = {0, 1}, high = {3, 2};
        break;
    }
    const auto corner = [&](const Strip& strip, int index) {
        const QRectF own(QPointF(0, 0), strip.size);
        const QPointF corners[4] = {own.topLeft(), own.topRight(), own.bottomRight(), own.bottomLeft()};
        return transformAt(strip, now).map(corners[index]);
    };
    outline.reserve(int(m_strips.size()) * 4);
    for (const Strip& strip : m_strips)
        outline << corner(strip, low.a) << corner(strip, low.b);
    for (auto it = m_strips.rbegin(); it != m_strips.rend(); ++it)
        outline << corner(*it, high.b) << corner(*it, high.a);
}

QRegion GenieLayer::coverAt(double now) const {
    return shapeAt(now).cover;
}

QRegion GenieLayer::coverOf(const QPolygonF& outline) const {
    if (outline.size() < 3) return {};
    const QRectF bounds = outline.boundingRect();
    // X shapes and Qt's raster reach 2^15 pixels either way: rows past that are left out.
    constexpr double limit = 32767;
    if (!(bounds.bottom() > -limit) || !(bounds.top() < limit)) return {};
    const int top = int(std::floor(std::max(bounds.top(), -limit)));
    const int rows = int(std::ceil(std::min(bounds.bottom(), limit))) - top + 1;
    // Where each row's centre line crosses the outline, leftmost and rightmost.
    std::vector<double>& low = m_coverScratch.low;
    std::vector<double>& high = m_coverScratch.high;
    low.assign(std::size_t(rows), std::numeric_limits<double>::infinity());
    high.assign(std::size_t(rows), -std::numeric_limits<double>::infinity());
    for (qsizetype i = 0; i < outline.size(); ++i) {
        const QPointF& a = outline[i];
        const QPointF& b = outline[(i + 1) % outline.size()];
        const double y0 = std::min(a.y(), b.y());
        const double y1 = std::max(a.y(), b.y());
        if (y1 - y0 < 1e-9) continue;
        const int last = top + rows - 1;
        for (int row = std::max(int(std::ceil(std::max(y0, -limit) - 0.5)), top); row + 0.5 < y1 && row <= last;
             ++row) {
            const double y = row + 0.5;
            if (y < y0) continue;
            const double x = a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y());
            const std::size_t at = std::size_t(row - top);
            low[at] = std::min(low[at], x);
            high[at] = std::max(high[at], x);
        }
    }
    // A pixel is in when its centre is; rows with the same span make one rectangle.
    std::vector<QRect>& rects = m_coverScratch.rects;
    rects.clear();
    for (int index = 0; index < rows; ++index) {
        if (!(high[std::size_t(index)] > low[std::size_t(index)])) continue;
        const int left = int(std::ceil(std::max(low[std::size_t(index)], -limit) - 0.5));
        const int right = int(std::floor(std::min(high[std::size_t(index)], limit) - 0.5));
        if (right < left) continue;
        const QRect row(left, top + index, right - left + 1, 1);
        if (!rects.empty() && rects.back().left() == row.left() && rects.back().right() == row.right() &&
            rects.back().bottom() + 1 == row.top())
            rects.back().setBottom(row.bottom());
        else
            rects.push_back(row);
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

QRectF GenieLayer::boundsAt(double now) const {
    return shapeAt(now).bounds;
}

QRectF GenieLayer::computeBounds(double now) const {
    QRectF bounds;
    for (const Strip& strip : m_strips)
        bounds |= transformAt(strip, now).mapRect(QRectF(QPointF(0, 0), strip.size));
    if (bounds.isNull()) return bounds;
    const double margin = shadowRadius;
    return bounds.united(bounds.translated(shadowOffset)).adjusted(-margin, -margin, margin, margin);
}

} // namespace quayline
