#pragma once

#include "widgets/clocks/FocusNotifications.h"

#include "widgets/clocks/PomodoroState.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

class FocusButton;
class StopwatchTicking;
class WidgetVisibilityView;

// The three callbacks of the Pomodoro panel's buttons.
struct PomodoroPanelActions {
    std::function<void()> toggle;
    std::function<void()> skip;
    std::function<void()> reset;
};

// The Pomodoro panel: the phase and session, the ring with the time left and its status, the session dots, Reset,
// Skip and Start/Pause, and the day's total. It draws the state at a fixed date, or (without one) at the present,
// the ring once a second while a phase runs and the panel is shown. Without actions the buttons do nothing.
class PomodoroPanelContent : public QWidget {
    Q_OBJECT
public:
    using Timers = FocusTimers;

    PomodoroPanelContent(PomodoroState state, PomodoroConfig config, std::optional<QDateTime> date,
                         std::optional<PomodoroPanelActions> actions, Timers timers, QWidget* parent = nullptr);
    ~PomodoroPanelContent() override;

    const PomodoroState& state() const { return m_state; }
    void setState(PomodoroState state);
    QDateTime date() const;

    FocusButton* resetButton() const { return m_reset; }
    FocusButton* skipButton() const { return m_skip; }
    FocusButton* primaryButton() const { return m_primary; }
    // The texts drawn, for tests and hover.
    QString sessionText() const;
    QString timeText() const;
    QString statusText() const;
    // The day row's count (0 when the last counted session was on another day) and minutes.
    int todayCount() const;
    qint64 todayMinutes() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Header;
    class Ring;
    class Dots;
    class DayRow;

    void refresh();

    PomodoroState m_state;
    PomodoroConfig m_config;
    std::optional<QDateTime> m_fixedDate;
    std::optional<PomodoroPanelActions> m_actions;
    Timers m_timers;
    std::unique_ptr<WidgetVisibilityView> m_visibility;
    StopwatchTicking* m_ticking = nullptr;
    Header* m_header = nullptr;
    Ring* m_ring = nullptr;
    Dots* m_dots = nullptr;
    DayRow* m_dayRow = nullptr;
    FocusButton* m_reset = nullptr;
    FocusButton* m_skip = nullptr;
    FocusButton* m_primary = nullptr;
};

} // namespace quayline
