/*
 * Shows one colour as a swatch and opens the colour dialog on a click. The picked colour is only
 * announced through colorPicked(); the swatch changes when setColor() is called.
 */
#include "settingswindow/controls/SettingsColorWell.h"

#include "kit/Dialogs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace quayline {

SettingsColorWell::SettingsColorWell(QString panelTitle, QWidget* parent)
    : QAbstractButton(parent)
    , m_panelTitle(std::move(panelTitle)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &SettingsColorWell::choose);
}

void SettingsColorWell::setColor(const QColor& color) {
    // Emits no signal, so a receiver of colorPicked() can call this without starting a loop.
    if (m_color == color) return;
    m_color = color;
    update();
}

void SettingsColorWell::choose() {
    // The well may be destroyed while the dialog is open; the guarded pointer is then null and no
    // member is touched. No picked colour means no signal.
    QPointer<SettingsColorWell> self(this);
    const std::optional<QColor> picked =
        Dialogs::chooseColor({.parent = this, .initial = m_color, .title = m_panelTitle});
    if (self && picked) Q_EMIT colorPicked(*picked);
}

void SettingsColorWell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-wide edge line on whole pixels within the widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(bounds, 6, 6);
    painter.fillPath(frame, palette().color(QPalette::Button));
    QPainterPath swatch;
    swatch.addRoundedRect(bounds.adjusted(3, 3, -3, -3), 4, 4);
    painter.fillPath(swatch, m_color);
    QColor edge = palette().color(QPalette::WindowText);
    // Keyboard focus shows as a stronger edge.
    edge.setAlphaF(hasFocus() ? 0.5 : 0.2);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(frame);
}

} // namespace quayline
