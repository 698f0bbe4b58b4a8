/*
 * Paints a clock style by handing the painter, the size and the current date to a stored drawing
 * function; the date comes from a timeline when both services exist and from the system clock
 * otherwise.
 */
#include "widgets/clocks/ClockStyleFace.h"

#include "widgets/framework/WidgetTimeline.h"

#include <QPainter>

namespace quayline {

ClockStyleFace::ClockStyleFace(const BuiltInWidgetContext& context, double interval, Drawing drawing, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_interval(interval)
    , m_drawing(std::move(drawing)) {
    if (context.services.clock && context.services.scheduler)
        m_timeline = widgetTimeline(*this, *context.services.clock, *context.services.scheduler, interval);
}

QDateTime ClockStyleFace::date() const {
    return m_timeline ? m_timeline->date() : QDateTime::currentDateTime();
}

void ClockStyleFace::paint(QPainter& painter, const QSizeF& size) {
    // The save and restore pair keeps whatever the drawing function sets from reaching later
    // painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    m_drawing(painter, size, date());
    painter.restore();
}

} // namespace quayline
