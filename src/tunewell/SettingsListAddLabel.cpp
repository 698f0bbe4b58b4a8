/*
 * Measures and paints the add row's symbol and title, centred as one group inside a dashed
 * outline. The size hint and the painting derive their widths from the same titleFont and
 * symbolSide, so a change to the font or the gap has to be made in both.
 */
#include "tunewell/SettingsListAddLabel.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace tunewell {

SettingsListAddLabel::SettingsListAddLabel(const QString& title, const QString& systemImage, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_systemImage(systemImage) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
}

QFont SettingsListAddLabel::titleFont() const {
    return settingsFont(font(), 12.5, QFont::DemiBold);
}

// Zero means the catalog has no such symbol, and callers then drop the gap as well. A font height
// of 16 gives a side of 12.
int SettingsListAddLabel::symbolSide() const {
    return quayline::SymbolCatalog::has(m_systemImage) ? QFontMetrics(titleFont()).height() * 3 / 4 : 0;
}

QSize SettingsListAddLabel::sizeHint() const {
    const QFontMetrics metrics(titleFont());
    const int symbol = symbolSide();
    // A title 50 wide with a symbol of 12 needs 50 + 18 + 12 = 80; without the symbol, 62.
    const int width = metrics.horizontalAdvance(m_title) + (symbol > 0 ? symbol + spacing : 0) + 2 * spacing;
    return {width, metrics.height() + 2 * verticalPadding};
}

QPainterPath SettingsListAddLabel::hitShape() const {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    return shape;
}

void SettingsListAddLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Stroked inside the edge, so the whole line lies within the row.
    QPen outline(primaryColor(palette(), SettingsTint::faint), lineWidth);
    // The pattern counts in line widths, but in whole pixels for lines thinner than one.
    const qreal unit = std::max(lineWidth, 1.0);
    outline.setDashPattern({dash / unit, gap / unit});
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    const qreal half = lineWidth / 2;
    // The inset is 0.375, and the radius shrinks by as much, to 6.625, so the stroke's outer edge
    // follows the curve of hitShape.
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), cornerRadius - half,
                            cornerRadius - half);

    const QFont font = titleFont();
    const QFontMetrics metrics(font);
    const int symbol = symbolSide();
    const int contentWidth = metrics.horizontalAdvance(m_title) + (symbol > 0 ? symbol + spacing : 0);
    const QColor ink = primaryColor(palette(), SettingsTint::secondary);
    // In a row 200 wide, content of 80 starts at 60, and after a symbol of 12 the title starts at
    // 78.
    int x = (width() - contentWidth) / 2;
    if (symbol > 0) {
        const QRect square(x, (height() - symbol) / 2, symbol, symbol);
        painter.drawImage(square,
                          quayline::SymbolCatalog::render(m_systemImage, square.size(), ink, devicePixelRatioF()));
        x += symbol + spacing;
    }
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_title);
}

} // namespace tunewell
