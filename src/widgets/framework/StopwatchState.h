#pragma once

#include "widgets/framework/WidgetStateStore.h"

#include <QDateTime>
#include <QJsonObject>

#include <optional>
#include <vector>

namespace quayline {

// A stopwatch widget's state, kept per instance under "stopwatch": it runs while `startedAt` is set, and
// `accumulated` holds the seconds of earlier runs. The operations change a store in place, each given the time.
struct StopwatchState {
    std::optional<QDateTime> startedAt;
    double accumulated = 0; // seconds
    std::vector<double> laps; // seconds since the stopwatch was last reset, oldest first

    // Reaching this many laps drops the oldest.
    static constexpr std::size_t lapLimit = 100;

    bool isRunning() const { return startedAt.has_value(); }
    // Nothing counted: stopped, at zero, without laps.
    bool isReset() const { return !startedAt && accumulated == 0 && laps.empty(); }
    // The seconds counted at `now`; a `now` before the start adds nothing.
    double elapsed(const QDateTime& now) const;

    // Running: adds the running time to `accumulated` and stops; stopped: starts at `now`.
    static void startOrPause(WidgetStateStore<StopwatchState>& store, const QDateTime& now);
    // Only while running: appends the elapsed time, then keeps the newest 99 once there are 100.
    static void lap(WidgetStateStore<StopwatchState>& store, const QDateTime& now);
    static void reset(WidgetStateStore<StopwatchState>& store);

    QJsonObject toJson() const;
    static std::optional<StopwatchState> fromJson(const QJsonObject& object);

    bool operator==(const StopwatchState&) const = default;
};

} // namespace quayline
