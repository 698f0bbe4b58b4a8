#pragma once

#include "widgets/system/SystemSampling.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include <functional>
#include <memory>

namespace quayline {

// The download and upload rates of all hardware interfaces together, in bytes per second, with a history of each,
// shared by every network view. A new sampler, or one whose baseline has gone stale, reads a baseline half a second
// before its first rates.
class NetworkSampler : public SystemSampler, public std::enable_shared_from_this<NetworkSampler> {
    Q_OBJECT
    // Observed through the change signals: downloadChanged and uploadChanged on a change, historyChanged on every
    // point.

public:
    struct Totals {
        std::uint64_t received = 0;
        std::uint64_t sent = 0;
        std::chrono::nanoseconds time{0};
    };

    explicit NetworkSampler(SystemSamplerServices services);
    ~NetworkSampler() override;

    const std::optional<double>& download() const { return m_download; }
    const std::optional<double>& upload() const { return m_upload; }
    const std::vector<double>& downloadHistory() const { return m_downloadStore.values; }
    const std::vector<double>& uploadHistory() const { return m_uploadStore.values; }
    // The charts' common scale: the largest rate of either history, at least 64 KiB/s.
    double peak() const;
    const std::optional<Totals>& baseline() const { return m_previous; }

    void refresh(double interval, std::function<void()> done);

    static constexpr double minimumPeak = 65536;

Q_SIGNALS:
    void downloadChanged();
    void uploadChanged();
    void historyChanged();

private:
    void readTotals();
    void delivered();
    void measure(const std::optional<Totals>& current);

    SystemSamplerServices m_services;
    // Filled on the reading thread.
    std::vector<platform::SystemInterfaceCounters> m_counters;
    std::optional<Totals> m_totals;
    bool m_readingBaseline = false;
    std::function<void()> m_done;
    SystemSamplerRead m_read;
    std::optional<double> m_download;
    std::optional<double> m_upload;
    SystemHistory m_downloadStore;
    SystemHistory m_uploadStore;
    std::optional<Totals> m_previous;
    SystemSampleGate m_gate;
};

} // namespace quayline
