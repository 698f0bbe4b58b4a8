#pragma once

#include "platform/SystemMonitorsThread.h"
#include "widgets/system/SystemMetricRecords.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class AccessoryBatteries;
class Clock;
class Platform;
class Scheduler;
class SystemMonitors;
} // namespace platform

namespace quayline {

class CPUSampler;
class DeviceBatterySampler;
class MemorySampler;
class NetworkSampler;
class TemperatureSampler;
class TopAppsSampler;

// What a sampler reads with: the clocks of its gate and history, and the counters.
struct SystemSamplerServices {
    const platform::Clock* clock = nullptr;
    platform::Scheduler* scheduler = nullptr;
    std::shared_ptr<platform::SystemMonitors> monitors;
    std::shared_ptr<platform::AccessoryBatteries> accessories;
};

// What every shared sampler is: the registry keeps one per key.
class SystemSampler : public QObject {
    Q_OBJECT
public:
    ~SystemSampler() override;

protected:
    SystemSampler() = default;
};

// A sampler's read, made once with it and posted on each pass: `read` runs on the registry's reading thread,
// `deliver` back on the main thread. Going, it is cancelled.
class SystemSamplerRead final : public platform::SystemMonitorsThread::Job {
public:
    SystemSamplerRead(std::function<void()> read, std::function<void()> deliver);
    ~SystemSamplerRead() override;
    SystemSamplerRead(const SystemSamplerRead&) = delete;
    SystemSamplerRead& operator=(const SystemSamplerRead&) = delete;

    // False when nothing is installed or the read is still on its way.
    bool post();

    void read() override { m_read(); }
    void deliver() override { m_deliver(); }

private:
    std::function<void()> m_read;
    std::function<void()> m_deliver;
};

// One shared sampler per measurement, kept while any view leases it and for 30 s after the last lease ends (on
// the continuous clock); a key reached without a lease is dropped 30 s after it was made. The samplers read
// through the installed monitors on one worker thread, made on the first read. Main thread.
class SystemSamplerRegistry {
public:
    SystemSamplerRegistry() = delete;

    // Null drops every sampler (a pass still running finishes, and then its sampler goes too).
    static void install(const platform::Platform* platform, std::shared_ptr<platform::SystemMonitors> monitors,
                        std::shared_ptr<platform::AccessoryBatteries> accessories = nullptr);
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
    static std::shared_ptr<TopAppsSampler> topAppsSampler();
    static std::shared_ptr<DeviceBatterySampler> deviceBatterySampler();
    // The key's sampler when the table holds one, never made: what painting shows (a face painted before its lease
    // or after the table dropped the sampler wakes nothing).
    static std::shared_ptr<SystemSampler> existingSampler(SystemSamplerKey key);
    template <class T> static std::shared_ptr<T> existing(SystemSamplerKey key) {
        return std::dynamic_pointer_cast<T>(existingSampler(key));
    }

    static constexpr std::chrono::seconds evictionDelay{30};

    // Tests: the table as it stands.
    static bool hasEntry(SystemSamplerKey key);
    static int leases(SystemSamplerKey key);
    static bool hasPendingEviction(SystemSamplerKey key);

    // Runs `work` on the reading thread (allocating: for reads that are no sampler's pass). False, and `work` is
    // dropped, when nothing is installed or the thread could not start: the caller ends what waited on it.
    static bool read(std::function<void()> work);
    // For the samplers' passes.
    static bool post(platform::SystemMonitorsThread::Job& job);
    static void cancel(platform::SystemMonitorsThread::Job& job);
    // A pass whose sampler goes before it ended: `done` runs on a posted call.
    static void abandonPass(std::function<void()> done);
    // For the samplers: keeps a sampler alive from a pass's start to its end, also when it is evicted meanwhile (and,
    // when the pass ends in a delivery, until that round of deliveries is over).
    static void holdDuringPass(const std::shared_ptr<SystemSampler>& sampler);
    static void endPass(const SystemSampler* sampler);
};

} // namespace quayline
