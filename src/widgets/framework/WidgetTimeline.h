#pragma once

#include "platform/Scheduler.h"
#include "widgets/framework/WidgetPeriodicSchedule.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

namespace platform {
class Clock;
}

namespace quayline {

class BuiltInWidgetFace;
class WidgetVisibilityView;

// Redraws a face on a time grid while it can be seen: `date()` is the current grid point, and
// `dateChanged` asks the content to redraw with it. While hidden nothing is scheduled and the last drawn
// date stays; becoming visible again jumps to the grid point of now.
class WidgetTimeline : public QObject {
    Q_OBJECT
    Q_PROPERTY(QDateTime date READ date NOTIFY dateChanged)
    // No signal: follows the visibility it was given.
    Q_PROPERTY(bool isVisible READ isVisible)

public:
    WidgetTimeline(double interval, WidgetVisibilityView& visibility, const platform::Clock& clock,
                   platform::Scheduler& scheduler, QObject* parent = nullptr);
    ~WidgetTimeline() override;

    QDateTime date() const { return m_date; }
    bool isVisible() const { return m_isVisible; }
    WidgetPeriodicSchedule schedule() const { return {m_interval, !m_isVisible}; }

Q_SIGNALS:
    void dateChanged(const QDateTime& date);

private:
    void setVisible(bool visible);
    void advance();
    void scheduleNext();
    void setDate(const QDateTime& date);

    double m_interval;
    const platform::Clock& m_clock;
    platform::Scheduler& m_scheduler;
    bool m_isVisible = false;
    QDateTime m_date;
    platform::Scheduler::Token m_pending = 0;
};

// A timeline on a face: the face is asked to repaint at each new date, and paints with `date()`. The face owns
// the timeline.
WidgetTimeline* widgetTimeline(BuiltInWidgetFace& face, const platform::Clock& clock, platform::Scheduler& scheduler,
                               double interval);

} // namespace quayline
