/*
 * Turns running byte totals into rates by dividing the difference of two readings by the time
 * between them. refresh posts one read when a baseline exists. Otherwise delivered stores the
 * first totals as the baseline and posts a second read half a second later. measure publishes the
 * rates, makes the newest totals the next baseline and ends the pass.
 */
#include "widgets/system/NetworkSampler.h"

#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "platform/SystemMonitors.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace quayline {

NetworkSampler::NetworkSampler(SystemSamplerServices services)
    : m_services(std::move(services))
    , m_read([this] { readTotals(); }, [this] { delivered(); }) {}

NetworkSampler::~NetworkSampler() {
    SystemSamplerRegistry::abandonPass(std::move(m_done));
}

double NetworkSampler::peak() const {
    double largest = minimumPeak;
    for (double value : m_downloadStore.values) largest = std::max(largest, value);
    for (double value : m_uploadStore.values) largest = std::max(largest, value);
    return largest;
}

void NetworkSampler::readTotals() {
    // Cleared first, so a failed read is delivered as empty and not as the totals of the pass
    // before.
    m_totals.reset();
    if (!m_services.monitors->readInterfaceCounters(m_counters)) return;
    Totals totals;
    for (const platform::SystemInterfaceCounters& interface : m_counters) {
        totals.received += interface.received;
        totals.sent += interface.sent;
    }
    totals.time = m_services.clock->monotonicNow();
    m_totals = totals;
}

void NetworkSampler::refresh(double interval, std::function<void()> done) {
    if (!m_gate.begin(false, interval, m_services.clock->monotonicNow())) {
        done();
        return;
    }
    SystemSamplerRegistry::holdDuringPass(shared_from_this());
    m_done = std::move(done);
    // A baseline from before the views were covered for a while would average over the whole gap.
    if (m_previous &&
        platform::seconds(m_services.clock->monotonicNow() - m_previous->time) > std::max(3 * interval, 10.0))
        m_previous.reset();
    // At an interval of 2 s a baseline is kept for up to 10 s, at 5 s for up to 15 s. Once it is
    // dropped, this pass needs two reads.
    m_readingBaseline = !m_previous;
    if (!m_read.post()) measure(std::nullopt);
}

void NetworkSampler::delivered() {
    if (!m_readingBaseline) {
        measure(m_totals);
        return;
    }
    // Must be cleared before the second read, whose delivery would otherwise be taken for another
    // baseline.
    m_readingBaseline = false;
    m_previous = m_totals;
    // The sampler may be destroyed during the half second; the delayed call then does nothing.
    QPointer<NetworkSampler> self(this);
    m_services.scheduler->scheduleAfter(std::chrono::milliseconds(500), [self] {
        if (self && !self->m_read.post()) self->measure(std::nullopt);
    });
}

void NetworkSampler::measure(const std::optional<Totals>& current) {
    const auto publish = [this](double download, double upload, std::chrono::nanoseconds time) {
        // An unset rate differs from 0, so the first published zero is signalled too.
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
        // Reached when the baseline read failed but the second one worked: the pass ends without
        // publishing rates.
        m_previous = current;
    } else {
        const double elapsed = platform::seconds(current->time - m_previous->time);
        if (elapsed > 0.1) {
            const auto rate = [elapsed](std::uint64_t now, std::uint64_t before) {
                // 3,000,000 bytes after 1,000,000 over 2 s give 1,000,000 per second. A total that
                // fell gives 0, where the unsigned subtraction would wrap to a huge number.
                return now >= before ? double(now - before) / elapsed : 0.0;
            };
            publish(rate(current->received, m_previous->received), rate(current->sent, m_previous->sent),
                    current->time);
        }
        m_previous = current;
    }
    m_gate.finish();
    SystemSamplerRegistry::endPass(this);
    std::exchange(m_done, nullptr)();
}

} // namespace quayline
