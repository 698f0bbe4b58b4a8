/*
 * Fits a short text into a rectangle by scaling the painter, not by searching for a font size.
 * layoutOf() measures the text once in the large-title font, placement() derives one scale and a
 * position from those measures, and paint() applies them as a transform. Both methods start from
 * the same layoutOf() result, so the box reported is the box drawn. The only shared state is the
 * table of cap height ratios.
 */
#include "widgets/clocks/FittedNumeral.h"

#include "kit/WidgetTextStyle.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>

namespace quayline {

namespace {

QFont baseFont(FittedNumeral::Design design) {
    switch (design) {
    case FittedNumeral::Design::serif: {
        QFont font(QStringLiteral("serif"));
        font.setStyleHint(QFont::Serif);
        return font;
    }
    case FittedNumeral::Design::monospaced:
        return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    case FittedNumeral::Design::rounded: // the desktop has no rounded system face: its own font stands in
    case FittedNumeral::Design::default_:
        break;
    }
    return QFont();
}

struct Layout {
    QFont font;
    double textWidth = 0; // w0
    double baseline = 0;  // b
    double capHeight = 0; // capH
    double boxWidth = 0;  // tw
    double margin = 0;    // g
    double boxHeight = 0; // bh
};

std::optional<Layout> layoutOf(const FittedNumeral& numeral) {
    Layout layout;
    layout.font = FittedNumeral::font(numeral.design, numeral.weight);
    const QFontMetricsF metrics(layout.font);
    layout.textWidth = metrics.horizontalAdvance(numeral.text);
    layout.baseline = metrics.ascent();
    // Written as a negated comparison so that a NaN width is refused along with zero and negative
    // ones.
    if (numeral.text.isEmpty() || !(layout.textWidth > 0)) return std::nullopt;
    layout.capHeight = FittedNumeral::capHeightRatio(numeral.design, numeral.weight) * layout.baseline;
    if (!(layout.capHeight > 0)) return std::nullopt;
    layout.boxWidth = layout.textWidth;
    // The reference can only widen the box. A text wider than its reference sets the width itself,
    // so it is never scaled past the canvas.
    if (numeral.widthReference)
        layout.boxWidth = std::max(layout.textWidth, metrics.horizontalAdvance(*numeral.widthReference));
    // A margin above and below the capitals makes the box 1.12 cap heights tall: a cap height of
    // 50 gives margins of 3 and a box of 56.
    layout.margin = 0.06 * layout.capHeight;
    layout.boxHeight = layout.capHeight + 2 * layout.margin;
    return layout;
}

} // namespace

QFont FittedNumeral::font(Design design, QFont::Weight weight) {
    return widgetFont(WidgetTextStyle::largeTitle, weight, baseFont(design));
}

double FittedNumeral::capHeightRatio(Design design, QFont::Weight weight) {
    static QHash<QString, double> ratios;
    // Design and weight are the whole key. Size is left out because the ratio is measured at a
    // fixed 100 pixels and then applied to the ascent of the layout font.
    const QString key = QString::number(int(design)) + u'-' + QString::number(int(weight));
    const auto found = ratios.constFind(key);
    if (found != ratios.constEnd()) return *found;
    QFont font = baseFont(design);
    font.setPixelSize(100);
    font.setWeight(weight);
    const QFontMetricsF metrics(font);
    const double ratio =
        metrics.ascent() > 0 && metrics.capHeight() > 0 ? metrics.capHeight() / metrics.ascent() : 0.74;
    ratios.insert(key, ratio);
    return ratio;
}

std::optional<FittedNumeral::Placement> FittedNumeral::placement(const QSizeF& canvas) const {
    const std::optional<Layout> layout = layoutOf(*this);
    if (!layout) return std::nullopt;
    // The tighter direction decides. A box of 80 by 56 in a canvas of 100 by 112, with a
    // heightFill of 1, could grow 2 times in height but 1.25 times in width, so it lands as 100 by
    // 70.
    const double scale = std::min(heightFill * canvas.height() / layout->boxHeight, canvas.width() / layout->boxWidth);
    const double width = layout->boxWidth * scale;
    const double height = layout->boxHeight * scale;
    // Centred unless a flag says otherwise; if opposite flags are both set, the later test wins,
    // so right beats left and bottom beats top.
    double x = (canvas.width() - width) / 2;
    if (alignment & Qt::AlignLeft) x = 0;
    if (alignment & Qt::AlignRight) x = canvas.width() - width;
    double y = (canvas.height() - height) / 2;
    if (alignment & Qt::AlignTop) y = 0;
    if (alignment & Qt::AlignBottom) y = canvas.height() - height;
    return Placement{QRectF(x, y, width, height), scale};
}

void FittedNumeral::paint(QPainter& painter, const QRectF& rect) const {
    const std::optional<Layout> layout = layoutOf(*this);
    const std::optional<Placement> placed = placement(rect.size());
    // An empty canvas gives a scale of 0 and ends here, before the painter is touched.
    if (!layout || !placed || !(placed->scale > 0)) return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Moved before scaling, because the box position is in canvas units; from the scale on,
    // coordinates are those of the unscaled layout.
    painter.translate(rect.topLeft() + placed->box.topLeft());
    painter.scale(placed->scale, placed->scale);
    painter.setFont(layout->font);
    painter.setPen(color);
    // The baseline sits 1.06 cap heights below the box's top, so the digits themselves fill the box.
    painter.drawText(QPointF((layout->boxWidth - layout->textWidth) / 2, layout->capHeight + layout->margin), text);
    painter.restore();
}

} // namespace quayline
