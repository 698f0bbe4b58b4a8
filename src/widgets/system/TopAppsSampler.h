#pragma once

#include "widgets/system/SystemProcessReader.h"
#include "widgets/system/SystemSampling.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include <QImage>

#include <functional>
#include <map>
#include <memory>

namespace quayline {

// The applications that use the most processor time (at most 8, busiest first), shared by every top apps view,
// and the icons of the listed ones. A new sampler's first pass reads twice, a second apart, since a share needs
// two readings; `apps` is none until a list came.
class TopAppsSampler : public SystemSampler, public std::enable_shared_from_this<TopAppsSampler> {
    Q_OBJECT
    // appsChanged only on a change.

public:
    TopAppsSampler(SystemSamplerServices services, SystemProcessSources sources);
    ~TopAppsSampler() override;

    const std::optional<std::vector<SystemAppUsage>>& apps() const { return m_apps; }
    // By bundle path. The item builder fills it; each pass keeps only the listed apps' icons.
    std::map<QString, QImage>& icons() { return m_icons; }

    void refresh(double interval, std::function<void()> done);

    static constexpr int limit = 8;
    static constexpr std::chrono::seconds retryDelay{1};

Q_SIGNALS:
    void appsChanged();

private:
    void read(bool retried);
    void apply();
    void finish();

    SystemSamplerServices m_services;
    std::shared_ptr<SystemProcessReader> m_reader; // used by the reading thread only
    // Filled on the reading thread.
    std::vector<SystemAppUsage> m_fresh;
    double m_readDate = 0;
    bool m_listed = false;
    bool m_retried = false;
    std::function<void()> m_done;
    SystemSamplerRead m_read;
    std::optional<std::vector<SystemAppUsage>> m_apps;
    std::map<QString, QImage> m_icons;
    SystemSampleGate m_gate;
};

} // namespace quayline
