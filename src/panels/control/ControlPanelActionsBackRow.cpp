/*
 * Paints a clickable card by hand and runs a stored callback on a left click. Enter and leave
 * events both go through setHovered, which repaints when the state changes, and paintEvent picks
 * the card's look from that state. The insets used while painting and the height in sizeHint
 * depend on each other, so change them together.
 */
#include "panels/control/ControlPanelActionsBackRow.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/DockCardBackground.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace quayline {

ControlPanelActionsBackRow::ControlPanelActionsBackRow(int count, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
    , m_count(count)
    , m_action(std::move(action)) {
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // This name is also the title that paintEvent draws, so changing it changes the visible text.
    setAccessibleName(QCoreApplication::translate("ControlPanelActionsPage", "Quick Actions",
                                                  "Control Center quick actions page title"));
}

double ControlPanelActionsBackRow::cornerRadius() {
    // A stored radius of 20 gives 10, while 12 gives 6 rather than 2.
    return std::max(6.0, SettingsStore::read(SettingsKeys::panelCornerRadius()) - 10);
}

void ControlPanelActionsBackRow::setHovered(bool hovered) {
    if (hovered == m_isHovered) return;
    m_isHovered = hovered;
    update();
}

void ControlPanelActionsBackRow::trigger() {
    if (isEnabled() && m_action) m_action();
}

QSize ControlPanelActionsBackRow::sizeHint() const {
    const QFontMetricsF metrics(widgetFont(WidgetTextStyle::body, QFont::Medium, font()));
    // The 12 is the 6-point inset paintEvent takes at top and bottom, and 22 is the chevron's box:
    // a 17-point font gives a height of 34.
    return {200, int(std::max(22.0, metrics.height())) + 12};
}

void ControlPanelActionsBackRow::enterEvent(QEnterEvent*) {
    setHovered(true);
}

void ControlPanelActionsBackRow::leaveEvent(QEvent*) {
    setHovered(false);
}

void ControlPanelActionsBackRow::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the row cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) trigger();
}

void ControlPanelActionsBackRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    DockCardBackground::Inputs card;
    card.state = m_isHovered ? DockCardState::focused : DockCardState::idle;
    card.isHovered = m_isHovered;
    card.cornerRadius = cornerRadius();
    DockCardBackground::paintCached(painter, bounds, card, DockCardBackground::Colors::of(palette()));
    const QRectF content = bounds.adjusted(10, 6, -10, -6);
    const QColor primary = widgetForeground(palette(), WidgetForeground::primary);
    const QRectF chevron(content.left(), content.center().y() - 11, 22, 22);
    // The 5-point inset leaves a 12-point glyph in the 22-point box.
    PanelSymbol::paint(painter, QStringLiteral("chevron.left"), chevron.adjusted(5, 5, -5, -5), primary);
    painter.setPen(primary);
    painter.setFont(widgetFont(WidgetTextStyle::body, QFont::Medium, font()));
    // Text starts 30 in: the chevron's 22 plus a gap of 8.
    painter.drawText(content.adjusted(30, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, accessibleName());
    QFont countFont = widgetFont(WidgetTextStyle::caption, QFont::Normal, font());
    countFont.setStyleHint(QFont::Monospace);
    painter.setFont(countFont);
    painter.setPen(widgetForeground(palette(), WidgetForeground::secondary));
    painter.drawText(content, Qt::AlignRight | Qt::AlignVCenter, SafeLocalizedFormat::format("%lld", m_count));
}

} // namespace quayline
