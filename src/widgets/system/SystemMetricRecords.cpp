/*
 * Turns raw system readings into values the widgets can draw: tick counters into usage shares, an
 * integer level into an enum and its translated title, memory figures into one used amount, and
 * text into a style. The functions keep no state, so the caller holds on to the previous tick
 * reading and passes both to cpuUsage(). Unusable ticks, levels and style names come back as an
 * empty optional.
 */
#include "widgets/system/SystemMetricRecords.h"

#include <QCoreApplication>

#include <algorithm>

namespace quayline {

// Readings are paired by position, so both lists must hold the processors in the same order. With
// increases of user 30, nice 10, system 20 and idle 40, a lone processor is 60 / 100 = 0.6 busy,
// with user 0.4 and system 0.2.
std::optional<SystemCPUUsage> cpuUsage(const std::vector<SystemCPUTicks>& previous,
                                       const std::vector<SystemCPUTicks>& current) {
    if (previous.size() != current.size() || current.empty()) return std::nullopt;
    SystemCPUUsage usage;
    usage.cores.reserve(current.size());
    double userTicks = 0;
    double systemTicks = 0;
    double allTicks = 0;
    for (std::size_t i = 0; i < current.size(); ++i) {
        // Unsigned subtraction wraps, so a counter that passed 2^32 still gives its increase.
        const double du = double(std::uint32_t(current[i].user - previous[i].user));
        const double ds = double(std::uint32_t(current[i].system - previous[i].system));
        const double di = double(std::uint32_t(current[i].idle - previous[i].idle));
        const double dn = double(std::uint32_t(current[i].nice - previous[i].nice));
        const double busy = du + dn + ds;
        const double total = di + busy;
        // A processor without new ticks still gets an entry, so the indices keep matching the
        // input.
        usage.cores.push_back(total > 0 ? std::clamp(busy / total, 0.0, 1.0) : 0.0);
        userTicks += du + dn;
        systemTicks += ds;
        allTicks += total;
    }
    if (allTicks <= 0) return std::nullopt;
    usage.user = userTicks / allTicks;
    usage.system = systemTicks / allTicks;
    return usage;
}

std::optional<SystemMemoryPressure> systemMemoryPressure(int rawValue) {
    if (rawValue < 0 || rawValue > 2) return std::nullopt;
    return SystemMemoryPressure(rawValue);
}

QString systemMemoryPressureTitle(SystemMemoryPressure pressure) {
    switch (pressure) {
    case SystemMemoryPressure::normal: return QCoreApplication::translate("SystemMemoryPressure", "Normal");
    case SystemMemoryPressure::warning: return QCoreApplication::translate("SystemMemoryPressure", "Elevated");
    case SystemMemoryPressure::critical: return QCoreApplication::translate("SystemMemoryPressure", "Critical");
    }
    return {};
}

double systemMemoryUsed(const SystemMemoryUsage& usage) {
    return std::min(usage.total, usage.app + usage.wired + usage.compressed);
}

std::optional<SystemMetricStyle> systemMetricStyle(const QString& rawValue) {
    if (rawValue == QLatin1String("gauge")) return SystemMetricStyle::gauge;
    if (rawValue == QLatin1String("chart")) return SystemMetricStyle::chart;
    return std::nullopt;
}

} // namespace quayline
