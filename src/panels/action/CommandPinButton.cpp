/*
 * Draws a small pin button and reports clicks on it. A click only runs the callback; the pinned
 * state changes when the owner calls setPinned, so the icon shows what the owner decided and not
 * the click itself. Entering and leaving set a spring value between 0 and 1, and each step of it
 * repaints the background circle and the tint of an unpinned icon.
 */
#include "panels/action/CommandPinButton.h"

#include "kit/DockAccentColor.h"
#include "kit/PanelPalette.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"

#include <QMouseEvent>
#include <QPainter>

namespace quayline {

CommandPinButton::CommandPinButton(bool isPinned, std::function<void()> onToggle, QWidget* parent)
    : QWidget(parent)
    , m_isPinned(isPinned)
    , m_onToggle(std::move(onToggle)) {
    setFixedSize(side, side);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    connect(&m_hover, &SpringValueAnimation::valueChanged, this, [this] { update(); });
    updateToolTip();
}

// Does not run the callback, so an owner can call it from within onToggle without starting a loop.
void CommandPinButton::setPinned(bool pinned) {
    if (pinned == m_isPinned) return;
    m_isPinned = pinned;
    updateToolTip();
    update();
}

QString CommandPinButton::symbolName() const {
    return m_isPinned ? QStringLiteral("pin.fill") : QStringLiteral("pin");
}

void CommandPinButton::updateToolTip() {
    setToolTip(m_isPinned ? tr("Unpin Command") : tr("Pin Command"));
}

void CommandPinButton::setHovered(bool hovered) {
    // Restarting the spring for a state already set would disturb an animation in progress.
    if (hovered == m_isHovered) return;
    m_isHovered = hovered;
    m_hover.animateTo(hovered ? 1 : 0, SpringValueAnimation::scaledResponse(hoverResponse), hoverDampingFraction);
    update();
}

void CommandPinButton::toggle() {
    if (m_onToggle) m_onToggle();
}

void CommandPinButton::mouseReleaseEvent(QMouseEvent* event) {
    // Qt keeps sending mouse events to the pressed widget, so a release can land outside it.
    // Checking the position lets the user drag off the button to cancel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        toggle();
    }
}

void CommandPinButton::enterEvent(QEnterEvent*) {
    setHovered(true);
}

void CommandPinButton::leaveEvent(QEvent*) {
    setHovered(false);
}

void CommandPinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A spring can overshoot its target: 1.05 is drawn as 1 and -0.05 as 0, which keeps the alpha
    // and the colour mix in range.
    const double hover = std::clamp(m_hover.value(), 0.0, 1.0);
    if (hover > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(PanelPalette::scaledAlpha(widgetForeground(palette(), WidgetForeground::quaternary), hover));
        painter.drawEllipse(QRectF(rect()));
    }
    // The accent colour of a pinned icon ignores hover; an unpinned one moves from the secondary
    // to the primary colour as hover rises.
    QColor colour = m_isPinned ? dockAccentColor(palette())
                               : PanelPalette::mix(widgetForeground(palette(), WidgetForeground::secondary),
                                                   widgetForeground(palette(), WidgetForeground::primary), hover);
    // The caption font's glyph size.
    const double glyph = widgetTextSize(WidgetTextStyle::caption);
    // Halving the leftover space centres the glyph: a side of 24 and a glyph of 10 would give an
    // offset of 7 on both axes.
    const QRectF box((side - glyph) / 2, (side - glyph) / 2, glyph, glyph);
    PanelSymbol::paint(painter, symbolName(), box, colour);
}

} // namespace quayline
