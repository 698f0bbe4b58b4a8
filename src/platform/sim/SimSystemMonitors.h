#pragma once

#include "platform/SystemMonitors.h"

#include <QMutex>

#include <map>

namespace platform::sim {

class SimProcessTable;

// Scripted counters. Tests set what the next reads give and count the reads made, from any thread.
class SimSystemMonitors final : public SystemMonitors {
public:
    void readCPUTicks(std::vector<SystemCPUTicks>& ticks) override;
    std::optional<std::array<double, 3>> readLoadAverages() override;
    std::optional<SystemMemoryUsage> readMemoryUsage() override;
    std::optional<SystemTemperatureReading> readTemperature() override;
    bool readInterfaceCounters(std::vector<SystemInterfaceCounters>& counters) override;
    std::vector<SystemNetworkInterface> readNetworkInterfaces() override;
    std::optional<SystemVolume> readVolume(const QString& path) override;
    std::vector<SystemVolume> readMountedVolumes() override;
    // Every process of the attached process table; another user's executable is left out of its facts.
    bool readProcesses(std::vector<SystemProcessSample>& processes) override;
    std::optional<SystemProcessFacts> readProcessFacts(pid_t pid) override;
    void closeFiles() override;

    // Empty: the reading fails.
    void setCPUTicks(std::vector<SystemCPUTicks> ticks);
    void setLoadAverages(std::optional<std::array<double, 3>> loads);
    void setMemoryUsage(std::optional<SystemMemoryUsage> usage);
    void setTemperature(std::optional<SystemTemperatureReading> reading);
    // None: the reading fails.
    void setInterfaceCounters(std::optional<std::vector<SystemInterfaceCounters>> counters);
    void setNetworkInterfaces(std::vector<SystemNetworkInterface> interfaces);
    // The mounted volumes, "/" among them when there is a startup volume.
    void setVolumes(std::vector<SystemVolume> volumes);
    int volumeReadCount() const;

    // What readProcesses reads from; none lists nothing. The table outlives the monitors.
    void attachProcessTable(const SimProcessTable* table);
    int processReadCount() const;
    // The naming facts read so far, of each pid.
    int factsReadCount(pid_t pid) const;

    // Every read of any kind so far.
    int readCount() const;
    int cpuReadCount() const;
    int memoryReadCount() const;
    int temperatureReadCount() const;
    int networkReadCount() const;
    // How often closeFiles was called.
    int closeCount() const;

private:
    mutable QMutex m_mutex;
    std::vector<SystemCPUTicks> m_ticks;
    std::optional<std::array<double, 3>> m_loads;
    std::optional<SystemMemoryUsage> m_memory;
    std::optional<SystemTemperatureReading> m_temperature;
    std::optional<std::vector<SystemInterfaceCounters>> m_interfaces = std::vector<SystemInterfaceCounters>();
    int m_cpuReads = 0;
    int m_loadReads = 0;
    int m_memoryReads = 0;
    int m_temperatureReads = 0;
    int m_networkReads = 0;
    int m_closes = 0;
    std::vector<SystemNetworkInterface> m_networkInterfaces;
    std::vector<SystemVolume> m_volumes;
    int m_volumeReads = 0;
    const SimProcessTable* m_processTable = nullptr;
    int m_processReads = 0;
    std::map<pid_t, int> m_factsReads;
};

} // namespace platform::sim
