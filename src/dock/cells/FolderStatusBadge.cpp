/*
 * Draws a round badge in the corner of an icon rectangle and times how it comes and goes. The
 * disc, its shadow and the glyph take their sizes from diameter(), so they grow together with the
 * icon. Painting keeps no state: the caller passes a presence value, which Transition computes
 * from the clock reading it is given. setShown() and presence() must therefore be fed from the
 * same clock, in seconds.
 */
#include "dock/cells/FolderStatusBadge.h"

#include "dock/magnification/IconEffectTimelines.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quayline {
namespace {

// All parts are fractions of the square's width. The body spans 0.45 to 1.0 of the height; the
// shackle's ellipse spans 0.04 to 0.66, so its half arc ends at 0.35 and two straight legs bridge
// the gap down to the body.
void drawLock(QPainter& painter, const QRectF& square) {
    const double s = square.width();
    const QRectF body(square.left() + 0.12 * s, square.top() + 0.45 * s, 0.76 * s, 0.55 * s);
    QPainterPath shape;
    shape.addRoundedRect(body, 0.12 * s, 0.12 * s);
    painter.fillPath(shape, Qt::white);
    const QRectF shackle(square.left() + 0.27 * s, square.top() + 0.04 * s, 0.46 * s, 0.62 * s);
    QPen pen(Qt::white, std::max(1.0, 0.13 * s));
    // Flat caps end the legs exactly at the body's top. Longer caps would overlap the body and
    // show as brighter patches while the badge is half faded.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so this is the
    // upper half.
    painter.drawArc(shackle, 0, 180 * 16);
    painter.drawLine(QPointF(shackle.left(), shackle.center().y()), QPointF(shackle.left(), body.top()));
    painter.drawLine(QPointF(shackle.right(), shackle.center().y()), QPointF(shackle.right(), body.top()));
}

void drawQuestionMark(QPainter& painter, const QRectF& square) {
    QFont font;
    font.setBold(true);
    // Qt rejects a pixel size of zero or less, hence the floor of 1 for tiny icons.
    font.setPixelSize(std::max(1, int(square.height() * 1.15)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(square, Qt::AlignCenter, QStringLiteral("?"));
}

} // namespace

// With the defaults, a 48-point icon gives 16.8 and text size 12 gives 17, so the badge is 17
// wide.
double FolderStatusBadge::diameter() const {
    const double least = textSize <= 9 ? 14 : textSize > 18 ? 23 : textSize + 5;
    return std::max(0.35 * iconSize, least);
}

QString FolderStatusBadge::symbolName() const {
    switch (state) {
    case FolderAccessState::permissionDenied:
        return QStringLiteral("lock.fill");
    case FolderAccessState::missing:
        return QStringLiteral("questionmark");
    case FolderAccessState::accessible:
        break;
    }
    return {};
}

QRectF FolderStatusBadge::frameIn(const QRectF& iconRect) const {
    const double d = diameter();
    return {iconRect.right() - d, iconRect.bottom() - d, d, d};
}

void FolderStatusBadge::paint(QPainter& painter, const QRectF& iconRect, double presence) const {
    if (state == FolderAccessState::accessible || presence <= 0) return;
    const QRectF circle = frameIn(iconRect);
    painter.save();
    if (presence < 1) {
        // The floor keeps the matrix invertible when presence is close to 0.
        const double scale = std::max(presence, 0.00001);
        painter.translate(circle.center());
        painter.scale(scale, scale);
        painter.translate(-circle.center());
        // Multiplied into the painter's opacity, so a fade already set by the caller is kept.
        painter.setOpacity(painter.opacity() * presence);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The shadow: black at 0.35, a point down, softened over two points.
    for (int ring = 2; ring >= 1; --ring) {
        // Two rings, grown by 1 and then 0.5 points, carry half the alpha each (44 of 255); where
        // they overlap they add up to roughly the full shadow.
        painter.setBrush(QColor(0, 0, 0, int(255 * 0.35 / 2)));
        painter.drawEllipse(circle.translated(0, 1).adjusted(-ring * 0.5, -ring * 0.5, ring * 0.5, ring * 0.5));
    }
    painter.setBrush(QColor(0, 0, 0, int(255 * 0.6)));
    painter.drawEllipse(circle);
    const double g = glyphSide();
    const QRectF glyph(circle.center() - QPointF(g / 2, g / 2), QSizeF(g, g));
    if (state == FolderAccessState::permissionDenied)
        drawLock(painter, glyph);
    else
        drawQuestionMark(painter, glyph);
    painter.restore();
}

bool FolderStatusBadge::Transition::setShown(bool shown, double now) {
    if (shown == m_shown) return false;
    // Sampled before m_shown and m_start change, since presence() depends on both. A badge turned
    // back at 0.6 leaves from 0.6 and takes the full duration again.
    m_from = presence(now);
    m_shown = shown;
    m_start = now;
    return true;
}

double FolderStatusBadge::Transition::presence(double now) const {
    const double target = m_shown ? 1.0 : 0.0;
    if (!isMoving(now)) return target;
    return m_from +
           (target - m_from) * easeInOutCurve.value(std::clamp((now - m_start) / transitionDuration, 0.0, 1.0));
}

} // namespace quayline
