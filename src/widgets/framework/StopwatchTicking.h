#pragma once

#include <QDateTime>
#include <QObject>

#include <optional>

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

class WidgetTimeline;
class WidgetVisibilityView;

// The date a running clock face draws: with a fixed date, that date; while running, the present, redrawn every
// `interval` seconds while visible; stopped, the present once (read again at each change). `dateChanged` asks for a
// redraw. Main thread.
class StopwatchTicking : public QObject {
    Q_OBJECT
public:
    StopwatchTicking(double interval, WidgetVisibilityView& visibility, const platform::Clock& clock,
                     platform::Scheduler& scheduler, QObject* parent = nullptr);
    ~StopwatchTicking() override;

    bool isRunning() const { return m_timeline != nullptr; }
    void setRunning(bool running);
    void setFixedDate(std::optional<QDateTime> date);
    QDateTime date() const;

Q_SIGNALS:
    void dateChanged();

private:
    double m_interval;
    WidgetVisibilityView& m_visibility;
    const platform::Clock& m_clock;
    platform::Scheduler& m_scheduler;
    std::optional<QDateTime> m_fixedDate;
    QDateTime m_stoppedDate;
    WidgetTimeline* m_timeline = nullptr;
};

} // namespace quayline
