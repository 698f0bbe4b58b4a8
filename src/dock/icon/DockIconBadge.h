#pragma once

#include <QRectF>
#include <QtGlobal>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace quayline {

// The red count badge of a dock icon: a capsule with the count in white, "99+" past 99, or a plain dot without
// a count. Every measure follows the icon size and the adornment text size, drawn `renderScale` times larger
// (below 1 counts as 1) so a caller that scales it down again still gets sharp text.
struct DockIconBadge {
    static constexpr double horizontalPadding = 2.5;
    static constexpr double dotFraction = 0.6;

    std::optional<qint64> count; // none: a dot
    double iconSize = 48;
    double textSize = 11;
    double renderScale = 1;

    double scale() const;
    // The font size of the count, the capsule's least width and height, and the width the text is fitted into
    // (all unscaled).
    double fontSize() const;
    double diameter() const;
    double textWidth() const;
    // The count as drawn: decimal up to 99, "99+" above; empty for the dot.
    QString text() const;
    // The drawn size at the render scale, without the shadow.
    QSizeF size() const;

    // Draws the badge (with its shadow) centred in `rect`.
    void paint(QPainter& painter, const QRectF& rect) const;
};

} // namespace quayline
