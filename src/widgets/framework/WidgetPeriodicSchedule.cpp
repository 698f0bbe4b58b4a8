/*
 * Computes the entry times of a widget timeline on a grid with a fixed origin, so schedules of one
 * interval tick together whatever their start. entries() takes firstEntry() and then chains
 * entryAfter().
 */
#include "widgets/framework/WidgetPeriodicSchedule.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

const QDateTime& referenceDate() {
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return reference;
}

} // namespace

double WidgetPeriodicSchedule::effectiveInterval() const {
    // The finite check is needed because std::max alone would let an infinite interval through.
    return std::isfinite(interval) ? std::max(interval, minimumInterval) : minimumInterval;
}

QDateTime WidgetPeriodicSchedule::firstEntry(const QDateTime& start) const {
    if (paused) return start;
    const double step = effectiveInterval();
    const double seconds = referenceDate().msecsTo(start) / 1000.0;
    // Floor also rounds starts before 2001 down: with a step of 60, 125 seconds gives 120 and -5
    // gives -60.
    const double grid = std::floor(seconds / step) * step;
    return referenceDate().addMSecs(qint64(std::llround(grid * 1000))).toTimeZone(start.timeZone());
}

QDateTime WidgetPeriodicSchedule::entryAfter(const QDateTime& entry) const {
    if (paused) return {};
    // Adds one step without aligning, so the result is on the grid only if the given entry is.
    return entry.addMSecs(qint64(std::llround(effectiveInterval() * 1000)));
}

std::vector<QDateTime> WidgetPeriodicSchedule::entries(const QDateTime& start, int count) const {
    std::vector<QDateTime> result;
    if (count <= 0) return result;
    result.push_back(firstEntry(start));
    if (paused) return result;
    while (int(result.size()) < count)
        result.push_back(entryAfter(result.back()));
    return result;
}

} // namespace quayline
