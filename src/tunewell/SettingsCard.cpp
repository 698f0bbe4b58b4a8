#include "tunewell/SettingsCard.h"

#include "tunewell/SettingsAppearance.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tunewell {

void paintSettingsStyle(QPainter& painter, const QRectF& bounds, const SettingsStyle& style, const QPalette& palette) {
    const bool dark = isDarkAppearance(palette);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(bounds, style.cornerRadius, style.cornerRadius);
    painter.fillPath(card, primaryColor(palette, dark ? 0.1 : 0.05));
    if (style.highlighted) {
        QColor accent = palette.color(QPalette::Active, QPalette::Highlight);
        accent.setAlphaF(0.45f);
        painter.fillPath(card, accent);
    }
    constexpr qreal line = 0.5;
    const QRectF inside = bounds.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    const qreal radius = std::max(0.0, style.cornerRadius - line / 2);
    painter.setPen(QPen(dark ? QColor::fromRgbF(1, 1, 1, 0.24f) : QColor::fromRgbF(0, 0, 0, 0.18f), line));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inside, radius, radius);
    painter.restore();
}

SettingsCard::SettingsCard(Style style, QWidget* parent)
    : QFrame(parent)
    , m_style(style) {
    setContentsMargins(m_style.horizontalPadding, m_style.verticalPadding, m_style.horizontalPadding,
                       m_style.verticalPadding);
}

void SettingsCard::setHighlighted(bool highlighted) {
    if (m_style.highlighted == highlighted) return;
    m_style.highlighted = highlighted;
    update();
}

void SettingsCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSettingsStyle(painter, QRectF(rect()), m_style, palette());
}

SettingsCard* settingsStyle(QWidget* view, const SettingsStyle& style) {
    auto* card = new SettingsCard(style);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    if (view) layout->addWidget(view);
    return card;
}

} // namespace tunewell
