/*
 * Paints named symbols in a given colour. Names known to glyph() become vector paths in a unit
 * box, which paint() scales to the largest centred square of the target box. Other names fall back
 * to an image from WidgetRestingGlyph, and paint() returns false when that gives none either.
 */
#include "panels/kit/PanelSymbol.h"

#include "panels/kit/WidgetRestingGlyph.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace quayline {

namespace {

// Glyph geometry in a unit box (0...1 on both axes, y down).
struct Glyph {
    // Drawn with the pen alone, so closed shapes in here stay hollow; what should be solid goes
    // into `fills`.
    QPainterPath strokes;
    QPainterPath fills;
};

void line(QPainterPath& path, QPointF from, QPointF to) {
    path.moveTo(from);
    path.lineTo(to);
}

// A shaft from `from` to `to` with an open head at `to`.
void arrow(QPainterPath& path, QPointF from, QPointF to, double head = 0.22) {
    line(path, from, to);
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    // Without a length there is no direction for the head, and the division below would be by
    // zero.
    if (length <= 0) return;
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    // The head's ends lie as far back as they lie sideways. From (0.5, 0.5) to (0.12, 0.5) with a
    // head of 0.2 they are (0.32, 0.3) and (0.32, 0.7).
    path.moveTo(to - u * head + n * head);
    path.lineTo(to);
    path.lineTo(to - u * head - n * head);
}

// An arrow towards `to` that ends at a bar across its direction.
void arrowToLine(QPainterPath& path, QPointF from, QPointF to) {
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    // The two points must differ, because their distance is the divisor.
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    // The tip stops short of `to` and the bar lies beyond it, which keeps them apart. For a `to`
    // of (0.5, 0.22) reached from below, the tip is at y 0.28 and the bar at y 0.14, from x 0.18
    // to 0.82.
    arrow(path, from, to - u * 0.06);
    line(path, to + u * 0.08 + n * 0.32, to + u * 0.08 - n * 0.32);
}

std::optional<Glyph> glyph(const QString& name) {
    Glyph g;
    QPainterPath& p = g.strokes;
    if (name == u"xmark") {
        line(p, {0.2, 0.2}, {0.8, 0.8});
        line(p, {0.8, 0.2}, {0.2, 0.8});
    } else if (name == u"minus") {
        line(p, {0.18, 0.5}, {0.82, 0.5});
    } else if (name == u"plus") {
        line(p, {0.18, 0.5}, {0.82, 0.5});
        line(p, {0.5, 0.18}, {0.5, 0.82});
    } else if (name == u"checkmark") {
        p.moveTo(0.16, 0.54);
        p.lineTo(0.4, 0.78);
        p.lineTo(0.86, 0.22);
    } else if (name == u"chevron.right") {
        p.moveTo(0.36, 0.16);
        p.lineTo(0.68, 0.5);
        p.lineTo(0.36, 0.84);
    } else if (name == u"arrow.up.left.and.arrow.down.right") {
        arrow(p, {0.46, 0.46}, {0.18, 0.18}, 0.2);
        arrow(p, {0.54, 0.54}, {0.82, 0.82}, 0.2);
    } else if (name == u"arrow.down.right.and.arrow.up.left") {
        arrow(p, {0.14, 0.14}, {0.42, 0.42}, 0.2);
        arrow(p, {0.86, 0.86}, {0.58, 0.58}, 0.2);
    } else if (name == u"arrow.up.forward" || name == u"arrow.up.right") {
        arrow(p, {0.22, 0.78}, {0.78, 0.22}, 0.28);
    } else if (name == u"arrow.up.left") {
        arrow(p, {0.78, 0.78}, {0.22, 0.22}, 0.28);
    } else if (name == u"arrow.down.left") {
        arrow(p, {0.78, 0.22}, {0.22, 0.78}, 0.28);
    } else if (name == u"arrow.down.right") {
        arrow(p, {0.22, 0.22}, {0.78, 0.78}, 0.28);
    } else if (name == u"arrow.left.and.right") {
        arrow(p, {0.5, 0.5}, {0.12, 0.5}, 0.2);
        arrow(p, {0.5, 0.5}, {0.88, 0.5}, 0.2);
    } else if (name == u"arrow.up.arrow.down") {
        arrow(p, {0.34, 0.84}, {0.34, 0.16}, 0.18);
        arrow(p, {0.66, 0.16}, {0.66, 0.84}, 0.18);
    } else if (name == u"arrow.up.to.line") {
        arrowToLine(p, {0.5, 0.9}, {0.5, 0.22});
    } else if (name == u"arrow.down.to.line") {
        arrowToLine(p, {0.5, 0.1}, {0.5, 0.78});
    } else if (name == u"arrow.left.to.line") {
        arrowToLine(p, {0.9, 0.5}, {0.22, 0.5});
    } else if (name == u"arrow.right.to.line") {
        arrowToLine(p, {0.1, 0.5}, {0.78, 0.5});
    } else if (name == u"arrow.counterclockwise") {
        p.arcMoveTo(QRectF(0.16, 0.16, 0.68, 0.68), 110);
        // Qt measures arc angles counterclockwise from three o'clock, so this runs from 110 to 390
        // degrees and leaves a gap of 80 around the top.
        p.arcTo(QRectF(0.16, 0.16, 0.68, 0.68), 110, 280);
        p.moveTo(0.12, 0.22);
        p.lineTo(0.36, 0.24);
        p.lineTo(0.34, 0.02);
    } else if (name == u"arrow.clockwise" || name == u"restart") {
        // Mirrors the counterclockwise glyph about x = 0.5: the start is 180 - 110, the sweep is
        // negated and each x of the head becomes 1 - x, as 0.12 becomes 0.88.
        p.arcMoveTo(QRectF(0.16, 0.16, 0.68, 0.68), 70);
        p.arcTo(QRectF(0.16, 0.16, 0.68, 0.68), 70, -280);
        p.moveTo(0.88, 0.22);
        p.lineTo(0.64, 0.24);
        p.lineTo(0.66, 0.02);
    } else if (name == u"lock" || name == u"lock.fill") {
        p.moveTo(0.32, 0.46);
        p.lineTo(0.32, 0.32);
        p.arcTo(QRectF(0.32, 0.14, 0.36, 0.36), 180, -180);
        p.lineTo(0.68, 0.46);
        QPainterPath body;
        body.addRoundedRect(QRectF(0.2, 0.44, 0.6, 0.46), 0.08, 0.08);
        // Only the body changes between the two names; the shackle is stroked in both.
        if (name == u"lock.fill")
            g.fills.addPath(body);
        else
            p.addPath(body);
    } else if (name == u"power") {
        p.arcMoveTo(QRectF(0.16, 0.2, 0.68, 0.68), 60);
        p.arcTo(QRectF(0.16, 0.2, 0.68, 0.68), 60, 300);
        line(p, {0.5, 0.1}, {0.5, 0.5});
    } else if (name == u"bolt") {
        g.fills.moveTo(0.58, 0.06);
        g.fills.lineTo(0.22, 0.56);
        g.fills.lineTo(0.48, 0.56);
        g.fills.lineTo(0.4, 0.94);
        g.fills.lineTo(0.78, 0.42);
        g.fills.lineTo(0.52, 0.42);
        g.fills.closeSubpath();
    } else if (name == u"eye" || name == u"eye.slash") {
        p.moveTo(0.08, 0.5);
        p.quadTo(0.5, 0.08, 0.92, 0.5);
        p.quadTo(0.5, 0.92, 0.08, 0.5);
        g.fills.addEllipse(QPointF(0.5, 0.5), 0.13, 0.13);
        if (name == u"eye.slash") line(p, {0.16, 0.12}, {0.84, 0.88});
    } else {
        return std::nullopt;
    }
    return g;
}

// A share of the symbol's side, checked from the heaviest weight down: at a side of 20, bold
// strokes are 3 wide and regular ones 2.
double strokeFraction(QFont::Weight weight) {
    if (weight >= QFont::Bold) return 0.15;
    if (weight >= QFont::DemiBold) return 0.13;
    if (weight >= QFont::Medium) return 0.115;
    return 0.1;
}

} // namespace

bool PanelSymbol::isDrawn(const QString& name) {
    // False means only that no vector glyph exists; paint() may still find an image for the name.
    return glyph(name).has_value();
}

bool PanelSymbol::paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& color,
                        QFont::Weight weight) {
    const double side = std::min(box.width(), box.height());
    if (side <= 0) return false;
    // A box of 30 by 20 gives a side of 20, set in by 5 at the left and right.
    const QRectF square(box.center() - QPointF(side, side) / 2, QSizeF(side, side));
    if (const std::optional<Glyph> drawn = glyph(name)) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // Translating first keeps the offset in the painter's own units; after the scale it would
        // be multiplied by the side. The pen width scales along with the paths.
        painter.translate(square.topLeft());
        painter.scale(side, side);
        QPen pen(color, strokeFraction(weight), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(drawn->strokes);
        // Without a pen the fills keep their exact outline instead of growing by half a stroke.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(drawn->fills);
        painter.restore();
        return true;
    }
    const double density = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Requested in device pixels and drawn into the logical square, so it stays sharp: a side of
    // 16 at density 1.5 asks for 24 pixels.
    const QImage image = WidgetRestingGlyph::symbolImage(name, int(std::ceil(side * density)), color);
    if (image.isNull()) return false;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(square, image);
    painter.restore();
    return true;
}

} // namespace quayline
