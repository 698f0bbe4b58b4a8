#include "widgets/system/SystemSampling.h"

#include "platform/Clock.h"

namespace quayline {

bool SystemSampleGate::begin(bool force, double interval, std::chrono::nanoseconds now) {
    if (isRunning) return false;
    if (!force && lastStart && platform::seconds(now - *lastStart) < 0.75 * interval) return false;
    isRunning = true;
    lastStart = now;
    return true;
}

void SystemHistory::record(double value, std::chrono::nanoseconds date) {
    if (lastPoint && !values.empty() && platform::seconds(date - *lastPoint) < minimumSpacing) {
        values.back() = value;
        return;
    }
    values.push_back(value);
    if (values.size() > capacity) values.erase(values.begin(), values.end() - capacity);
    lastPoint = date;
}

} // namespace quayline
