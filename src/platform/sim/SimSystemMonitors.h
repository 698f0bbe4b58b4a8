#pragma once

#include "platform/SystemMonitors.h"

#include <QMutex>

namespace platform::sim {

// Scripted counters. Tests set what the next reads give and count the reads made, from any thread.
class SimSystemMonitors final : public SystemMonitors {
public:
    void readCPUTicks(std::vector<SystemCPUTicks>& ticks) override;
    std::optional<std::array<double, 3>> readLoadAverages() override;
    std::optional<SystemMemoryUsage> readMemoryUsage() override;

    // Empty: the reading fails.
    void setCPUTicks(std::vector<SystemCPUTicks> ticks);
    void setLoadAverages(std::optional<std::array<double, 3>> loads);
    void setMemoryUsage(std::optional<SystemMemoryUsage> usage);

    // Every read of any kind so far.
    int readCount() const;
    int cpuReadCount() const;
    int memoryReadCount() const;

private:
    mutable QMutex m_mutex;
    std::vector<SystemCPUTicks> m_ticks;
    std::optional<std::array<double, 3>> m_loads;
    std::optional<SystemMemoryUsage> m_memory;
    int m_cpuReads = 0;
    int m_loadReads = 0;
    int m_memoryReads = 0;
};

} // namespace platform::sim
