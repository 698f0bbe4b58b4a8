#include "widgets/system/NetworkSampler.h"

#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "platform/SystemMonitors.h"

#include <QPointer>

#include <algorithm>

namespace quayline {

NetworkSampler::NetworkSampler(SystemSamplerServices services)
    : m_services(std::move(services)) {}

NetworkSampler::~NetworkSampler() = default;

double NetworkSampler::peak() const {
    double largest = minimumPeak;
    for (double value : m_downloadStore.values) largest = std::max(largest, value);
    for (double value : m_uploadStore.values) largest = std::max(largest, value);
    return largest;
}

void NetworkSampler::readTotals(std::function<void(std::optional<Totals>)> then) {
    QPointer<NetworkSampler> self(this);
    const platform::Clock* clock = m_services.clock;
    SystemSamplerRegistry::read([monitors = m_services.monitors, clock, self, then = std::move(then)]() mutable {
        std::vector<platform::SystemInterfaceCounters> counters;
        std::optional<Totals> totals;
        if (monitors->readInterfaceCounters(counters)) {
            totals = Totals();
            for (const platform::SystemInterfaceCounters& interface : counters) {
                totals->received += interface.received;
                totals->sent += interface.sent;
            }
            totals->time = clock->monotonicNow();
        }
        QMetaObject::invokeMethod(
            self.data(), [totals, then = std::move(then)]() mutable { then(totals); }, Qt::QueuedConnection);
    });
}

void NetworkSampler::refresh(double interval, std::function<void()> done) {
    if (!m_gate.begin(false, interval, m_services.clock->monotonicNow())) {
        done();
        return;
    }
    SystemSamplerRegistry::holdDuringPass(shared_from_this());
    // A baseline from before the views were covered for a while would average over the whole gap.
    if (m_previous &&
        platform::seconds(m_services.clock->monotonicNow() - m_previous->time) > std::max(3 * interval, 10.0))
        m_previous.reset();
    QPointer<NetworkSampler> self(this);
    const auto current = [self](std::function<void()> done) {
        self->readTotals([self, done = std::move(done)](std::optional<Totals> totals) mutable {
            if (self) self->measure(totals, std::move(done));
        });
    };
    if (m_previous) {
        current(std::move(done));
        return;
    }
    readTotals([self, current, done = std::move(done)](std::optional<Totals> baseline) mutable {
        if (!self) return;
        self->m_previous = baseline;
        self->m_services.scheduler->scheduleAfter(std::chrono::milliseconds(500),
                                                  [self, current, done = std::move(done)]() mutable {
                                                      if (self) current(std::move(done));
                                                  });
    });
}

void NetworkSampler::measure(const std::optional<Totals>& current, std::function<void()> done) {
    const auto publish = [this](double download, double upload, std::chrono::nanoseconds time) {
        if (m_download != download) {
            m_download = download;
            Q_EMIT downloadChanged();
        }
        if (m_upload != upload) {
            m_upload = upload;
            Q_EMIT uploadChanged();
        }
        m_downloadStore.record(download, time);
        m_uploadStore.record(upload, time);
        Q_EMIT historyChanged();
    };
    if (!current) {
        // A failed reading is no zero total: taken as the baseline, the next pass would show every byte since
        // start-up as one interval's rate. This pass shows nothing moving and the next one primes again.
        publish(0, 0, m_services.clock->monotonicNow());
        m_previous.reset();
    } else if (!m_previous) {
        m_previous = current;
    } else {
        const double elapsed = platform::seconds(current->time - m_previous->time);
        if (elapsed > 0.1) {
            const auto rate = [elapsed](std::uint64_t now, std::uint64_t before) {
                return now >= before ? double(now - before) / elapsed : 0.0;
            };
            publish(rate(current->received, m_previous->received), rate(current->sent, m_previous->sent),
                    current->time);
        }
        m_previous = current;
    }
    m_gate.finish();
    SystemSamplerRegistry::endPass(this);
    done();
}

} // namespace quayline
