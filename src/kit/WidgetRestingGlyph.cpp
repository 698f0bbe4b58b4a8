/*
 * Paints a named symbol in a centred square, either inside another widget's painting through
 * WidgetRestingGlyph or as a widget through WidgetSymbolView. The view keeps just a name, a text
 * style and a foreground level, and builds a glyph from them at each paint, so the current font
 * and palette are used.
 */
#include "kit/WidgetRestingGlyph.h"

#include "kit/PanelSymbol.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quayline {

QRectF WidgetRestingGlyph::frame(const QRectF& rect) const {
    // A negative size counts as 0, which paint() then skips as an empty square. A size of 16 in a
    // 40 by 30 rectangle gives the square at (12, 7); a size larger than the rectangle sticks out
    // evenly.
    const double edge = std::max(0.0, size);
    return QRectF(rect.center() - QPointF(edge / 2, edge / 2), QSizeF(edge, edge));
}

void WidgetRestingGlyph::paint(QPainter& painter, const QRectF& rect, const QPalette& palette, double brighten) const {
    const QRectF square = frame(rect);
    if (square.isEmpty() || name.isEmpty()) return;
    QColor colour = liveTint.value_or(widgetForeground(palette, WidgetForeground::secondary));
    if (brighten > 0) {
        const float lift = float(brighten);
        // Each channel stops at 1 and the alpha is kept: 0.9 lifted by 0.2 becomes 1.
        colour.setRgbF(std::min(1.0f, colour.redF() + lift), std::min(1.0f, colour.greenF() + lift),
                       std::min(1.0f, colour.blueF() + lift), colour.alphaF());
    }
    PanelSymbol::paint(painter, name, square, colour);
}

WidgetSymbolView::WidgetSymbolView(const QString& name, std::optional<WidgetTextStyle> style, WidgetForeground level,
                                   QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_style(style)
    , m_level(level) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void WidgetSymbolView::setStyle(std::optional<WidgetTextStyle> style, WidgetForeground level) {
    if (style == m_style && level == m_level) return;
    m_style = style;
    m_level = level;
    // The style sets the edge and with it the size hint, so the layout has to ask again.
    updateGeometry();
    update();
}

double WidgetSymbolView::edge() const {
    // A symbol stands as tall as a line of its text style.
    return std::ceil(QFontMetricsF(m_style ? widgetFont(*m_style, QFont::Medium, font()) : font()).height());
}

QSize WidgetSymbolView::sizeHint() const {
    const int e = int(edge());
    return {e, e};
}

void WidgetSymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The level's colour goes in as the live tint, which replaces the glyph's secondary default.
    const WidgetRestingGlyph glyph{m_name, edge(), std::nullopt, widgetForeground(palette(), m_level)};
    glyph.paint(painter, QRectF(rect()), palette());
}

} // namespace quayline
