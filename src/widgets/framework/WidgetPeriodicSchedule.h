#pragma once

#include <QDateTime>

#include <vector>

namespace quayline {

// The time grid of a widget timeline: whole multiples of `interval` seconds counted from 1 January 2001
// 00:00:00 UTC, or, while paused, the start alone.
struct WidgetPeriodicSchedule {
    double interval = 60;
    bool paused = false;

    // The start rounded down to the grid (the start itself while paused).
    QDateTime firstEntry(const QDateTime& start) const;
    // The grid point after `entry`; none while paused.
    QDateTime entryAfter(const QDateTime& entry) const;
    // Up to `count` entries from `start`: one while paused.
    std::vector<QDateTime> entries(const QDateTime& start, int count) const;

    // Intervals below this are raised to it, so no caller can make a busy loop.
    static constexpr double minimumInterval = 0.1;
    double effectiveInterval() const;
};

} // namespace quayline
