#pragma once

#include "platform/SystemMonitors.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace quayline {

using SystemCPUTicks = platform::SystemCPUTicks;
using SystemMemoryUsage = platform::SystemMemoryUsage;
using SystemMemoryPressure = platform::SystemMemoryPressure;

// The share of all processors' ticks between two readings: `user` (nice included) and `system` of the whole
// machine, and each processor's busy fraction.
struct SystemCPUUsage {
    double user = 0;
    double system = 0;
    std::vector<double> cores;
    bool operator==(const SystemCPUUsage&) const = default;
};

// None when the lists differ in length, the current one is empty or no tick advanced anywhere. Counters that
// wrapped past 2^32 between the readings still count their small increase.
std::optional<SystemCPUUsage> cpuUsage(const std::vector<SystemCPUTicks>& previous,
                                       const std::vector<SystemCPUTicks>& current);

// None outside 0...2.
std::optional<SystemMemoryPressure> systemMemoryPressure(int rawValue);
// "Normal", "Elevated", "Critical".
QString systemMemoryPressureTitle(SystemMemoryPressure pressure);
// Used memory: app + wired + compressed, capped at total.
double systemMemoryUsed(const SystemMemoryUsage& usage);

// The measurements the sampler registry keeps one sampler for each.
enum class SystemSamplerKey { cpu, memory, network, temperature, topApps, deviceBatteries };

enum class SystemMetricStyle { gauge, chart };
// None for any text but "gauge" and "chart".
std::optional<SystemMetricStyle> systemMetricStyle(const QString& rawValue);

struct SystemMetricSegment {
    QString title;
    double fraction = 0;
    QColor color;
    bool operator==(const SystemMetricSegment&) const = default;
};

// The small extra graphic of a face's larger arrangements; an empty list draws the history chart instead.
struct SystemMetricAccessory {
    enum class Kind { cores, segments, history };
    Kind kind = Kind::history;
    std::vector<double> cores;
    std::vector<SystemMetricSegment> segments;
    bool operator==(const SystemMetricAccessory&) const = default;
};

// What a metric's dock face shows.
struct SystemMetricDisplay {
    QString title;
    QString symbol;
    QString value;
    double fraction = 0;
    QColor tint;
    std::optional<QString> caption;
    std::vector<double> history; // 0...1, oldest first
    SystemMetricAccessory accessory;
    bool operator==(const SystemMetricDisplay&) const = default;
};

} // namespace quayline
