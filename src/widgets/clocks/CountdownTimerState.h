#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace quayline {

enum class CountdownTimerPhase { idle, running, paused, finished };

// A countdown timer instance's state, kept under the instance's "timer" key: running while `endsAt` is set,
// paused while `pausedRemaining` is, finished once `finishedAt` is. `duration` is the length of the current or last
// run, every added minute included.
struct CountdownTimerState {
    std::optional<double> duration; // seconds
    std::optional<QDateTime> endsAt;
    std::optional<double> pausedRemaining; // seconds
    std::optional<QDateTime> finishedAt;

    CountdownTimerPhase phase() const;
    // Seconds left at `now`: running, to the end (never below 0); paused, what was banked; finished, 0; idle, the
    // length (`duration`, else the default).
    double remaining(const QDateTime& now, double defaultDuration) const;
    struct Progress {
        double fraction = 0; // of the length still to run
        double total = 0;
        bool operator==(const Progress&) const = default;
    };
    Progress progress(const QDateTime& now, double defaultDuration) const;

    // Keys left out for absent fields; an idle state is the empty object. Reading ignores other keys.
    QJsonObject toJson() const;
    static std::optional<CountdownTimerState> fromJson(const QJsonObject& object);
    bool operator==(const CountdownTimerState&) const = default;
};

// The status line of a phase: "Ready", "Running", "Paused", "Done".
QString statusTitle(CountdownTimerPhase phase);

} // namespace quayline
