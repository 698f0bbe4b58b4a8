/*
 * Sizes and draws the places of a shelf strip, filled or empty. Both widgets take their fixed size
 * from the same slotSize, so an empty place takes exactly the room of a filled one. The filled
 * slot adopts a content widget and centres it again whenever its inputs or the content's size
 * change. The empty one has no children and paints itself, reading the corner radius from the
 * settings at each paint.
 */
#include "panels/shelf/FooterZoneSlots.h"

#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace quayline {

QSize FooterZoneFileSlot::slotSize(const Inputs& inputs) {
    // With extent 60 and icon size 48, a horizontal dock gives 60 by 48 and a vertical one 48 by
    // 60. Fractions round to the nearest whole pixel.
    const int along = int(std::lround(inputs.extent));
    const int across = int(std::lround(inputs.iconSize));
    return isHorizontal(inputs.dockPosition) ? QSize(along, across) : QSize(across, along);
}

FooterZoneFileSlot::FooterZoneFileSlot(Inputs inputs, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_inputs(inputs)
    , m_content(content) {
    if (m_content) {
        m_content->setParent(this);
        m_content->installEventFilter(this);
        m_content->show();
    }
    setAttribute(Qt::WA_TranslucentBackground);
    place();
}

void FooterZoneFileSlot::setInputs(Inputs inputs) {
    m_inputs = inputs;
    place();
}

bool FooterZoneFileSlot::eventFilter(QObject* watched, QEvent* event) {
    // The content's own size may change (a new icon size): it stays centred.
    if (watched == m_content && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void FooterZoneFileSlot::place() {
    setFixedSize(slotSize(m_inputs));
    // The content pointer clears itself when the widget is deleted elsewhere; the slot then keeps
    // its size and stays empty.
    if (!m_content) return;
    const QSize size = m_content->size();
    m_content->move((width() - size.width()) / 2, (height() - size.height()) / 2);
}

FooterZoneCubbySlot::FooterZoneCubbySlot(FooterZoneFileSlot::Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(inputs) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(FooterZoneFileSlot::slotSize(m_inputs));
}

void FooterZoneCubbySlot::setInputs(FooterZoneFileSlot::Inputs inputs) {
    m_inputs = inputs;
    setFixedSize(FooterZoneFileSlot::slotSize(m_inputs));
    update();
}

void FooterZoneCubbySlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // Capped at half the shorter side: a 48 by 40 slot never rounds by more than 20, however large
    // the dock's setting is.
    const double radius =
        std::clamp(double(SettingsStore::read(SettingsKeys::dockBackgroundRadius())), 0.0,
                   std::min(box.width(), box.height()) / 2);
    QColor primary = QGuiApplication::palette().color(QPalette::WindowText);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    QColor fill = primary;
    fill.setAlphaF(float(fillOpacity));
    painter.fillPath(shape, fill);
    // Stroked inside the edge: half the line width in.
    QColor stroke = primary;
    stroke.setAlphaF(float(strokeOpacity));
    QPen pen(stroke, 1);
    pen.setDashPattern({5, 5});
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide reaches half a unit to each side of its path, so this inset keeps the whole
    // dash inside the widget, and the radius shrinks equally to stay parallel to the fill.
    const QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
    const double innerRadius = std::max(0.0, radius - 0.5);
    painter.drawRoundedRect(inner, innerRadius, innerRadius);
}

} // namespace quayline
