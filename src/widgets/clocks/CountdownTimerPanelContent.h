#pragma once

#include "widgets/clocks/FocusNotifications.h"

#include "widgets/clocks/CountdownTimerState.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

class FocusButton;
class StopwatchTicking;
class WidgetVisibilityView;

// The four callbacks of the timer panel's buttons.
struct CountdownTimerPanelActions {
    std::function<void()> toggle;
    std::function<void()> reset;
    std::function<void()> addMinute;
    std::function<void(int minutes)> startMinutes;
};

// The timer's panel: the ring with the time left, Reset, +1 Min and the primary button, eight preset chips and a
// custom length with its Start. It draws the state it is given at a fixed date, or (without one) at the present,
// once a second while the timer runs and the panel is shown. Without actions the buttons do nothing.
class CountdownTimerPanelContent : public QWidget {
    Q_OBJECT
public:
    static constexpr int presetMinutes[] = {1, 3, 5, 10, 15, 25, 30, 60};

    using Timers = FocusTimers;

    CountdownTimerPanelContent(CountdownTimerState state, double defaultDuration, std::optional<QDateTime> date,
                               std::optional<CountdownTimerPanelActions> actions, Timers timers,
                               QWidget* parent = nullptr);
    ~CountdownTimerPanelContent() override;

    const CountdownTimerState& state() const { return m_state; }
    void setState(CountdownTimerState state);
    // The chip of the state's duration in whole minutes; none while idle or without a duration.
    std::optional<int> selectedPresetMinutes() const;
    // The custom stepper's value: what the user stepped to, else the length in whole minutes, at least 1.
    int customMinutesShown() const;
    QDateTime date() const;

    FocusButton* resetButton() const { return m_reset; }
    FocusButton* addMinuteButton() const { return m_addMinute; }
    FocusButton* primaryButton() const { return m_primary; }
    FocusButton* startButton() const { return m_start; }
    const QList<FocusButton*>& presetButtons() const { return m_presets; }
    void stepCustomMinutes(int delta);
    // The ring header's two lines: the time left ("Time's up" when finished) and the subtitle (empty when finished).
    QString headerTitle() const;
    QString headerSubtitle() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class RingHeader;

    void refresh();
    double length() const;

    CountdownTimerState m_state;
    double m_defaultDuration;
    std::optional<QDateTime> m_fixedDate;
    std::optional<CountdownTimerPanelActions> m_actions;
    Timers m_timers;
    std::optional<int> m_customMinutes;
    std::unique_ptr<WidgetVisibilityView> m_visibility;
    StopwatchTicking* m_ticking = nullptr;
    RingHeader* m_header = nullptr;
    FocusButton* m_reset = nullptr;
    FocusButton* m_addMinute = nullptr;
    FocusButton* m_primary = nullptr;
    FocusButton* m_start = nullptr;
    QLabel* m_customLabel = nullptr;
    QList<FocusButton*> m_presets;
};

} // namespace quayline
