/*
 * Sizes and paints a badge from three numbers and an optional count. The measures build on one
 * another: the font size gives the diameter, both give the text width, and size() fits a label
 * into that width to get the final extent. The font size, diameter and text width stay unscaled
 * until size() and paint() bring in scale(), so a factor applied earlier would count twice.
 */
#include "dock/icon/DockIconBadge.h"

#include "dock/DockMath.h"
#include "dock/icon/DockAdornmentText.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

const QColor& badgeRed() {
    static const QColor red(0xff, 0x3b, 0x30);
    return red;
}

} // namespace

double DockIconBadge::scale() const {
    return std::max(1.0, finiteOr(renderScale, 1.0));
}

double DockIconBadge::fontSize() const {
    const double i = std::max(0.0, finiteOr(iconSize, 0.0));
    const double t = finiteOr(textSize, 9.0);
    // The text size is held between 9 and 18 and capped at 0.32 of the icon, but 0.23 of the icon
    // wins as the floor. Icon 48 with text 11 gives max(11.04, min(15.36, 11)) = 11.04.
    return std::max(0.23 * i, std::min(std::max(0.32 * i, 6.0), std::min(std::max(t, 9.0), 18.0)));
}

double DockIconBadge::diameter() const {
    return std::max(fontSize() + 4, 0.36 * std::max(0.0, finiteOr(iconSize, 0.0)));
}

double DockIconBadge::textWidth() const {
    const double n = std::max<qsizetype>(1, text().size());
    return std::max(n * fontSize() * 0.72, diameter() - 5);
}

QString DockIconBadge::text() const {
    // Tests for a missing count, not for zero: a count of 0 is drawn as "0".
    if (!count) return {};
    return *count > 99 ? QStringLiteral("99+") : QString::number(*count);
}

QSizeF DockIconBadge::size() const {
    const double s = scale();
    const double d = diameter() * s;
    if (!count) return {dotFraction * d, dotFraction * d};
    const DockAdornmentText label{text(), fontSize(), DockAdornmentFontWeight::medium, s,
                                  std::max(textWidth() * s, 1.0)};
    const QSizeF frame = label.fittedFrame().value_or(QSizeF());
    // The diameter is the floor both ways, so a short count gives a circle and a long one a
    // capsule; without a fitted frame it stays a circle.
    return {std::max(d, frame.width() + 2 * horizontalPadding * s), std::max(d, frame.height())};
}

void DockIconBadge::paint(QPainter& painter, const QRectF& rect) const {
    const double s = scale();
    const QSizeF extent = size();
    const QRectF shape(rect.center() - QPointF(extent.width() / 2, extent.height() / 2), extent);
    QPainterPath path;
    const double radius = std::min(shape.width(), shape.height()) / 2;
    path.addRoundedRect(shape, radius, radius);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A soft shadow one unit down: a few widening rings of faint black stand in for the blur of radius 2.
    const int rings = 4;
    for (int k = rings; k >= 1; --k) {
        // The rings grow by 2, 1.5, 1 and 0.5 units and overlap, so their alphas of 22 build up
        // towards the badge.
        const double grow = 2 * s * k / rings;
        QPainterPath ring;
        const QRectF grown = shape.adjusted(-grow, -grow, grow, grow).translated(0, s);
        const double r = std::min(grown.width(), grown.height()) / 2;
        ring.addRoundedRect(grown, r, r);
        painter.setBrush(QColor(0, 0, 0, int(std::lround(255 * 0.35 / rings))));
        painter.drawPath(ring);
    }
    painter.setBrush(badgeRed());
    painter.drawPath(path);
    if (count) {
        const DockAdornmentText label{text(), fontSize(), DockAdornmentFontWeight::medium, s,
                                      std::max(textWidth() * s, 1.0)};
        label.paint(painter, shape, Qt::white);
    }
    painter.restore();
}

} // namespace quayline
