#pragma once

#include <chrono>
#include <optional>
#include <vector>

namespace quayline {

// Collapses the refreshes of several views into one pass: a call is admitted only while no pass runs and, unless
// forced, once 0.75 × the caller's own interval has passed since the last admitted pass began.
struct SystemSampleGate {
    std::optional<std::chrono::nanoseconds> lastStart;
    bool isRunning = false;

    bool begin(bool force, double interval, std::chrono::nanoseconds now);
    void finish() { isRunning = false; }
};

// The interval a view of the monitors samples at: its own `interval`, or for every view the seconds that
// $QUAYLINE_MONITOR_INTERVAL names (read once), so that a benchmark can drive all the samplers at one pace.
double samplingInterval(double interval);

// A chart's points, oldest first: at most 60, at least 1.8 s apart (a newer value within that replaces the last).
struct SystemHistory {
    std::vector<double> values;
    std::optional<std::chrono::nanoseconds> lastPoint;

    static constexpr std::size_t capacity = 60;
    static constexpr double minimumSpacing = 1.8;

    void record(double value, std::chrono::nanoseconds date);
};

} // namespace quayline
