#pragma once

#include "widgets/framework/WidgetOptionValues.h"

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace quayline {

enum class PomodoroPhase { focus, shortBreak, longBreak };

// The phase's stored raw value and what the faces show of it.
QString rawValue(PomodoroPhase phase);
std::optional<PomodoroPhase> pomodoroPhaseFromRawValue(const QString& raw);
QString pomodoroPhaseTitle(PomodoroPhase phase);
// The title in narrow slots ("Break" for the short break).
QString pomodoroPhaseShortTitle(PomodoroPhase phase);
QString pomodoroPhaseSymbolName(PomodoroPhase phase);
QColor pomodoroPhaseTint(PomodoroPhase phase);

// A Pomodoro instance's lengths and cycle, built from its options each time; not stored.
struct PomodoroConfig {
    double focus = 25 * 60; // seconds
    double shortBreak = 5 * 60;
    double longBreak = 15 * 60;
    int sessions = 4; // completed focus sessions before the long break, at least 1
    bool autoStart = false;

    // A cycle longer than this is a damaged option: the dots and the plan stay bounded.
    static constexpr int sessionsLimit = 1000;

    PomodoroConfig() = default;
    // Each length: the minutes rounded half away from zero, at least 1, times 60 (anything but a finite number
    // counts as the lower bound); sessions the same without the minutes; autoStart a Boolean, else off.
    explicit PomodoroConfig(const WidgetOptionValues& options);
    double duration(PomodoroPhase phase) const;
    bool operator==(const PomodoroConfig&) const = default;
};

// A Pomodoro instance's state, kept under its "pomodoro" key: ready with neither `endsAt` nor `pausedRemaining`,
// running while `endsAt` is set (whatever else is), paused while only `pausedRemaining` is.
struct PomodoroState {
    PomodoroPhase phase = PomodoroPhase::focus;
    int completedInCycle = 0;
    std::optional<QDateTime> endsAt;
    std::optional<double> pausedRemaining; // seconds
    QString countDay;                      // the day key of `completedToday`
    int completedToday = 0;

    bool isRunning() const { return endsAt.has_value(); }
    bool isReady() const { return !endsAt && !pausedRemaining; }
    // Seconds left at `now`: running, to the end; paused, what was banked; ready, the phase's length; never below 0.
    double remaining(const QDateTime& now, const PomodoroConfig& config) const;
    // From 1 at a phase's start to 0 at its end; a time left longer than the length shows as full.
    double remainingFraction(const QDateTime& now, const PomodoroConfig& config) const;

    // "endsAt" and "pausedRemaining" are left out when absent; the other four keys are required, and a phase other
    // than the three raw values, a key of the wrong type or a date out of range fails the read.
    QJsonObject toJson() const;
    static std::optional<PomodoroState> fromJson(const QJsonObject& object);
    bool operator==(const PomodoroState&) const = default;
};

// What a face's synchronisation follows: it runs again when either changes.
struct PomodoroSyncKey {
    std::optional<QDateTime> endsAt;
    PomodoroConfig config;
    bool operator==(const PomodoroSyncKey&) const = default;
};

} // namespace quayline
