/*
 * Draws a filled button with an optional symbol before its title, and works out its size from the
 * same font and symbol side as the painting. Both must change together, or the title no longer
 * fits the button.
 */
#include "kit/SettingsInlineActionLabel.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace quayline {

SettingsInlineActionLabel::SettingsInlineActionLabel(const QString& title, const QString& systemImage, QWidget* parent)
    : QAbstractButton(parent)
    , m_systemImage(systemImage) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont SettingsInlineActionLabel::titleFont() const {
    return tunewell::settingsFont(font(), 13, QFont::DemiBold);
}

// The symbol is as tall as the font's ascent. An unknown name gives 0, which makes both sizeHint()
// and paintEvent() leave out the symbol and its gap.
int SettingsInlineActionLabel::symbolSide() const {
    return SymbolCatalog::has(m_systemImage) ? QFontMetrics(titleFont()).ascent() : 0;
}

// A title 60 wide with a symbol of 12 needs 60 + 12 + 5 + 2 * 12 = 101; without a symbol it needs
// 84.
QSize SettingsInlineActionLabel::sizeHint() const {
    const QFontMetrics metrics(titleFont());
    const int symbol = symbolSide();
    return {metrics.horizontalAdvance(text()) + (symbol ? symbol + spacing : 0) + 2 * horizontalPadding,
            metrics.height() + 2 * verticalPadding};
}

void SettingsInlineActionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // Taken from the active group, so the button keeps its colour while its window is inactive.
    // Any transparency is removed, as the white title needs a solid ground.
    QColor accent = palette().color(QPalette::Active, QPalette::Highlight);
    accent.setAlphaF(1);
    painter.fillPath(shape, isDown() ? accent.darker(115) : accent);
    const QFont font = titleFont();
    const int symbol = symbolSide();
    int x = horizontalPadding;
    if (symbol) {
        // Centred by height: a symbol of 12 in a button 28 high starts at 8.
        const QRect square(x, (height() - symbol) / 2, symbol, symbol);
        painter.drawImage(square, SymbolCatalog::render(m_systemImage, square.size(), Qt::white, devicePixelRatioF()));
        x += symbol + spacing;
    }
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace quayline
