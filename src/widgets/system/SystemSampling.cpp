/*
 * Paces sampling: decides how often a pass may start and keeps a bounded history of its values.
 */
#include "widgets/system/SystemSampling.h"

#include "platform/Clock.h"

#include <QByteArray>
#include <QtGlobal>

#include <cmath>

namespace quayline {

// The environment is read once per process; 0 stands for no usable override.
double samplingInterval(double interval) {
    static const double paced = [] {
        bool ok = false;
        const double seconds = qEnvironmentVariable("QUAYLINE_MONITOR_INTERVAL").toDouble(&ok);
        // Below a tenth of a second the monitors would read without pause.
        return ok && std::isfinite(seconds) && seconds >= 0.1 && seconds <= 3600 ? seconds : 0.0;
    }();
    return paced > 0 ? paced : interval;
}

// Force skips the spacing, never the running check. At an interval of 2 s, a start 1.4 s after the
// last is refused, one at 1.5 s allowed.
bool SystemSampleGate::begin(bool force, double interval, std::chrono::nanoseconds now) {
    if (isRunning) return false;
    if (!force && lastStart && platform::seconds(now - *lastStart) < 0.75 * samplingInterval(interval)) return false;
    isRunning = true;
    lastStart = now;
    return true;
}

void SystemHistory::record(double value, std::chrono::nanoseconds date) {
    if (lastPoint && !values.empty() && platform::seconds(date - *lastPoint) < minimumSpacing) {
        // The point's time stays, so frequent values cannot postpone the next point forever.
        values.back() = value;
        return;
    }
    values.push_back(value);
    if (values.size() > capacity) values.erase(values.begin(), values.end() - capacity);
    lastPoint = date;
}

} // namespace quayline
