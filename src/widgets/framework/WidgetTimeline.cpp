/*
 * Moves a date along a periodic grid while a widget is visible, and signals each new date.
 * Becoming visible sets the date and schedules one timer; when it fires, advance moves the date
 * and schedules the next, so at most one is pending. Hiding cancels it.
 */
#include "widgets/framework/WidgetTimeline.h"

#include "platform/Clock.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/framework/WidgetVisibilityView.h"

#include <algorithm>

namespace quayline {

WidgetTimeline::WidgetTimeline(double interval, WidgetVisibilityView& visibility, const platform::Clock& clock,
                               platform::Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_interval(interval)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_date(schedule().firstEntry(clock.wallNow())) {
    connect(&visibility, &WidgetVisibilityView::visibilityChanged, this, &WidgetTimeline::setVisible);
    if (visibility.lastReported()) setVisible(*visibility.lastReported());
}

WidgetTimeline::~WidgetTimeline() {
    if (m_pending) m_scheduler.cancel(m_pending);
}

void WidgetTimeline::setVisible(bool visible) {
    if (m_isVisible == visible) return;
    // This is set before schedule() is used below, because the grid is built from the current
    // visibility.
    m_isVisible = visible;
    if (m_pending) m_scheduler.cancel(m_pending);
    m_pending = 0;
    if (!visible) return;
    setDate(schedule().firstEntry(m_clock.wallNow()));
    scheduleNext();
}

void WidgetTimeline::advance() {
    m_pending = 0;
    if (!m_isVisible) return;
    // A timer that fires a little early still moves to the next point; one that fires late skips to now's.
    const WidgetPeriodicSchedule grid = schedule();
    // With grid points on whole minutes and the date at 10:00, firing at 10:00:59.990 gives 10:01,
    // and firing at 10:03:20 gives 10:03.
    setDate(std::max(grid.entryAfter(m_date), grid.firstEntry(m_clock.wallNow())));
    scheduleNext();
}

void WidgetTimeline::scheduleNext() {
    // The wait is worked out anew from the wall clock each time, so timer delays don't add up. It
    // is 1 ms if the next point has already passed.
    const qint64 wait = std::max<qint64>(1, m_clock.wallNow().msecsTo(schedule().entryAfter(m_date)));
    QPointer<WidgetTimeline> self(this);
    m_pending = m_scheduler.scheduleAfter(std::chrono::milliseconds(wait), [self] {
        if (self) self->advance();
    });
}

void WidgetTimeline::setDate(const QDateTime& date) {
    // Showing the widget again within the same grid step leaves the date equal, and no repaint is
    // asked for.
    if (m_date == date) return;
    m_date = date;
    Q_EMIT dateChanged(date);
}

WidgetTimeline* widgetTimeline(BuiltInWidgetFace& face, const platform::Clock& clock, platform::Scheduler& scheduler,
                               double interval) {
    auto* timeline = new WidgetTimeline(interval, face.visibility(), clock, scheduler, &face);
    QObject::connect(timeline, &WidgetTimeline::dateChanged, &face, &BuiltInWidgetFace::repaintRequested);
    return timeline;
}

} // namespace quayline
