/*
 * Places a dock node by a 2D or perspective transform, springs it from one placement to the next,
 * and draws a fading mirror image of its content towards the screen edge. A request enters through
 * applyTransform, which turns the chosen variant into a matrix; commitTransform makes that matrix
 * the model and may start a track, which the ticker steps until it settles. The last request is
 * kept, so a size change can rebuild the matrix and the reflection's geometry. A second path
 * raises the raster density of the nodes below while an icon is magnified and leaves the lowering
 * to a delayed hold.
 */
#include "dock/magnification/MagnificationLayerHostView.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/magnification/DockEdgeAnchor.h"
#include "dock/magnification/MagnificationLayerProxy.h"
#include "platform/Platform.h"
#include "widgets/framework/MagnificationContentsScaleBoostable.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quayline {

namespace {

// Merges several lambdas into one callable for std::visit. A variant alternative that none of them
// accepts is then a compile error, so a new kind of transform cannot be forgotten silently.
template <typename... Cases> struct Overloaded : Cases... { using Cases::operator()...; };
template <typename... Cases> Overloaded(Cases...) -> Overloaded<Cases...>;

// Closed form of a damped spring released at rest, so progress depends on elapsed time alone and
// not on frame rate or earlier steps.
struct Spring {
    double decay;     // ζω0
    double frequency; // ωd
    double settle;    // seconds until the envelope is below the settled fraction

    static const Spring& shared() {
        static const Spring spring = [] {
            using H = MagnificationLayerHostView;
            const double omega = std::sqrt(H::springStiffness / H::springMass);
            const double zeta = H::springDamping / (2 * std::sqrt(H::springStiffness * H::springMass));
            const double decay = zeta * omega;
            // The floor under the root keeps the frequency above zero when the damping ratio
            // reaches 1, because the next line and progress() both divide by it.
            const double frequency = omega * std::sqrt(std::max(1e-9, 1 - zeta * zeta));
            const double amplitude = std::hypot(1.0, decay / frequency);
            // The envelope is amplitude × exp(-decay × t). Solving it for the settled fraction
            // gives this time, after which progress() returns exactly 1.
            return Spring{decay, frequency, std::log(amplitude / H::settledFraction) / decay};
        }();
        return spring;
    }
    // 0 at the start, 1 at rest, overshooting a little on the way.
    double progress(double t) const {
        if (t >= settle) return 1;
        return 1 - std::exp(-decay * t) * (std::cos(frequency * t) + decay / frequency * std::sin(frequency * t));
    }
};

// Blends the matrices element by element. A t above 1, as the spring gives when it overshoots,
// extrapolates past b.
QTransform mix(const QTransform& a, const QTransform& b, double t) {
    const auto at = [t](double x, double y) { return x + (y - x) * t; };
    return QTransform(at(a.m11(), b.m11()), at(a.m12(), b.m12()), at(a.m13(), b.m13()), at(a.m21(), b.m21()),
                      at(a.m22(), b.m22()), at(a.m23(), b.m23()), at(a.m31(), b.m31()), at(a.m32(), b.m32()),
                      at(a.m33(), b.m33()));
}

} // namespace

MagnificationLayerHostView::MagnificationLayerHostView(platform::Platform& platform, QString identifier)
    : DockNode(std::move(identifier))
    , m_platform(platform)
    , m_ticker(platform, [this] { return stepTrack(); })
    , m_boostHold(platform.scheduler(), platform.clock(),
                  [this] { setLayerBoost(std::max(1.0, m_boostHold.target())); }) {
    setCachesLayer(true);
}

// The proxy can outlive this view, so its pointer back is cleared here, but only while it still
// names this view: another host may have taken the proxy over.
MagnificationLayerHostView::~MagnificationLayerHostView() {
    if (const auto proxy = m_proxy.lock(); proxy && proxy->hostView() == this)
        proxy->setHostView(nullptr, proxy->dockPosition);
}

// Lets go of the former proxy before linking the new one, unless that proxy has already moved to
// another host. A null proxy just detaches.
void MagnificationLayerHostView::attachProxy(const std::shared_ptr<MagnificationLayerProxy>& proxy,
                                             DockPosition position) {
    if (const auto old = m_proxy.lock(); old && old != proxy && old->hostView() == this)
        old->setHostView(nullptr, old->dockPosition);
    m_proxy = proxy;
    if (proxy) proxy->setHostView(this, position);
}

double MagnificationLayerHostView::now() const {
    return m_platform.clock().monotonicSeconds();
}

// Turns the plane about an axis through the origin, so the caller must have moved the pivot there
// first. Qt multiplies row vectors, which puts the perspective terms in the third column: about
// the vertical axis, w = 1 + perspective × s × x.
QTransform MagnificationLayerHostView::tilt(double degrees, bool aboutVerticalAxis) {
    const double radians = degrees * std::numbers::pi / 180;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // The rotated plane's depth divides the drawn coordinates: w = 1 - depth × perspective.
    if (aboutVerticalAxis) return QTransform(c, 0, perspective * s, 0, 1, 0, 0, 0, 1);
    return QTransform(1, 0, 0, 0, c, -perspective * s, 0, 0, 1);
}

// Moves the pivot to the origin, rotates, tilts, scales and moves it back. The order matters:
// nudge and bounce are added after the scale and so stay in unscaled points. With scale 1.5 and a
// bounce of 20 on a bottom dock, the pivot rises by 20, not 30.
QTransform MagnificationLayerHostView::iconTransform(const Icon& icon, const QSizeF& size) {
    const QPointF pivot = dockEdgeAnchor(QRectF(QPointF(), size), icon.dockPosition);
    const bool horizontal = isHorizontal(icon.dockPosition);
    QTransform m = QTransform::fromTranslate(-pivot.x(), -pivot.y());
    if (std::abs(icon.bounceRotation) > 0.01) m *= QTransform().rotate(icon.bounceRotation);
    if (std::abs(icon.tilt) > 0.01) m *= tilt(icon.tilt, horizontal);
    m *= QTransform::fromScale(icon.scale, icon.scale);
    double ox = horizontal ? icon.nudge : 0;
    double oy = horizontal ? 0 : icon.nudge;
    // A bounce leads away from the screen edge the dock sits on, and y grows downwards, hence the
    // minus for a bottom dock.
    switch (icon.dockPosition) {
    case DockPosition::bottom:
        oy -= icon.bounceOffset;
        break;
    case DockPosition::top:
        oy += icon.bounceOffset;
        break;
    case DockPosition::left:
        ox += icon.bounceOffset;
        break;
    case DockPosition::right:
        ox -= icon.bounceOffset;
        break;
    }
    m *= QTransform::fromTranslate(pivot.x() + ox, pivot.y() + oy);
    return m;
}

// Moves the two ends of the node outwards along the bar by separate amounts. Length 100 with
// leading 10 and trailing 30 gives k = 1.4 and d = 10: the centre goes from 50 to 60 and the ends
// land at -10 and 130.
std::optional<QTransform> MagnificationLayerHostView::stretchTransform(const Stretch& stretch, const QSizeF& size) {
    const bool horizontal = isHorizontal(stretch.dockPosition);
    const double length = horizontal ? size.width() : size.height();
    // Written as a negation so that a NaN length is refused along with zero and negative ones; the
    // caller then leaves the current transform as it is.
    if (!(length > 0)) return std::nullopt;
    const double k = (length + stretch.leading + stretch.trailing) / length;
    const double d = (stretch.trailing - stretch.leading) / 2;
    const QPointF centre(size.width() / 2, size.height() / 2);
    return QTransform::fromTranslate(-centre.x(), -centre.y()) *
           QTransform::fromScale(horizontal ? k : 1, horizontal ? 1 : k) *
           QTransform::fromTranslate(centre.x() + (horizontal ? d : 0), centre.y() + (horizontal ? 0 : d));
}

QTransform MagnificationLayerHostView::nudgeTransform(const Nudge& nudge) {
    const double t = nudge.edge == NudgeEdge::leading ? -nudge.leading : nudge.trailing;
    return isHorizontal(nudge.dockPosition) ? QTransform::fromTranslate(t, 0) : QTransform::fromTranslate(0, t);
}

void MagnificationLayerHostView::applyTransform(const AppliedTransform& applied, bool animated) {
    // Stored before anything can return early, so a request made while the node has no size is
    // carried out by sizeChanged once it has one.
    m_applied = applied;
    const QSizeF size = frame().size();
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [&](const Icon& icon) {
                       // Comes before the size check because the density follows the requested
                       // scale, whatever the size.
                       setRenderSync(icon.scale > magnifiedScale);
                       if (size.isEmpty()) return;
                       commitTransform(iconTransform(icon, size), animated, Key::magnificationRest);
                   },
                   [&](const Stretch& stretch) {
                       if (const auto m = stretchTransform(stretch, size))
                           commitTransform(*m, animated, Key::elasticRest);
                   },
                   [&](const Nudge& nudge) { commitTransform(nudgeTransform(nudge), animated, Key::elasticNudge); },
               },
               applied);
}

// Makes the matrix the new target and either springs to it or jumps. A retargeted spring starts
// from the matrix now on show, so there is no jump, but with its velocity back at zero.
void MagnificationLayerHostView::commitTransform(const QTransform& transform, bool animated, Key key) {
    const bool animate = animated && !DockAnimationSpeed::dropsAnimations(DockAnimationSpeed::current());
    if (isAnimating(key) && m_appliedAnimated && m_model == transform) return; // the running spring goes on
    m_appliedAnimated = animate;
    // Must be read before the track is dropped and the model replaced, since
    // presentationTransform() computes from both.
    const QTransform shown = presentationTransform();
    m_track.reset();
    m_model = transform;
    if (animate && shown != transform) {
        // The speed is captured with the track, so a later change of the setting does not make a
        // running animation leap.
        m_track = Track{key, shown, now(), DockAnimationSpeed::usable(DockAnimationSpeed::current())};
        m_ticker.start();
    }
    showTransform();
}

// The model is the target; this is what is on show at this moment. Elapsed time is multiplied by
// the speed, so at speed 2 the spring settles in half the time.
QTransform MagnificationLayerHostView::presentationTransform() const {
    if (!m_track) return m_model;
    return mix(m_track->from, m_model, Spring::shared().progress((now() - m_track->start) * m_track->speed));
}

// Ticker callback that returns whether a track is left. A settled track is dropped before showing,
// so the last frame is the model itself without rounding from the blend.
bool MagnificationLayerHostView::stepTrack() {
    if (m_track && (now() - m_track->start) * m_track->speed >= Spring::shared().settle) m_track.reset();
    showTransform();
    return m_track.has_value();
}

void MagnificationLayerHostView::showTransform() {
    setTransform(composedTransform(presentationTransform()));
    if (m_onTransformChanged) m_onTransformChanged();
}

// Both the mirror line and the pivot or stretch factor derive from the size, so both are computed
// anew.
void MagnificationLayerHostView::sizeChanged(const QSizeF&) {
    updateReflection();
    reapply();
}

void MagnificationLayerHostView::setReflection(const std::optional<MagnificationLayerReflection>& reflection,
                                               DockPosition position) {
    if (reflection == m_reflection && position == m_reflectionDockPosition) return;
    m_reflection = reflection;
    m_reflectionDockPosition = position;
    updateReflection();
}

// Derives the mirror geometry in node coordinates and reserves room for the part outside the
// bounds. It must run again whenever the size, inset, dock position or reflection settings change.
void MagnificationLayerHostView::updateReflection() {
    if (!m_reflection) {
        m_reflectionShape.reset();
        m_reflectionRaster = {};
        setLayerCopyMargins({});
        return;
    }
    const QSizeF size = frame().size();
    if (!(size.width() > 0 && size.height() > 0)) return;
    const DockPosition position = m_reflectionDockPosition;
    const bool horizontal = isHorizontal(position);
    // Node coordinates grow away from the top and left edges: the copy lies towards larger ones on a bottom or
    // right dock.
    const bool towardsLarger = position == DockPosition::bottom || position == DockPosition::right;
    const double depth = horizontal ? size.height() : size.width();
    const double s = m_reflection->foreshortening;
    // The mirror's line: the reflected content's end towards the screen edge.
    const double inset = std::clamp(m_reflectionInset, 0.0, depth);
    const double line = towardsLarger ? depth - inset : inset;
    // Mirroring gives y' = -s × y + shift, and this shift keeps the line in place. For a bottom
    // dock of depth 100, inset 10 and s = 0.5, the line is 90 and the shift 135: 90 stays at 90,
    // and 0 lands at 135.
    const double shift = (1 + s) * line;
    // At least one point, so the fade has a length and the image painted for it is not empty
    // across the bar.
    const double floor = std::max(m_reflection->floor, 1.0);
    ReflectionShape shape;
    shape.sourceFrom = towardsLarger ? 0 : inset;
    shape.sourceTo = towardsLarger ? line : depth;
    shape.instance = horizontal ? QTransform::fromScale(1, -s) * QTransform::fromTranslate(0, shift)
                                : QTransform::fromScale(-s, 1) * QTransform::fromTranslate(shift, 0);
    shape.opaqueAt = line;
    shape.clearAt = towardsLarger ? line + floor : line - floor;
    m_reflectionShape = shape;
    // The fade starts inside the bounds by the inset, so only the rest needs a margin: a floor of
    // 40 with an inset of 10 reaches 30 points out.
    const double beyond = std::max(0.0, floor - inset);
    switch (position) {
    case DockPosition::bottom:
        setLayerCopyMargins(QMarginsF(0, 0, 0, beyond));
        break;
    case DockPosition::top:
        setLayerCopyMargins(QMarginsF(0, beyond, 0, 0));
        break;
    case DockPosition::left:
        setLayerCopyMargins(QMarginsF(beyond, 0, 0, 0));
        break;
    case DockPosition::right:
        setLayerCopyMargins(QMarginsF(0, 0, beyond, 0));
        break;
    }
    update();
}

void MagnificationLayerHostView::setReflectionInset(double inset) {
    if (!std::isfinite(inset) || inset == m_reflectionInset) return;
    m_reflectionInset = inset;
    updateReflection();
}

// The copy is drawn in the node's coordinates and travels with it. When a bottom icon rises by 10,
// the copy must move 20 the other way to end up 10 lower, as a mirror image would.
double MagnificationLayerHostView::reflectionBounceOffset(double amplitude) const {
    const bool towardsLarger =
        m_reflectionDockPosition == DockPosition::bottom || m_reflectionDockPosition == DockPosition::right;
    return towardsLarger ? 2 * amplitude : -2 * amplitude;
}

double MagnificationLayerHostView::currentReflectionOffset() const {
    if (!m_reflectionShape) return 0;
    const double lift = contentLift();
    if (lift == 0) return 0;
    // The lift is in points of the bar, the copy moves in the node's own: as far as the node is drawn across.
    const QTransform& t = transform();
    // Length of the transformed unit vector across the bar, which is the scale in that direction
    // even under rotation. With a lift of 30 and a scale of 1.5 the lift is 20 in node units, and
    // the offset is 40.
    const double across =
        isHorizontal(m_reflectionDockPosition) ? std::hypot(t.m21(), t.m22()) : std::hypot(t.m11(), t.m12());
    return reflectionBounceOffset(lift / (across > 0 && std::isfinite(across) ? across : 1));
}

// Paints the mirrored copy into a cached image and draws that image, so frames in which none of
// the compared values changed skip the mirroring and the fade.
void MagnificationLayerHostView::paintLayerCopies(QPainter& painter, const QImage& raster, const QRectF& extent) const {
    if (!m_reflectionShape || !m_reflection || raster.isNull()) return;
    const ReflectionShape& shape = *m_reflectionShape;
    const bool horizontal = isHorizontal(m_reflectionDockPosition);
    const double from = std::min(shape.opaqueAt, shape.clearAt);
    const double length = std::abs(shape.clearAt - shape.opaqueAt);
    // The copy shows only where it fades, between the icon's edge and `floor` points on.
    const QRectF area = horizontal ? QRectF(extent.left(), from, extent.width(), length)
                                   : QRectF(from, extent.top(), length, extent.height());
    const double offset = currentReflectionOffset();
    const double density = raster.devicePixelRatio();
    ReflectionRaster& cached = m_reflectionRaster;
    // QImage gives altered pixels a new cache key, so changed content is noticed without comparing
    // images.
    if (cached.sourceKey != raster.cacheKey() || cached.area != area || cached.offset != offset ||
        cached.shape != shape || cached.image.devicePixelRatio() != density) {
        cached.sourceKey = raster.cacheKey();
        cached.area = area;
        cached.offset = offset;
        cached.shape = shape;
        const QSize pixels(int(std::ceil(area.width() * density)), int(std::ceil(area.height() * density)));
        if (cached.image.size() != pixels) cached.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        cached.image.setDevicePixelRatio(density);
        cached.image.fill(Qt::transparent);
        QPainter copy(&cached.image);
        copy.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        copy.translate(-area.topLeft());
        const QTransform moved =
            shape.instance * (horizontal ? QTransform::fromTranslate(0, offset) : QTransform::fromTranslate(offset, 0));
        // Combined with the translation set above: points are mirrored and offset in node
        // coordinates first, then shifted into the image.
        copy.setTransform(moved, true);
        // Only the reflected content is mirrored, not what reaches past the bounds or lies in the inset.
        const double depth = shape.sourceTo - shape.sourceFrom;
        const QRectF inside = horizontal ? QRectF(extent.left(), shape.sourceFrom, extent.width(), depth)
                                         : QRectF(shape.sourceFrom, extent.top(), depth, extent.height());
        // The source rectangle is in raster pixels and counts from the corner of the extent, which
        // may lie outside the bounds. With the extent at -8 and density 2, node coordinate 0 is
        // pixel 16.
        const QRectF source((inside.x() - extent.x()) * density, (inside.y() - extent.y()) * density,
                            inside.width() * density, inside.height() * density);
        copy.drawImage(inside, raster, source);
        // The gradient is given in unmirrored node coordinates, so the mirror must be undone
        // first. The fade thus stays in place while a bounce moves the copy beneath it.
        copy.resetTransform();
        copy.translate(-area.topLeft());
        // Keeps the copy's colours and multiplies its alpha by the gradient's. With opacity 0.4
        // the copy is at 0.4 on the mirror line, 0.2 halfway and gone at the far end.
        copy.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(horizontal ? QPointF(0, shape.opaqueAt) : QPointF(shape.opaqueAt, 0),
                             horizontal ? QPointF(0, shape.clearAt) : QPointF(shape.clearAt, 0));
        fade.setColorAt(0, QColor::fromRgbF(0, 0, 0, float(std::clamp(m_reflection->opacity, 0.0, 1.0))));
        fade.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
        copy.fillRect(area, fade);
    }
    drawRaster(painter, area.topLeft(), cached.image);
}

void MagnificationLayerHostView::reapply() {
    // applyTransform assigns to m_applied while still reading its argument, so it is handed a copy
    // and not a reference to the member.
    const AppliedTransform applied = m_applied;
    applyTransform(applied, m_appliedAnimated);
}

// Sets how much denser than the screen the content is rendered. Values below 1 are stored as given
// but count as 1 when used, so content is not rendered below the screen's own density.
void MagnificationLayerHostView::setContentsScaleBoost(double boost) {
    if (!std::isfinite(boost)) boost = 1;
    if (boost == m_contentsScaleBoost) return;
    m_contentsScaleBoost = boost;
    if (m_renderSyncActive) m_boostHold.begin(std::max(1.0, boost));
    boostContentsScale(*this, std::max(1.0, boost) * m_devicePixelRatio);
}

// Only stores the ratio; nodes below receive it the next time a density is passed on to them.
void MagnificationLayerHostView::setDevicePixelRatio(double ratio) {
    m_devicePixelRatio = std::isfinite(ratio) && ratio > 0 ? ratio : 1;
}

// Switches the dense rendering on or off at a change of state. A request refused for too small a
// boost leaves the state inactive, so a later applyTransform tries again.
void MagnificationLayerHostView::setRenderSync(bool active) {
    if (active == m_renderSyncActive) return;
    if (active && m_contentsScaleBoost <= boostThreshold) return;
    m_renderSyncActive = active;
    const double boost = std::max(1.0, m_contentsScaleBoost);
    // The dense raster outlives the magnification by the hold's delay, so that an icon the pointer sweeps past
    // again and again renders it once.
    if (active) {
        m_boostHold.begin(boost);
        boostContentsScale(*this, boost * m_devicePixelRatio);
    } else {
        m_boostHold.end();
    }
    applyRenderDensity(*this, active, boost * m_devicePixelRatio);
}

void MagnificationLayerHostView::releaseBoostedRaster() {
    m_boostHold.release();
}

// Hands the density to the nearest boostable node on each branch and stops there, leaving anything
// deeper to that node. The starting node itself is not tested.
void MagnificationLayerHostView::boostContentsScale(DockNode& node, double pixelsPerPoint) {
    for (const std::unique_ptr<DockNode>& child : node.children()) {
        if (auto* boostable = dynamic_cast<MagnificationContentsScaleBoostable*>(child.get())) {
            boostable->applyContentsScaleBoost(pixelsPerPoint);
            continue;
        }
        boostContentsScale(*child, pixelsPerPoint);
    }
}

// Appends the root-space frames of hosts whose transform is not the identity, including root. A
// hidden node cuts off its whole subtree, and a displaced host's descendants are still searched.
void MagnificationLayerHostView::collectDisplaced(const DockNode& root, std::vector<QRectF>& rects) {
    if (root.isHidden()) return;
    if (const auto* host = dynamic_cast<const MagnificationLayerHostView*>(&root);
        host && !host->transform().isIdentity())
        rects.push_back(host->rootFrame());
    for (const std::unique_ptr<DockNode>& child : root.children())
        collectDisplaced(*child, rects);
}

// Depth-first search that ends at the first animating host. Unlike collectDisplaced, it looks into
// hidden nodes too.
bool MagnificationLayerHostView::anyAnimating(const DockNode& root) {
    if (const auto* host = dynamic_cast<const MagnificationLayerHostView*>(&root); host && host->isAnimating())
        return true;
    for (const std::unique_ptr<DockNode>& child : root.children())
        if (anyAnimating(*child)) return true;
    return false;
}

// Same walk as boostContentsScale, but for nodes that are told when magnification begins and ends.
// The density is not used when ending.
void MagnificationLayerHostView::applyRenderDensity(DockNode& node, bool active, double pixelsPerPoint) {
    for (const std::unique_ptr<DockNode>& child : node.children()) {
        if (auto* adjustable = dynamic_cast<MagnificationRenderDensityAdjustable*>(child.get())) {
            if (active)
                adjustable->beginMagnifiedDensity(pixelsPerPoint);
            else
                adjustable->endMagnifiedDensity();
            continue;
        }
        applyRenderDensity(*child, active, pixelsPerPoint);
    }
}

} // namespace quayline
