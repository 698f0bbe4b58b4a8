/*
 * Shares one sampler per key among views by counting leases and evicting after a delay, and hands
 * reads to one worker thread. A lookup through entry() makes a missing sampler with its eviction
 * already pending; acquire() cancels that, and release() arms it again when the last lease ends.
 * Between holdDuringPass() and endPass() a second reference keeps a sampler alive even if its
 * entry is evicted. The shared Registry has no lock, so only the work of the reads belongs on the
 * worker thread. Until install() is given a platform, lookups give null and reads are refused.
 */
#include "widgets/system/SystemSamplerRegistry.h"

#include "platform/Platform.h"
#include "platform/SystemMonitors.h"
#include "widgets/system/CPUSampler.h"
#include "widgets/system/DeviceBatterySampler.h"
#include "widgets/system/MemorySampler.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/NetworkSampler.h"
#include "widgets/system/TemperatureSampler.h"
#include "widgets/system/TopAppsSampler.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>

namespace quayline {

SystemSampler::~SystemSampler() = default;

namespace {

// With no leases an entry stays in the table until its timer fires; a token of 0 means no timer is
// pending.
struct Entry {
    std::shared_ptr<SystemSampler> sampler;
    int leases = 0;
    platform::Scheduler::Token eviction = 0;
};

struct Registry {
    const platform::Platform* platform = nullptr;
    std::shared_ptr<platform::SystemMonitors> monitors;
    std::shared_ptr<platform::AccessoryBatteries> accessories;
    std::unique_ptr<platform::SystemMonitorsThread> thread;
    // Entries are shared so that an eviction timer can hold a weak reference and tell its own
    // entry from a later one under the same key.
    std::map<SystemSamplerKey, std::shared_ptr<Entry>> entries;
    // Samplers with a pass under way, held here besides the table.
    std::vector<std::shared_ptr<SystemSampler>> passes;
    // Passes that ended in a delivery, let go once the round of deliveries is over.
    std::vector<std::shared_ptr<SystemSampler>> ended;
};

Registry& registry() {
    static Registry shared;
    return shared;
}

// Made on first use and kept until install() resets it. The callback empties `ended` after a round
// of deliveries, when no delivered sampler is still on the call stack.
platform::SystemMonitorsThread* readingThread() {
    Registry& r = registry();
    if (!r.platform) return nullptr;
    if (!r.thread) {
        r.thread = std::make_unique<platform::SystemMonitorsThread>();
        r.thread->setAfterDeliveries([] { registry().ended.clear(); });
    }
    return r.thread.get();
}

// A read that is no pass: made for one call, deleted once delivered or dropped.
class OneRead final : public platform::SystemMonitorsThread::Job {
public:
    explicit OneRead(std::function<void()> work) : m_work(std::move(work)) {}
    void read() override {
        m_work();
        m_work = nullptr; // its captures go on the reading thread, as they were made for it
    }
    // Delivery and dropping both free the job, so whoever posted it must not touch it once the
    // post has succeeded.
    void deliver() override { delete this; }
    void dropped() override { delete this; }

private:
    std::function<void()> m_work;
};

// Needs an installed platform, which entry() checks first. A key without a case gives null, and
// entry() then adds nothing to the table.
std::shared_ptr<SystemSampler> makeSampler(SystemSamplerKey key) {
    Registry& r = registry();
    const SystemSamplerServices services{&r.platform->clock(), &r.platform->scheduler(), r.monitors, r.accessories};
    switch (key) {
    case SystemSamplerKey::cpu: return std::make_shared<CPUSampler>(services);
    case SystemSamplerKey::memory: return std::make_shared<MemorySampler>(services);
    case SystemSamplerKey::network: return std::make_shared<NetworkSampler>(services);
    case SystemSamplerKey::temperature: return std::make_shared<TemperatureSampler>(services);
    case SystemSamplerKey::deviceBatteries: return std::make_shared<DeviceBatterySampler>(services);
    case SystemSamplerKey::topApps:
        return std::make_shared<TopAppsSampler>(
            services, SystemProcessSources{r.monitors.get(), &r.platform->workspace(),
                                           &r.platform->desktopEntries()});
    default: return nullptr;
    }
}

// Clearing the token makes a second call harmless and lets hasPendingEviction() answer from it.
void cancelEviction(Entry& entry) {
    if (entry.eviction) registry().platform->scheduler().cancel(entry.eviction);
    entry.eviction = 0;
}

// Cancelling first keeps an entry to one timer, so a repeated call restarts the delay. The
// callback holds the entry weakly: a pending timer does not keep a sampler alive.
void scheduleEviction(SystemSamplerKey key, const std::shared_ptr<Entry>& entry) {
    cancelEviction(*entry);
    std::weak_ptr<Entry> weak = entry;
    entry->eviction = registry().platform->scheduler().scheduleAfterContinuous(
        SystemSamplerRegistry::evictionDelay, [key, weak] {
            const std::shared_ptr<Entry> evicted = weak.lock();
            if (!evicted) return;
            // This timer has fired, so its token must not be cancelled later.
            evicted->eviction = 0;
            Registry& r = registry();
            const auto found = r.entries.find(key);
            // The key may by now lead to a newer entry, or this one may be leased again; it goes
            // only if it is still the one in the table and unused.
            if (found != r.entries.end() && found->second == evicted && evicted->leases == 0) r.entries.erase(found);
            // Nothing samples any more: the kept counter files close, after any read still queued.
            if (r.entries.empty() && r.thread && r.monitors)
                SystemSamplerRegistry::read([monitors = r.monitors] { monitors->closeFiles(); });
        });
}

// The key's entry, made with its eviction pending when missing; null before install or for a key without a
// sampler of its own yet.
std::shared_ptr<Entry> entry(SystemSamplerKey key) {
    Registry& r = registry();
    if (!r.platform) return nullptr;
    const auto found = r.entries.find(key);
    if (found != r.entries.end()) return found->second;
    std::shared_ptr<SystemSampler> sampler = makeSampler(key);
    if (!sampler) return nullptr;
    auto made = std::make_shared<Entry>();
    made->sampler = std::move(sampler);
    r.entries.emplace(key, made);
    // A sampler that is looked up but never leased leaves by this timer.
    scheduleEviction(key, made);
    return made;
}

// Asking can make the sampler. An entry already in the table is returned as it is, its leases and
// timer untouched. A sampler of another type gives null.
template <class T> std::shared_ptr<T> typedSampler(SystemSamplerKey key) {
    const std::shared_ptr<Entry> found = entry(key);
    return found ? std::dynamic_pointer_cast<T>(found->sampler) : nullptr;
}

} // namespace

SystemSamplerRead::SystemSamplerRead(std::function<void()> read, std::function<void()> deliver)
    : m_read(std::move(read))
    , m_deliver(std::move(deliver)) {}

// The thread was handed this object by reference, so it is cancelled here, while both functions
// still exist.
SystemSamplerRead::~SystemSamplerRead() {
    SystemSamplerRegistry::cancel(*this);
}

bool SystemSamplerRead::post() {
    return SystemSamplerRegistry::post(*this);
}

void SystemSamplerRegistry::install(const platform::Platform* platform,
                                    std::shared_ptr<platform::SystemMonitors> monitors,
                                    std::shared_ptr<platform::AccessoryBatteries> accessories) {
    Registry& r = registry();
    // Timers belong to the old platform's scheduler, so they are cancelled before the platform is
    // replaced.
    if (r.platform)
        for (auto& [key, entry] : r.entries) cancelEviction(*entry);
    // A read in flight gets a moment to finish; one that hangs (a stalled mount) is left behind with the samplers
    // of the passes, which it may still touch, kept. What it posted back is dropped with its sampler.
    if (r.thread) {
        r.thread->keepForRead(std::make_shared<std::vector<std::shared_ptr<SystemSampler>>>(r.passes));
        r.thread.reset();
    }
    // The thread is already gone here, so a read destroyed along with its sampler finds nothing to
    // cancel.
    r.entries.clear();
    r.passes.clear();
    r.ended.clear();
    r.platform = platform;
    // Without a platform the monitors are dropped too, even if some were passed.
    r.monitors = platform ? std::move(monitors) : nullptr;
    r.accessories = platform ? std::move(accessories) : nullptr;
}

const platform::Platform* SystemSamplerRegistry::platform() {
    return registry().platform;
}

std::shared_ptr<platform::SystemMonitors> SystemSamplerRegistry::monitors() {
    return registry().monitors;
}

void SystemSamplerRegistry::acquire(const std::vector<SystemSamplerKey>& keys) {
    // The views of processor, memory and apps open the system monitor on a tap: have its answer ready.
    if (std::any_of(keys.begin(), keys.end(), [](SystemSamplerKey key) {
            return key == SystemSamplerKey::cpu || key == SystemSamplerKey::memory || key == SystemSamplerKey::topApps;
        }))
        refreshActivityMonitorLookup();
    // Each occurrence of a key counts as one lease, so release() must be given the same keys. A
    // new entry arrives with a timer, which is cancelled at once.
    for (SystemSamplerKey key : keys) {
        const std::shared_ptr<Entry> found = entry(key);
        if (!found) continue;
        ++found->leases;
        cancelEviction(*found);
    }
}

void SystemSamplerRegistry::release(const std::vector<SystemSamplerKey>& keys) {
    Registry& r = registry();
    for (SystemSamplerKey key : keys) {
        const auto found = r.entries.find(key);
        if (found == r.entries.end()) continue;
        const std::shared_ptr<Entry> held = found->second;
        // Two leases go to 1 with no timer, then to 0 with one. A surplus release stays at 0
        // instead of going negative, which would swallow the next lease, but it does restart the
        // delay.
        held->leases = std::max(held->leases - 1, 0);
        if (held->leases == 0) scheduleEviction(key, held);
    }
}

std::shared_ptr<CPUSampler> SystemSamplerRegistry::cpuSampler() {
    return typedSampler<CPUSampler>(SystemSamplerKey::cpu);
}

std::shared_ptr<MemorySampler> SystemSamplerRegistry::memorySampler() {
    return typedSampler<MemorySampler>(SystemSamplerKey::memory);
}

std::shared_ptr<NetworkSampler> SystemSamplerRegistry::networkSampler() {
    return typedSampler<NetworkSampler>(SystemSamplerKey::network);
}

std::shared_ptr<TemperatureSampler> SystemSamplerRegistry::temperatureSampler() {
    return typedSampler<TemperatureSampler>(SystemSamplerKey::temperature);
}

std::shared_ptr<TopAppsSampler> SystemSamplerRegistry::topAppsSampler() {
    return typedSampler<TopAppsSampler>(SystemSamplerKey::topApps);
}

std::shared_ptr<DeviceBatterySampler> SystemSamplerRegistry::deviceBatterySampler() {
    return typedSampler<DeviceBatterySampler>(SystemSamplerKey::deviceBatteries);
}

std::shared_ptr<SystemSampler> SystemSamplerRegistry::existingSampler(SystemSamplerKey key) {
    const auto found = registry().entries.find(key);
    return found == registry().entries.end() ? nullptr : found->second->sampler;
}

bool SystemSamplerRegistry::hasEntry(SystemSamplerKey key) {
    return registry().entries.count(key) > 0;
}

int SystemSamplerRegistry::leases(SystemSamplerKey key) {
    const auto found = registry().entries.find(key);
    return found == registry().entries.end() ? 0 : found->second->leases;
}

bool SystemSamplerRegistry::hasPendingEviction(SystemSamplerKey key) {
    const auto found = registry().entries.find(key);
    return found != registry().entries.end() && found->second->eviction != 0;
}

// A refused job is deleted here, since it will be neither delivered nor dropped; an accepted one
// frees itself.
bool SystemSamplerRegistry::read(std::function<void()> work) {
    platform::SystemMonitorsThread* thread = readingThread();
    if (!thread) return false;
    auto* job = new OneRead(std::move(work));
    if (thread->post(*job)) return true;
    delete job;
    return false;
}

// The job stays the caller's and must outlive its time with the thread, or be cancelled first.
bool SystemSamplerRegistry::post(platform::SystemMonitorsThread::Job& job) {
    platform::SystemMonitorsThread* thread = readingThread();
    return thread && thread->post(job);
}

// Uses the thread only if there is one, as making one just to cancel would be pointless.
void SystemSamplerRegistry::cancel(platform::SystemMonitorsThread::Job& job) {
    if (registry().thread) registry().thread->cancel(job);
}

// Queued, so `done` runs from the event loop once the caller has returned, not inside a sampler
// being destroyed. An empty function is ignored.
void SystemSamplerRegistry::abandonPass(std::function<void()> done) {
    if (done) QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(done), Qt::QueuedConnection);
}

void SystemSamplerRegistry::holdDuringPass(const std::shared_ptr<SystemSampler>& sampler) {
    registry().passes.push_back(sampler);
}

// Removes one hold. After install() has cleared the passes there is none to find, and the call
// does nothing.
void SystemSamplerRegistry::endPass(const SystemSampler* sampler) {
    auto& passes = registry().passes;
    const auto found = std::find_if(passes.begin(), passes.end(),
                                    [sampler](const std::shared_ptr<SystemSampler>& held) { return held.get() == sampler; });
    if (found == passes.end()) return;
    // Dropped after the caller's last use of it, never inside the sampler: after the deliveries when the pass ends
    // in one (the usual case, which posts nothing), else on a posted call.
    std::shared_ptr<SystemSampler> last = std::move(*found);
    // The reference was moved out first, so erasing the slot cannot destroy the sampler while its
    // own code may be calling.
    passes.erase(found);
    Registry& r = registry();
    if (r.thread && r.thread->isDelivering()) {
        r.ended.push_back(std::move(last));
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [last = std::move(last)]() mutable { last.reset(); }, Qt::QueuedConnection);
}

} // namespace quayline
