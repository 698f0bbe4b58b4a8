#include "dock/bar/DockNode.h"

#include "dock/bar/DockNodeLayer.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

namespace quayline {

namespace {
// Set by skipChildPass within the paint() that runs now; main thread only, like all painting.
bool childPassSkipped = false;
// How many of the nodes being painted draw their children grey.
int desaturating = 0;

bool nearlyEqual(const QTransform& a, const QTransform& b) {
    const auto near = [](double x, double y, double by) { return std::abs(x - y) < by; };
    return near(a.m11(), b.m11(), 1e-9) && near(a.m12(), b.m12(), 1e-9) && near(a.m13(), b.m13(), 1e-9) &&
           near(a.m21(), b.m21(), 1e-9) && near(a.m22(), b.m22(), 1e-9) && near(a.m23(), b.m23(), 1e-9) &&
           near(a.m31(), b.m31(), 1e-6) && near(a.m32(), b.m32(), 1e-6) && near(a.m33(), b.m33(), 1e-9);
}

// Whether a raster of `pixels` drawn through `world` moves none of them by more than `slack` times a quarter of a
// device pixel: then it counts as copied one for one.
bool copiesOneForOne(const QTransform& world, double ratio, double density, const QSize& pixels, double slack) {
    const double most = slack * 0.25 / std::max({1, pixels.width(), pixels.height()});
    return density == ratio && world.isAffine() && std::abs(world.m11() - 1) < most &&
           std::abs(world.m22() - 1) < most && std::abs(world.m12()) < most && std::abs(world.m21()) < most;
}
} // namespace

DockNode::DockNode(QString identifier)
    : m_identifier(std::move(identifier)) {}

DockNode::~DockNode() = default;

void DockNode::setFrame(const QRectF& frame) {
    if (frame == m_frame) return;
    const QRectF before = rootPaintedFrame();
    const QSizeF oldSize = m_frame.size();
    m_frame = frame;
    invalidateExtent();
    if (!m_hidden) {
        invalidateLayers(false);
        requestRepaint(before.united(rootPaintedFrame()));
    }
    if (oldSize != frame.size()) sizeChanged(oldSize);
}

void DockNode::sizeChanged(const QSizeF&) {}

void DockNode::setHidden(bool hidden) {
    if (hidden == m_hidden) return;
    m_hidden = hidden;
    invalidateExtent();
    invalidateLayers(false);
    requestRepaint(rootPaintedFrame());
}

void DockNode::setOpacity(double opacity) {
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == m_opacity) return;
    m_opacity = opacity;
    // A layer's own opacity is applied when it is composed.
    invalidateLayers(false);
    if (!m_hidden) requestRepaint(rootPaintedFrame());
}

void DockNode::setTransform(const QTransform& transform) {
    if (transform == m_transform) return;
    const QTransform before = std::exchange(m_transform, transform);
    invalidateExtent();
    invalidateLayers(false);
    // A layer copied onto whole device pixels that still rounds to the same ones shows nothing new: the far ends of a
    // magnified row follow the group's growth by fractions of a pixel.
    if (landsWhereComposed()) return;
    for (const QRectF& area : transformRepaint(before))
        if (!area.isEmpty()) requestRepaint(area);
}

DockNode::TransformRepaint DockNode::transformRepaint(const QTransform& before) const {
    // The whole subtree moves with the node: its children may draw past its bounds.
    const QRectF& drawn = paintedExtent();
    if (drawn.isEmpty()) return {};
    return {toRootTransform(before).mapRect(drawn).united(toRootTransform().mapRect(drawn)), QRectF()};
}

bool DockNode::landsWhereComposed() const {
    if (!m_cachesLayer || !m_composed || !m_composed->sameContext || !m_composed->devicePixel || m_fadingRaster ||
        !m_copyMargins.isNull() || m_hidden || drawsDense() != m_composed->dense)
        return false;
    const Composed& last = *m_composed;
    const QTransform world = toRootTransform() * last.rootToWorld;
    // Clear of the edges of the two tests, where the paint's own arithmetic might fall the other way.
    if (!copiesOneForOne(world, last.ratio, last.density, last.pixels, 0.5)) return false;
    const QPointF device = world.map(last.topLeft) * last.ratio;
    const auto clearOfHalf = [](double v) { return std::abs(std::abs(v - std::floor(v)) - 0.5) > 1e-6; };
    return clearOfHalf(device.x()) && clearOfHalf(device.y()) &&
           QPoint(int(std::round(device.x())), int(std::round(device.y()))) == *last.devicePixel;
}

void DockNode::setZValue(double value) {
    if (value == m_zValue) return;
    m_zValue = value;
    if (m_parent) {
        m_parent->invalidatePaintOrder();
        m_parent->update();
    }
}

void DockNode::setClipsChildren(bool clips) {
    if (clips == m_clipsChildren) return;
    m_clipsChildren = clips;
    invalidateExtent();
    update();
}

void DockNode::setCachesLayer(bool caches) {
    if (caches == m_cachesLayer) return;
    m_cachesLayer = caches;
    invalidateExtent();
    m_restRaster = {};
    m_denseRaster = {};
    m_fadingRaster.reset();
    m_fadeScratch = QImage();
    update();
}

void DockNode::setLayerMargins(const QMarginsF& margins) {
    if (margins == m_layerMargins) return;
    const QRectF before = rootPaintedFrame();
    m_layerMargins = margins;
    invalidateExtent();
    ++m_layerGeneration;
    requestRepaint(before.united(rootPaintedFrame()));
}

void DockNode::setLayerCopyMargins(const QMarginsF& margins) {
    if (margins == m_copyMargins) return;
    const QRectF before = rootPaintedFrame();
    m_copyMargins = margins;
    invalidateExtent();
    if (!m_hidden) requestRepaint(before.united(rootPaintedFrame()));
}

void DockNode::paintLayerCopies(QPainter&, const QImage&, const QRectF&) const {}

void DockNode::finishLayer(QImage&) const {}
void DockNode::setDrawsLayerUnderlay(bool draws) {
    if (draws == m_drawsUnderlay) return;
    m_drawsUnderlay = draws;
    update();
}

void DockNode::paintLayerUnderlay(QPainter&, double, bool) const {}

void DockNode::setLayerBoost(double boost) {
    boost = std::isfinite(boost) ? std::max(1.0, boost) : 1.0;
    if (boost == m_layerBoost) return;
    m_layerBoost = boost;
    // The dense raster is large: it goes when the boost does.
    if (boost == 1) m_denseRaster = {};
    if (!m_hidden) requestRepaint(rootPaintedFrame());
}

double DockNode::boostedDensity(double density, double boost) {
    // A hair below a whole product is that whole number, not the next one.
    const double raised = std::ceil(boost * density - 1e-9);
    return std::isfinite(raised) ? std::min(raised, std::max(density, 3.0)) : density;
}

void DockNode::holdLayerForFade() {
    const Raster& drawn = m_drawnDense ? m_denseRaster : m_restRaster;
    if (drawn.image.isNull()) {
        m_fadingRaster.reset();
        return;
    }
    // Shares the pixels: rendering the new content into the raster leaves them as they are.
    m_fadingRaster = drawn;
    if (m_drawsUnderlay) {
        // What shows now is the underlay beneath the raster: the fade starts from the two together, whether the
        // new content draws its underlay apart or in its raster.
        QImage shown(drawn.image.size(), QImage::Format_ARGB32_Premultiplied);
        shown.setDevicePixelRatio(drawn.density);
        shown.fill(Qt::transparent);
        QPainter painter(&shown);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.translate(-drawn.extent.topLeft());
        paintLayerUnderlay(painter, drawn.density, false);
        drawRaster(painter, drawn.extent.topLeft(), drawn.image);
        painter.end();
        m_fadingRaster->image = std::move(shown);
        m_fadingRaster->grey = QImage();
        m_fadingRaster->greyDrawn = false;
    }
    if (!m_hidden) requestRepaint(rootPaintedFrame());
}

void DockNode::invalidateLayers(bool self) {
    for (DockNode* node = self ? this : m_parent; node; node = node->m_parent)
        if (node->m_cachesLayer) ++node->m_layerGeneration;
}

void DockNode::requestRepaint(const QRectF& rootArea) {
    DockNode& top = root();
    if (top.m_updateHook) top.m_updateHook(rootArea);
}

DockNode& DockNode::root() {
    DockNode* node = this;
    while (node->m_parent)
        node = node->m_parent;
    return *node;
}

DockNode& DockNode::addChild(std::unique_ptr<DockNode> child) {
    Q_ASSERT(child && !child->m_parent);
    child->m_parent = this;
    m_children.push_back(std::move(child));
    invalidatePaintOrder();
    invalidateExtent();
    DockNode& added = *m_children.back();
    added.update();
    return added;
}

std::unique_ptr<DockNode> DockNode::takeChild(DockNode* child) {
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [child](const std::unique_ptr<DockNode>& held) { return held.get() == child; });
    if (found == m_children.end()) return nullptr;
    child->update();
    notifyRemoval(child);
    std::unique_ptr<DockNode> taken = std::move(*found);
    m_children.erase(found);
    invalidatePaintOrder();
    invalidateExtent();
    taken->m_parent = nullptr;
    return taken;
}

void DockNode::clearChildren() {
    if (m_children.empty()) return;
    update();
    for (const std::unique_ptr<DockNode>& child : m_children)
        notifyRemoval(child.get());
    // Children are detached before they are destroyed, so that none of them reaches a half-gone parent.
    std::vector<std::unique_ptr<DockNode>> taken = std::move(m_children);
    m_children.clear();
    invalidatePaintOrder();
    invalidateExtent();
    for (const std::unique_ptr<DockNode>& child : taken)
        child->m_parent = nullptr;
}

void DockNode::notifyRemoval(DockNode* node) {
    DockNode& top = root();
    if (top.m_removalHook) top.m_removalHook(node);
}

DockNode* DockNode::findChild(const QString& identifier) const {
    for (const std::unique_ptr<DockNode>& child : m_children) {
        if (child->m_identifier == identifier) return child.get();
        if (DockNode* found = child->findChild(identifier)) return found;
    }
    return nullptr;
}

QTransform DockNode::placement() const {
    return m_transform * QTransform::fromTranslate(m_frame.x(), m_frame.y());
}

QTransform DockNode::toRootTransform() const {
    QTransform result;
    for (const DockNode* node = this; node->m_parent; node = node->m_parent)
        result = result * node->placement();
    return result;
}

QTransform DockNode::toRootTransform(const QTransform& own) const {
    if (!m_parent) return {};
    return own * QTransform::fromTranslate(m_frame.x(), m_frame.y()) * m_parent->toRootTransform();
}

QPointF DockNode::mapToRoot(const QPointF& point) const {
    return toRootTransform().map(point);
}

QPointF DockNode::mapFromRoot(const QPointF& point) const {
    return toRootTransform().inverted().map(point);
}

QRectF DockNode::rootFrame() const {
    return toRootTransform().mapRect(bounds());
}

QRectF DockNode::rootPaintedFrame() const {
    return toRootTransform().mapRect(paintedBounds());
}

QRectF DockNode::coveredBounds() const {
    const Raster& raster = m_drawnDense ? m_denseRaster : m_restRaster;
    if (!m_cachesLayer || raster.image.isNull() || raster.generation != m_layerGeneration || m_fadingRaster ||
        !m_copyMargins.isNull() || m_drawsUnderlay)
        return paintedBounds();
    if (raster.covered.isEmpty()) return {};
    const QRectF covered(raster.covered);
    return QRectF(raster.extent.topLeft() + covered.topLeft() / raster.density, covered.size() / raster.density);
}

void DockNode::invalidateExtent() {
    // A node whose extent is stale has stale ones above it: the walk ends at the first.
    for (DockNode* node = this; node && node->m_extentValid; node = node->m_parent)
        node->m_extentValid = false;
}

const QRectF& DockNode::paintedExtent() const {
    if (m_extentValid) return m_paintedExtent;
    QRectF extent = m_cachesLayer || !drawsNothingOfItsOwn() ? paintedBounds() : QRectF();
    if (!m_cachesLayer) {
        QRectF children;
        for (const std::unique_ptr<DockNode>& child : m_children) {
            if (child->m_hidden) continue;
            const QRectF& drawn = child->paintedExtent();
            if (drawn.isEmpty()) continue;
            const QRectF placed = child->placement().mapRect(drawn);
            children = children.isEmpty() ? placed : children.united(placed);
        }
        if (m_clipsChildren) children &= bounds();
        if (!children.isEmpty()) extent = extent.isEmpty() ? children : extent.united(children);
    }
    m_paintedExtent = extent;
    m_extentValid = true;
    return m_paintedExtent;
}

void DockNode::paint(QPainter&) const {}

void DockNode::skipChildPass() {
    childPassSkipped = true;
}

bool DockNode::paintOwn(QPainter& painter) const {
    const bool outer = std::exchange(childPassSkipped, false);
    paint(painter);
    return !std::exchange(childPassSkipped, outer);
}

bool DockNode::paintChangesPainter() const {
    return typeid(*this) != typeid(DockNode);
}

bool DockNode::drawsNothingOfItsOwn() const {
    return typeid(*this) == typeid(DockNode);
}

const std::vector<const DockNode*>& DockNode::paintOrder() const {
    if (m_paintOrderValid && m_paintOrder.size() == m_children.size()) return m_paintOrder;
    m_paintOrder.clear();
    m_paintOrder.reserve(m_children.size());
    for (const std::unique_ptr<DockNode>& child : m_children)
        m_paintOrder.push_back(child.get());
    // Stable and in place: the order is nearly sorted (one lifted icon), and std::stable_sort would take a
    // buffer from the heap each time the nearest icon changes.
    for (std::size_t i = 1; i < m_paintOrder.size(); ++i) {
        const DockNode* node = m_paintOrder[i];
        std::size_t j = i;
        for (; j > 0 && node->m_zValue < m_paintOrder[j - 1]->m_zValue; --j)
            m_paintOrder[j] = m_paintOrder[j - 1];
        m_paintOrder[j] = node;
    }
    m_paintOrderValid = true;
    return m_paintOrder;
}

void DockNode::paintChildren(QPainter& painter) const {
    if (m_children.empty()) return;
    if (m_clipsChildren) painter.setClipRect(bounds(), Qt::IntersectClip);
    // A child's tree restores what else it changes; only the placement is undone here, because a save per child
    // allocates a painter state on every frame.
    const QTransform parent = painter.worldTransform();
    for (const DockNode* child : paintOrder()) {
        if (child->m_hidden) continue;
        painter.setWorldTransform(child->placement() * parent);
        child->paintTree(painter);
    }
    painter.setWorldTransform(parent);
}

void DockNode::paintTree(QPainter& painter) const {
    if (m_hidden || m_opacity <= 0) return;
    // A repaint elsewhere passes the node and its subtree by. A plain root is placed by its host, which may draw
    // more of its own about it.
    if ((m_parent || m_cachesLayer) && painter.hasClipping() && !painter.clipBoundingRect().intersects(paintedExtent()))
        return;
    if (m_cachesLayer) {
        paintLayer(painter);
        return;
    }
    // A save allocates a painter state: only a paint that may leave the painter changed gets one.
    if (paintChangesPainter()) {
        painter.save();
        painter.setOpacity(painter.opacity() * m_opacity);
        paintOwnAndChildren(painter);
        painter.restore();
        return;
    }
    const double opacity = painter.opacity();
    if (m_opacity != 1) painter.setOpacity(opacity * m_opacity);
    paintOwnAndChildren(painter);
    if (m_opacity != 1) painter.setOpacity(opacity);
}

bool DockNode::paintOwnAndChildren(QPainter& painter) const {
    const bool grey = desaturatesChildren();
    desaturating += grey;
    const bool children = paintOwn(painter);
    if (children) paintChildren(painter);
    desaturating -= grey;
    return children;
}

void DockNode::paintLayer(QPainter& painter) const {
    // Pixels per point where the node is placed, before its own transform, times the layer's density.
    const QTransform world = painter.worldTransform();
    const QTransform parentWorld = m_transform.isIdentity() ? world : m_transform.inverted() * world;
    const double placedScale =
        std::max(std::hypot(parentWorld.m11(), parentWorld.m12()), std::hypot(parentWorld.m21(), parentWorld.m22()));
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Steps of a quarter, so that a scale that wobbles a little keeps its raster.
    const double placed = std::max(0.25, std::round(placedScale * ratio * 4) / 4);
    const bool dense = drawsDense();
    const double density = dense ? boostedDensity(placed, m_layerBoost) : placed;
    Raster& raster = dense ? m_denseRaster : m_restRaster;
    m_drawnDense = dense;
    const QRectF extent = bounds().marginsAdded(m_layerMargins);
    if (raster.generation != m_layerGeneration || raster.density != density || raster.extent != extent) {
        const QSize pixels(int(std::ceil(extent.width() * density)), int(std::ceil(extent.height() * density)));
        raster.generation = m_layerGeneration;
        raster.density = density;
        raster.extent = extent;
        raster.greyDrawn = false;
        if (pixels.isEmpty()) {
            raster.image = QImage();
        } else {
            if (raster.image.size() != pixels) raster.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            // The content sees the raster's density as its device's pixel ratio and picks its pictures for it.
            raster.image.setDevicePixelRatio(density);
            raster.image.fill(Qt::transparent);
            QPainter layer(&raster.image);
            layer.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            layer.translate(-extent.topLeft());
            // The raster keeps the colours; a grey above applies when it is composed.
            const int outerGrey = std::exchange(desaturating, 0);
            paintOwnAndChildren(layer);
            desaturating = outerGrey;
            layer.end();
            finishLayer(raster.image);
            ++m_layerRenders;
        }
        // Most of a raster is clear room for what may reach past the bounds: only the rest is drawn per frame.
        raster.covered = coveredPixels(raster.image);
    }
    const QImage* shown = &raster.image;
    QRect part = raster.covered;
    QRectF shownExtent = extent;
    if (m_fadingRaster) {
        const double progress = layerFadeProgress();
        if (!(progress < 1) || raster.image.isNull()) {
            m_fadingRaster.reset();
            m_fadeScratch = QImage();
        } else {
            shownExtent = extent.united(m_fadingRaster->extent);
            dissolve(*m_fadingRaster, raster, shownExtent, std::max(0.0, progress));
            shown = &m_fadeScratch;
            part = m_fadeScratch.rect();
        }
    }
    if (desaturating > 0 && shown == &raster.image && !raster.image.isNull()) {
        if (!raster.greyDrawn) {
            raster.grey = raster.image;
            DockNodeLayer::desaturate(raster.grey);
            raster.greyDrawn = true;
        }
        shown = &raster.grey;
    } else if (desaturating > 0 && shown == &m_fadeScratch) {
        DockNodeLayer::desaturate(m_fadeScratch);
    } else if (desaturating == 0 && !raster.grey.isNull()) {
        raster.grey = QImage();
        raster.greyDrawn = false;
    }
    const bool drawn = !shown->isNull() && !part.isEmpty();
    if (!drawn && !m_drawsUnderlay) return;
    const double opacity = painter.opacity();
    if (m_opacity != 1) painter.setOpacity(opacity * m_opacity);
    if (drawn) paintLayerCopies(painter, *shown, shownExtent);
    if (m_drawsUnderlay) paintLayerUnderlay(painter, density, desaturating > 0);
    if (drawn) {
        if (shown == &m_fadeScratch)
            drawRaster(painter, shownExtent.topLeft(), *shown, part);
        else
            drawLayerRaster(painter, shownExtent.topLeft(), *shown, part);
        const RasterPlacement placement = placeRaster(world, ratio, shownExtent.topLeft(), *shown, part);
        bool invertible = false;
        const QTransform rootToWorld = toRootTransform().inverted(&invertible) * world;
        const bool sameContext = m_composed && invertible && nearlyEqual(m_composed->rootToWorld, rootToWorld);
        m_composed = Composed{rootToWorld,
                              sameContext,
                              ratio,
                              shown->devicePixelRatio(),
                              dense,
                              placement.target.topLeft(),
                              placement.pixels.size(),
                              placement.devicePixel};
    } else {
        m_composed.reset();
    }
    if (m_opacity != 1) painter.setOpacity(opacity);
}

DockNode::RasterPlacement DockNode::placeRaster(const QTransform& world, double ratio, const QPointF& topLeft,
                                                const QImage& image, const QRect& part) {
    // Turned or in perspective, a part is sampled a hair differently from the whole: then the whole is drawn.
    const bool axisAligned = world.type() <= QTransform::TxScale;
    RasterPlacement placement;
    placement.pixels = part.isNull() || !axisAligned ? image.rect() : part & image.rect();
    if (placement.pixels.isEmpty()) return placement;
    const double density = image.devicePixelRatio();
    placement.target =
        QRectF(topLeft + QPointF(placement.pixels.topLeft()) / density, QSizeF(placement.pixels.size()) / density);
    placement.devicePixel =
        copiedDevicePixel(world, ratio, density, placement.target.topLeft(), placement.pixels.size());
    return placement;
}

std::optional<QPoint> DockNode::copiedDevicePixel(const QTransform& world, double ratio, double density,
                                                  const QPointF& topLeft, const QSize& pixels) {
    // A scale or turn that moves no pixel of the raster by more than a quarter of one (the tail of a
    // magnification's fall-off) counts as none.
    if (!copiesOneForOne(world, ratio, density, pixels, 1)) return std::nullopt;
    const QPointF device = world.map(topLeft) * ratio;
    return QPoint(int(std::round(device.x())), int(std::round(device.y())));
}

bool DockNode::drawsDense() const {
    const double ownScale =
        std::max(std::hypot(m_transform.m11(), m_transform.m12()), std::hypot(m_transform.m21(), m_transform.m22()));
    return m_layerBoost > 1 && ownScale > 1.001;
}

void DockNode::drawRaster(QPainter& painter, const QPointF& topLeft, const QImage& image, const QRect& part) {
    const QTransform world = painter.worldTransform();
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const RasterPlacement placement = placeRaster(world, ratio, topLeft, image, part);
    const QRect& pixels = placement.pixels;
    if (pixels.isEmpty()) return;
    const QRectF& target = placement.target;
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    if (!placement.devicePixel) {
        // Scaled or turned: resampled, which costs a filtered fill of every pixel drawn.
        if (!smooth) painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image, QRectF(pixels));
        if (!smooth) painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        return;
    }
    // A plain copy: Qt blends such a raster row by row without the filter (and without handing large ones to
    // its thread pool, which costs more than the copy at these sizes).
    const QPoint device = *placement.devicePixel;
    painter.setWorldTransform(QTransform::fromTranslate(device.x() / ratio, device.y() / ratio));
    if (smooth) painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(QPointF(0, 0), target.size()), image, QRectF(pixels));
    if (smooth) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setWorldTransform(world);
}

void DockNode::drawLayerRaster(QPainter& painter, const QPointF& topLeft, const QImage& raster,
                               const QRect& part) const {
    drawRaster(painter, topLeft, raster, part);
}

QRect DockNode::coveredPixels(const QImage& image) {
    if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied) return image.rect();
    // Runs on every render of a layer: read as words, whole rows only until the first and the last row that
    // are not clear, and in the rows between only the columns outside the part found so far.
    const int width = image.width();
    const int height = image.height();
    const qsizetype stride = image.bytesPerLine();
    const uchar* const bits = image.constBits();
    const auto line = [&](int y) { return reinterpret_cast<const quint32*>(bits + y * stride); };
    const auto clear = [](quint32 pixel) { return (pixel >> 24) == 0; };
    const auto clearRow = [&](const quint32* row) {
        quint32 alphas = 0;
        for (int x = 0; x < width; ++x)
            alphas |= row[x];
        return clear(alphas);
    };
    int top = 0;
    while (top < height && clearRow(line(top)))
        ++top;
    if (top == height) return {};
    int bottom = height - 1;
    while (clearRow(line(bottom)))
        --bottom;
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom && (left > 0 || right < width - 1); ++y) {
        const quint32* row = line(y);
        int x = 0;
        while (x < left && clear(row[x]))
            ++x;
        left = x;
        x = width - 1;
        while (x > right && clear(row[x]))
            --x;
        right = x;
    }
    // One clear pixel around, so that a filtered draw of the part samples what a draw of the whole does.
    return QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-1, -1, 1, 1) & image.rect();
}

void DockNode::dissolve(const Raster& from, const Raster& to, const QRectF& area, double progress) const {
    // from × (1 - p) + to × p on premultiplied pixels: where both are opaque the picture stays opaque.
    const double density = to.density;
    const QSize pixels(int(std::ceil(area.width() * density)), int(std::ceil(area.height() * density)));
    if (m_fadeScratch.size() != pixels) m_fadeScratch = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_fadeScratch.setDevicePixelRatio(density);
    m_fadeScratch.fill(Qt::transparent);
    QPainter mixing(&m_fadeScratch);
    mixing.setRenderHint(QPainter::SmoothPixmapTransform);
    mixing.translate(-area.topLeft());
    mixing.setOpacity(1 - progress);
    mixing.drawImage(from.extent, from.image);
    mixing.setCompositionMode(QPainter::CompositionMode_Plus);
    mixing.setOpacity(progress);
    mixing.drawImage(to.extent, to.image);
}

bool DockNode::contains(const QPointF& point) const {
    return bounds().contains(point);
}

bool DockNode::roundedRectContains(const QRectF& rect, double radius, const QPointF& point) {
    if (!rect.contains(point)) return false;
    // Each radius at most half the side, as the path takes it.
    const double rx = std::min(radius, rect.width() / 2);
    const double ry = std::min(radius, rect.height() / 2);
    if (!(rx > 0) || !(ry > 0)) return true;
    const double dx = std::max({rect.left() + rx - point.x(), point.x() - (rect.right() - rx), 0.0});
    const double dy = std::max({rect.top() + ry - point.y(), point.y() - (rect.bottom() - ry), 0.0});
    return (dx / rx) * (dx / rx) + (dy / ry) * (dy / ry) <= 1;
}

bool DockNode::pointerEvent(const DockPointerEvent&) {
    return false;
}

DockNode* DockNode::nodeAt(const QPointF& point) {
    if (m_hidden) return nullptr;
    const bool inside = contains(point);
    if (m_clipsChildren && !inside) return nullptr;
    // In place, from the top: a hit test changes no children (and by index it stays in bounds even so).
    const std::vector<const DockNode*>& order = paintOrder();
    for (std::size_t i = order.size(); i-- > 0;) {
        if (i >= order.size()) continue;
        auto* child = const_cast<DockNode*>(order[i]);
        bool invertible = false;
        const QTransform inverse = child->placement().inverted(&invertible);
        if (!invertible) continue;
        if (DockNode* hit = child->nodeAt(inverse.map(point))) return hit;
    }
    return inside && acceptsPointer() ? this : nullptr;
}

void DockNode::update() {
    invalidateLayers(true);
    if (!m_hidden) requestRepaint(rootPaintedFrame());
}

void DockNode::recompose() {
    invalidateLayers(false);
    if (!m_hidden) requestRepaint(rootPaintedFrame());
}

void DockNode::update(const QRectF& area) {
    invalidateLayers(true);
    if (!m_hidden && !area.isEmpty()) requestRepaint(toRootTransform().mapRect(area));
}

} // namespace quayline
