#pragma once

#include "widgets/system/SystemSampling.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include <array>
#include <functional>
#include <memory>

namespace quayline {

// The processors' usage between the last two passes, the load averages and a history of busy fractions, shared by
// every processor view through the registry. Main thread; the reads run on the registry's reading thread.
class CPUSampler : public SystemSampler, public std::enable_shared_from_this<CPUSampler> {
    Q_OBJECT
    // Observed through the change signals below: each fires only when its value changed, the history's on every
    // point.

public:
    explicit CPUSampler(SystemSamplerServices services);
    ~CPUSampler() override;

    const std::optional<SystemCPUUsage>& usage() const { return m_usage; }
    // 1, 5 and 15 minutes; empty when the system gave fewer than three.
    const std::vector<double>& loadAverages() const { return m_loadAverages; }
    const std::vector<double>& history() const { return m_history.values; }
    const SystemHistory& historyStore() const { return m_history; }
    const SystemSampleGate& gate() const { return m_gate; }

    // One pass, unless the gate refuses the caller's interval; `done` runs on the main thread when the pass is
    // over (at once when refused). A new sampler's first pass reads a baseline and the counters half a second
    // apart.
    void refresh(double interval, std::function<void()> done);

    static constexpr std::chrono::milliseconds primingDelay{500};

Q_SIGNALS:
    void usageChanged();
    void loadAveragesChanged();
    void historyChanged();

private:
    // Filled on the reading thread while the pass's read is posted.
    struct Reading {
        std::vector<SystemCPUTicks> ticks;
        std::optional<std::array<double, 3>> loads;
        bool baseline = false;
    };
    void post(bool baseline);
    void delivered();
    void apply();

    SystemSamplerServices m_services;
    Reading m_reading;
    std::function<void()> m_done;
    SystemSamplerRead m_read;
    std::optional<SystemCPUUsage> m_usage;
    std::vector<double> m_loadAverages;
    SystemHistory m_history;
    std::vector<SystemCPUTicks> m_previous;
    SystemSampleGate m_gate;
};

} // namespace quayline
