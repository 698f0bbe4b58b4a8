#pragma once

#include "widgets/system/SystemMetricRecords.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Clock;
class Platform;
class Scheduler;
class SystemMonitors;
} // namespace platform

namespace quayline {

class CPUSampler;
class MemorySampler;
class NetworkSampler;
class TemperatureSampler;

// What a sampler reads with: the clocks of its gate and history, and the counters.
struct SystemSamplerServices {
    const platform::Clock* clock = nullptr;
    platform::Scheduler* scheduler = nullptr;
    std::shared_ptr<platform::SystemMonitors> monitors;
};

// What every shared sampler is: the registry keeps one per key.
class SystemSampler : public QObject {
    Q_OBJECT
public:
    ~SystemSampler() override;

protected:
    SystemSampler() = default;
};

// One shared sampler per measurement, kept while any view leases it and for 30 s after the last lease ends (on
// the continuous clock); a key reached without a lease is dropped 30 s after it was made. The samplers read
// through the installed monitors on one worker thread, made on the first read. Main thread.
class SystemSamplerRegistry {
public:
    SystemSamplerRegistry() = delete;

    // Null drops every sampler (a pass still running finishes, and then its sampler goes too).
    static void install(const platform::Platform* platform, std::shared_ptr<platform::SystemMonitors> monitors);
    static const platform::Platform* platform();
    // The counters being read; null before install.
    static std::shared_ptr<platform::SystemMonitors> monitors();

    static void acquire(const std::vector<SystemSamplerKey>& keys);
    static void release(const std::vector<SystemSamplerKey>& keys);

    // The key's sampler, made (with its eviction pending) when the table has none; null before install.
    static std::shared_ptr<CPUSampler> cpuSampler();
    static std::shared_ptr<MemorySampler> memorySampler();
    static std::shared_ptr<NetworkSampler> networkSampler();
    static std::shared_ptr<TemperatureSampler> temperatureSampler();

    static constexpr std::chrono::seconds evictionDelay{30};

    // Tests: the table as it stands.
    static bool hasEntry(SystemSamplerKey key);
    static int leases(SystemSamplerKey key);
    static bool hasPendingEviction(SystemSamplerKey key);

    // For the samplers: runs `work` on the reading thread.
    static void read(std::function<void()> work);
    // For the samplers: keeps a sampler alive from a pass's start to its end, also when it is evicted meanwhile.
    static void holdDuringPass(const std::shared_ptr<SystemSampler>& sampler);
    static void endPass(const SystemSampler* sampler);
};

} // namespace quayline
