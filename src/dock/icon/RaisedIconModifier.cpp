/*
 * Lifts a dock icon by scaling it about its middle and painting a shadow that grows with the lift.
 * setRaised picks a spring and starts a frame ticker; a tick calls apply, which reads the spring
 * at the current time, updates the transform and layer settings and asks for a repaint. paint
 * reads the progress from the same spring, so shadow and scale stay in step. The tick's answer
 * tells whether the spring still moves.
 */
#include "dock/icon/RaisedIconModifier.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/bar/DockNodeLayer.h"
#include "dock/magnification/DockFrameTicker.h"
#include "platform/Platform.h"

#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace quayline {

namespace {

constexpr double shadowRadius = 12;
constexpr double shadowDrop = 8;
// The spring overshoots a little on the way up; the shadow grows no further.
constexpr double maximumProgress = 1.2;

// Converts spring constants to a period in seconds and a fraction of critical damping. Stiffness
// 500 with damping 25 gives about 0.28 s and 0.56; 400 with 30 gives about 0.31 s and 0.75.
RaisedIconModifier::Spring fromPhysics(double mass, double stiffness, double damping) {
    const double omega = std::sqrt(stiffness / mass);
    return {2 * std::numbers::pi / omega, damping / (2 * std::sqrt(stiffness * mass))};
}

} // namespace

std::optional<RaisedIconModifier::Spring> RaisedIconModifier::springFor(bool raised, double globalAnimationSpeed) {
    if (DockAnimationSpeed::dropsAnimations(globalAnimationSpeed)) return std::nullopt;
    // Built once, shared by every icon.
    static const Spring up = fromPhysics(1, 500, 25);
    static const Spring down = fromPhysics(1, 400, 30);
    Spring spring = raised ? up : down;
    // Only the response is scaled, so a faster speed shortens the motion but keeps its amount of
    // overshoot.
    spring.response /= DockAnimationSpeed::usable(globalAnimationSpeed);
    return spring;
}

RaisedIconModifier::RaisedIconModifier(platform::Platform& platform, std::unique_ptr<DockNode> content, bool isRaised,
                                       QString identifier)
    : DockNode(std::move(identifier))
    , m_platform(platform)
    , m_isRaised(isRaised)
    , m_spring(isRaised ? 1 : 0)
    , m_ticker(std::make_unique<DockFrameTicker>(platform, [this] {
        apply();
        return isAnimating();
    })) {
    if (content) addChild(std::move(content));
    apply();
}

// Defined here because the header only forward-declares DockFrameTicker, which unique_ptr must see
// complete to delete.
RaisedIconModifier::~RaisedIconModifier() = default;

double RaisedIconModifier::now() const {
    return m_platform.clock().monotonicSeconds();
}

void RaisedIconModifier::setRaised(bool raised) {
    if (raised == m_isRaised) return;
    m_isRaised = raised;
    if (const std::optional<Spring> spring = springFor(raised, DockAnimationSpeed::current())) {
        m_spring.animateTo(raised ? 1 : 0, spring->response, spring->dampingFraction, now());
        m_ticker->start();
    } else {
        m_ticker->stop();
        m_spring.jumpTo(raised ? 1 : 0);
    }
    // Applied directly, since a jump gets no tick to do it.
    apply();
}

double RaisedIconModifier::raiseProgress() const {
    return m_spring.value(now());
}

bool RaisedIconModifier::isAnimating() const {
    return m_spring.isMoving(now());
}

void RaisedIconModifier::layoutContent() {
    if (DockNode* inner = content()) inner->setFrame(bounds());
    // The scale is about the middle of the bounds, so a new size needs a new transform.
    apply();
}

void RaisedIconModifier::apply() {
    const double progress = raiseProgress();
    const double scale = 1 + (raisedScale - 1) * progress;
    const QPointF middle = bounds().center();
    QTransform transform;
    transform.translate(middle.x(), middle.y());
    transform.scale(scale, scale);
    transform.translate(-middle.x(), -middle.y());
    setTransform(transform);
    // Lifted, the content and its shadow are one layer, drawn again only while the lift moves or the content
    // changes; the lift's scale moves the raster, drawn from a denser one.
    const bool lifted = std::max(0.0, progress) > 0.001 && !children().empty();
    setCachesLayer(lifted);
    setLayerBoost(raisedScale);
    // Sized for the full overshoot, so the margins stay fixed during the lift: 12 * 1.2 * 2 + 1 =
    // 29.8, and 39.4 below, where the shadow drops by up to 9.6.
    const double margin = shadowMargin(maximumProgress);
    setLayerMargins(QMarginsF(margin, margin, margin, margin + shadowDrop * maximumProgress));
    update();
}

double RaisedIconModifier::shadowMargin(double progress) {
    return shadowRadius * progress * 2 + 1;
}

void RaisedIconModifier::paint(QPainter& painter) const {
    // Clamped because the spring may pass either end; a negative progress would mean a negative
    // blur radius.
    const double progress = std::clamp(raiseProgress(), 0.0, maximumProgress);
    if (progress <= 0.001 || children().empty()) return;
    const double radius = shadowRadius * progress;
    const double margin = shadowMargin(progress);
    const QRectF area = bounds().adjusted(-margin, -margin, margin, margin);
    const double scale = DockNodeLayer::pixelScale(painter);
    DockNodeLayer::renderChildrenInto(m_shape, *this, area, scale);
    QColor black(Qt::black);
    black.setAlphaF(float(std::min(1.0, 0.3 * progress)));
    const QImage shadow = DockNodeLayer::shadow(m_shape, radius, scale, black);
    if (shadow.isNull()) return;
    painter.drawImage(QRectF(area.topLeft() + QPointF(0, shadowDrop * progress), area.size()), shadow);
}

} // namespace quayline
