#pragma once

#include "widgets/system/SystemSampling.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include <functional>
#include <memory>

namespace quayline {

// The last memory reading and a history of used fractions, shared by every memory view through the registry.
// Main thread; the reads run on the registry's reading thread.
class MemorySampler : public SystemSampler, public std::enable_shared_from_this<MemorySampler> {
    Q_OBJECT
    // Observed through the change signals: usageChanged only when a field changed, historyChanged on every point.

public:
    explicit MemorySampler(SystemSamplerServices services);
    ~MemorySampler() override;

    const std::optional<SystemMemoryUsage>& usage() const { return m_usage; }
    const std::vector<double>& history() const { return m_history.values; }
    const SystemHistory& historyStore() const { return m_history; }

    // One pass unless the gate refuses; `done` on the main thread when it is over. A failed reading keeps what
    // was published.
    void refresh(double interval, std::function<void()> done);

    // The used fraction of a reading, 0...1; 0 without memory.
    static double usedFraction(const SystemMemoryUsage& usage);

Q_SIGNALS:
    void usageChanged();
    void historyChanged();

private:
    void apply();

    SystemSamplerServices m_services;
    std::optional<SystemMemoryUsage> m_reading; // filled on the reading thread
    std::function<void()> m_done;
    SystemSamplerRead m_read;
    std::optional<SystemMemoryUsage> m_usage;
    SystemHistory m_history;
    SystemSampleGate m_gate;
};

} // namespace quayline
