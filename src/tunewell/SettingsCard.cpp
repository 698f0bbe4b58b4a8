#include "tunewell/SettingsCard.h"

#include <QPainter>
#include <QPainterPath>

namespace tunewell {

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
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), m_style.cornerRadius, m_style.cornerRadius);
    QColor fill = palette().color(QPalette::AlternateBase);
    painter.fillPath(card, fill);
    if (m_style.highlighted) {
        QColor accent = palette().color(QPalette::Highlight);
        accent.setAlphaF(0.12);
        painter.fillPath(card, accent);
    }
}

} // namespace tunewell
