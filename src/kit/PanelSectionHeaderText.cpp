/*
 * Draws a section title on one line and reports a fixed height for it. The size hint and the
 * painting use the same font and paddings, so changes to one have to be matched in the other or
 * the text gets cut off.
 */
#include "kit/PanelSectionHeaderText.h"

#include "kit/WidgetTextStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quayline {

PanelSectionHeaderText::PanelSectionHeaderText(QString title, QWidget* parent)
    : QWidget(parent)
    , m_title(std::move(title)) {
    QFont caption = widgetFont(WidgetTextStyle::caption, QFont::Medium);
    // The capitals come from the font alone, so title() and the accessible name keep the original
    // spelling, while the metrics measure the capitals.
    caption.setCapitalization(QFont::AllUppercase);
    setFont(caption);
    setAccessibleName(m_title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PanelSectionHeaderText::setTitle(QString title) {
    if (title == m_title) return;
    m_title = std::move(title);
    setAccessibleName(m_title);
    updateGeometry();
    update();
}

void PanelSectionHeaderText::setTrailingPadding(int padding) {
    if (padding == m_trailingPadding) return;
    m_trailingPadding = padding;
    updateGeometry();
}

QSize PanelSectionHeaderText::sizeHint() const {
    const QFontMetricsF metrics(font());
    // An advance of 50.2 is rounded up to 51, so the last letter is not clipped: with paddings of
    // 4 and 4 the width is 59, or 55 without trailing padding.
    return {horizontalPadding + int(std::ceil(metrics.horizontalAdvance(m_title))) + m_trailingPadding,
            int(std::ceil(metrics.height()))};
}

void PanelSectionHeaderText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(widgetForeground(palette(), WidgetForeground::secondary));
    painter.setFont(font());
    painter.drawText(QRectF(rect()).adjusted(horizontalPadding, 0, -m_trailingPadding, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_title);
}

} // namespace quayline
