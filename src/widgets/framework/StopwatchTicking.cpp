#include "widgets/framework/StopwatchTicking.h"

#include "platform/Clock.h"
#include "widgets/framework/WidgetTimeline.h"

namespace quayline {

StopwatchTicking::StopwatchTicking(double interval, WidgetVisibilityView& visibility, const platform::Clock& clock,
                                   platform::Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_interval(interval)
    , m_visibility(visibility)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_stoppedDate(clock.wallNow()) {}

StopwatchTicking::~StopwatchTicking() = default;

void StopwatchTicking::setRunning(bool running) {
    if (running == isRunning()) {
        // A stopped face drawn again for a new state shows the present.
        if (!running) m_stoppedDate = m_clock.wallNow();
        return;
    }
    if (running) {
        m_timeline = new WidgetTimeline(m_interval, m_visibility, m_clock, m_scheduler, this);
        connect(m_timeline, &WidgetTimeline::dateChanged, this, &StopwatchTicking::dateChanged);
    } else {
        delete m_timeline;
        m_timeline = nullptr;
        m_stoppedDate = m_clock.wallNow();
    }
    Q_EMIT dateChanged();
}

void StopwatchTicking::setFixedDate(std::optional<QDateTime> date) {
    if (date == m_fixedDate) return;
    m_fixedDate = std::move(date);
    Q_EMIT dateChanged();
}

QDateTime StopwatchTicking::date() const {
    if (m_fixedDate) return *m_fixedDate;
    // The timeline's grid point can be up to a tick behind the present, which a countdown rounded up would show as
    // one second too many: while running its ticks only ask for the redraw, drawn at the present.
    if (m_timeline) return m_clock.wallNow();
    return m_stoppedDate;
}

} // namespace quayline
