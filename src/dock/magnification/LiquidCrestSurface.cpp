/*
 * Works out the crest from the coordinator's published state and paints the glass bar with its
 * glow. evaluate() is const, yet through resolveCrest() it updates the motion state shared with
 * the owner, so the rate of calls sets how fast the crest follows. paint() leaves that state alone
 * and draws the values it is handed, so it may run any number of times between evaluations.
 * Backing, fill, rim, image and glow go over one outline in that order.
 */
#include "dock/magnification/LiquidCrestSurface.h"

#include "dock/bar/DockNodeLayer.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "kit/BackgroundImageOverlay.h"
#include "kit/DockBackgroundView.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// Both smoothings are the share of the remaining gap closed per evaluation, not per second: at
// 0.35 a gap of 100 shrinks to 65, then to 42.25.
constexpr double centerSmoothing = 0.35;
constexpr double engagementSmoothing = 0.18;
constexpr double endMargin = 10;

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

struct GlowStroke {
    double opacity;
    double width;
    double blur; // 0: sharp
};
// Drawn in this order, widest and faintest first, so the sharp line ends up on top of the blurred
// ones.
constexpr GlowStroke glowStrokes[] = {{0.18, 9, 9}, {0.34, 3.5, 4}, {0.6, 1.2, 0}};

} // namespace

LiquidCrestSurface::Crest LiquidCrestSurface::resolveCrest(double L) const {
    CrestMotionModel& model = m_in.motionState->value;
    MagnificationCoordinator& coordinator = *m_in.magnificationCoordinator;
    const DockMagnificationState& state = coordinator.state();
    const bool horizontal = isHorizontal(m_in.position);
    const double iconSize = m_in.config.iconSize;
    // For a length of 696 and a pad of 48 the centre stays between 58 and 638. On a surface too
    // short for both margins the two limits meet at L / 2 instead of crossing.
    const double lo = std::min(L / 2, m_in.lateralPad + endMargin);
    const double hi = std::max(L / 2, L - m_in.lateralPad - endMargin);
    const QRectF& viewport = coordinator.viewportFrame();
    const double viewportLength = horizontal ? viewport.width() : viewport.height();

    // An engaged icon scrolled out of the viewport leads the crest rather than the pointer.
    const bool engaged = state.nearestScale() > 1.02 || std::abs(state.nearestNudge()) > 2;
    const std::optional<double>& slotCenter = state.nearestSlotCenter();
    const bool followsSlot =
        engaged && slotCenter && (*slotCenter < -iconSize / 2 || *slotCenter > viewportLength + iconSize / 2);
    const std::optional<double> source = followsSlot ? slotCenter : state.contentPosition();
    // With neither a pointer nor a slot to follow, the target stays at the last centre, so the
    // crest sinks where it stood.
    double target = model.lastCenter;
    if (source) {
        // Row coordinates to the surface's own axis.
        const QRectF& surface = m_in.surfaceGlobalFrame->value;
        // With the viewport starting at 100 and the surface at 52, a source of 200 becomes 248 on
        // the surface's axis.
        target = *source + (horizontal ? viewport.left() - surface.left() : viewport.top() - surface.top());
        target = std::min(hi, std::max(lo, target));
    }

    // An inactive crest drops to engagement 0 at once; the visible easing comes from the offsets
    // its owner adds.
    Crest result{target, 0};
    const bool active = state.contentPosition() && !state.isPaused();
    if (active) {
        // Share of the full magnification: a nearest scale of 1.25 with a configured 1.5 gives
        // 0.5. The floor of 0.01 avoids dividing by zero when the configured scale is 1.
        const double s = (state.nearestScale() - 1) / std::max(0.01, m_in.config.magnificationScale - 1);
        const double nudgeUnit = 0.35 * iconSize;
        const double n = nudgeUnit > 1 ? std::abs(state.nearestNudge()) / nudgeUnit : std::abs(state.nearestNudge());
        // The stronger of scale and nudge wins, so a style that mostly shifts its icons raises the
        // crest too.
        const double strength = std::clamp(std::max(s, n), 0.0, 1.0);
        // On the first active evaluation the centre starts at the target and the engagement at 0,
        // so the crest rises in place rather than sliding over from where it last stood.
        const double fromCenter = model.wasActive ? model.smoothedCenter.value_or(target) : target;
        const double fromEngagement = model.wasActive ? model.smoothedEngagement : 0;
        result.center = fromCenter + (target - fromCenter) * centerSmoothing;
        result.engagement = fromEngagement + (strength - fromEngagement) * engagementSmoothing;
    }
    model.lastCenter = target;
    model.smoothedCenter = result.center;
    model.smoothedEngagement = result.engagement;
    model.wasActive = active;
    return result;
}

LiquidCrestSurface::Evaluation LiquidCrestSurface::evaluate() const {
    const bool horizontal = isHorizontal(m_in.position);
    const Crest crest = resolveCrest(horizontal ? m_in.surfaceSize.width() : m_in.surfaceSize.height());
    MagnificationCoordinator& coordinator = *m_in.magnificationCoordinator;
    const DockMagnificationState& state = coordinator.state();
    const bool wave = m_in.config.style == MagnificationStyle::wave;

    Evaluation e;
    e.engagement = crest.engagement;
    // The key changes with the ease session or when the crest turns active or inactive. The owner
    // compares keys to decide when to start its rest springs.
    e.key = CrestRestKey{state.elasticEaseSession(), state.contentPosition() && !state.isPaused()};
    e.shape.cornerRadius = m_in.cornerRadius;
    e.shape.dockPosition = m_in.position;
    e.shape.crestCenter = crest.center;
    e.shape.crestAmplitude = m_in.maxSwell * crest.engagement;
    e.shape.crestHalfWidth = m_in.crestHalfWidth;
    e.shape.rippleWavelength = wave ? (m_in.config.iconSize + 10) * 2.2 : 0;
    // Growth is held to the pad because the outline starts at lateralPad minus growth; anything
    // more would push the end outside the surface.
    e.shape.leadingGrowth = std::min(m_in.lateralPad, std::max(0.0, state.leadingExpansion()));
    e.shape.trailingGrowth = std::min(m_in.lateralPad, std::max(0.0, state.trailingExpansion()));
    e.shape.crossHeadroom = m_in.crossHeadroom;
    e.shape.lateralPad = m_in.lateralPad;
    e.nearestSlotId = state.nearestSlotId();
    // Transparent stands for no tint, and paintGlow() then draws nothing.
    e.tint = QColor(Qt::transparent);
    if (e.nearestSlotId)
        if (const std::optional<QColor> tint = coordinator.iconGlowTints().tint(*e.nearestSlotId)) e.tint = *tint;
    return e;
}

void LiquidCrestSurface::paint(QPainter& painter, const QRectF& rect, const Shown& shown, BackgroundImageOverlay& image,
                               platform::ColorScheme scheme) const {
    if (!m_in.glass || rect.isEmpty()) return;
    const QPainterPath outline = shown.shape.path(rect);
    const DockBackgroundSurfaceModel& model = m_in.surfaceModel;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (model.backingOpacity > 0)
        painter.fillPath(outline, withOpacity(DockBackgroundView::windowBackgroundColor(scheme), model.backingOpacity));
    painter.fillPath(outline, m_in.glass->fill);
    if (m_in.rimGlass) painter.strokePath(outline, QPen(withOpacity(m_in.rimGlass->rim, model.borderOpacity), 1));
    image.paint(painter, rect, outline);
    if (shown.engagement > glowThreshold) paintGlow(painter, rect, shown);
    painter.restore();
}

void LiquidCrestSurface::paintGlow(QPainter& painter, const QRectF& rect, const Shown& shown) const {
    // The negated comparison also turns away a NaN opacity.
    if (shown.tint.alpha() == 0 || !(shown.glowOpacity > 0)) return;
    const bool horizontal = isHorizontal(m_in.position);
    const double crossLength = horizontal ? rect.height() : rect.width();
    const auto fraction = [crossLength](double v) {
        return crossLength > 1 ? std::min(1.0, v / crossLength) : std::min(1.0, v);
    };
    const double head = m_in.crossHeadroom;
    const double reach = 1.35 * m_in.crestHalfWidth;
    const double center = shown.shape.crestCenter;
    const double solidEnd = fraction(head);
    // With a cross length of 100, headroom 30 and corner radius 20, the glow is solid down to 0.3
    // and gone at 0.64.
    const double clearAt = fraction(head + m_in.cornerRadius + 14);
    const QTransform orient = LiquidCrestBarShape::orientation(m_in.position, rect);

    // Only where the two masks leave something is drawn: around the crest, from the interior side down to
    // the clear stop.
    const QRectF localArea(center - reach, 0, 2 * reach, clearAt * crossLength);
    const QRectF area = orient.mapRect(localArea).intersected(rect);
    if (area.isEmpty()) return;
    const double scale = DockNodeLayer::pixelScale(painter);
    const QSize pixels(int(std::ceil(area.width() * scale)), int(std::ceil(area.height() * scale)));
    const auto blankImage = [&pixels] {
        QImage blank(pixels, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        return blank;
    };
    // After this, painting uses the painter's own coordinates with the area's corner at pixel 0.
    // The calls add to the current transform, so it has to be reset before the next use and before
    // images are placed by pixel.
    const auto begin = [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(-area.topLeft());
    };

    LiquidCrestBarShape edgeShape = shown.shape;
    // Strokes only the interior edge and its two corners, leaving the side along the screen edge
    // without glow.
    edgeShape.edgeOnly = true;
    const QPainterPath edge = edgeShape.path(rect);
    QImage glow = blankImage();
    {
        QPainter p(&glow);
        for (const GlowStroke& stroke : glowStrokes) {
            QPen pen(withOpacity(shown.tint, stroke.opacity), stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
            pen.setMiterLimit(10);
            if (stroke.blur <= 0) {
                begin(p);
                p.strokePath(edge, pen);
                p.resetTransform();
                continue;
            }
            QImage sharp = blankImage();
            {
                QPainter s(&sharp);
                begin(s);
                pen.setColor(Qt::white);
                s.strokePath(edge, pen);
            }
            p.drawImage(0, 0,
                        DockNodeLayer::shadow(sharp, stroke.blur, scale, withOpacity(shown.tint, stroke.opacity)));
        }

        // Each fill from here multiplies the glow's alpha by its own, so a spot with 0.5 from one
        // mask and 0.25 from the other keeps 0.125. This needs the separate image: on the target
        // painter it would also erase the bar beneath.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        begin(p);
        // Brightest where the resting interior edge meets the crest's centre.
        QRadialGradient radial(orient.map(QPointF(center, head)), reach);
        radial.setColorAt(0, Qt::white);
        radial.setColorAt(0.35, withOpacity(Qt::white, 0.75));
        radial.setColorAt(0.7, withOpacity(Qt::white, 0.25));
        radial.setColorAt(1, Qt::transparent);
        p.fillRect(area, radial);
        // Only the crest and the first points of the bar below it.
        QLinearGradient across(orient.map(QPointF(center, 0)), orient.map(QPointF(center, crossLength)));
        across.setColorAt(0, Qt::white);
        across.setColorAt(solidEnd, Qt::white);
        across.setColorAt(std::max(solidEnd, clearAt), Qt::transparent);
        p.fillRect(area, across);
    }
    painter.save();
    // The spring offset can lift the sum above 1, hence the cap. Multiplying by the painter's
    // opacity lets the glow fade along with a caller that is fading the whole bar.
    painter.setOpacity(painter.opacity() * std::min(1.0, shown.glowOpacity));
    painter.drawImage(area, glow);
    painter.restore();
}

} // namespace quayline
