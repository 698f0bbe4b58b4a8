/*
 * Draws a text capsule that sizes itself to its title. Measuring and painting both take their font
 * from badgeFont(), so the text fits the size hint.
 */
#include "settingswindow/controls/KeyboardShortcutStatusBadge.h"

#include "core/ScaledFont.h"
#include "tunewell/SettingsAppearance.h"

#include <QPainter>
#include <QPainterPath>

namespace quayline {
namespace {

constexpr int horizontalInset = 8;
constexpr int verticalInset = 3;

} // namespace

KeyboardShortcutStatusBadge::KeyboardShortcutStatusBadge(const QString& title, const QString& help, QWidget* parent)
    : QWidget(parent) {
    setStatus(title, help);
}

void KeyboardShortcutStatusBadge::setStatus(const QString& title, const QString& help) {
    // The tooltip is set before the early return, because the help can change while the title
    // stays the same.
    setToolTip(help);
    if (m_title == title) return;
    m_title = title;
    // A new title has a new width, so the layout must ask for the size hint again as well as
    // repaint.
    updateGeometry();
    update();
}

QFont KeyboardShortcutStatusBadge::badgeFont() const {
    QFont caption = scaledFont(font(), 0.85);
    caption.setWeight(QFont::DemiBold);
    return caption;
}

QSize KeyboardShortcutStatusBadge::sizeHint() const {
    const QFontMetrics metrics(badgeFont());
    // Text 40 wide and 14 high gives a badge of 56 by 20.
    return {metrics.horizontalAdvance(m_title) + 2 * horizontalInset, metrics.height() + 2 * verticalInset};
}

void KeyboardShortcutStatusBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(0.12);
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(capsule, fill);
    QColor text = palette().color(QPalette::WindowText);
    text.setAlphaF(0.76);
    painter.setPen(text);
    painter.setFont(badgeFont());
    painter.drawText(rect(), Qt::AlignCenter, m_title);
}

} // namespace quayline
