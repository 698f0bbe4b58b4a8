#include "dock/cells/FolderScanQueue.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace quayline {

namespace {

// Threads of the pool, stuck ones included: far more than a desktop has dead mounts, a bound all the same.
constexpr int poolThreadLimit = 64;

} // namespace

FolderScanQueue::FolderScanQueue(int slots, std::chrono::milliseconds stallBound)
    : m_slots(std::max(1, slots))
    , m_stallBound(stallBound) {
    m_pool.setMaxThreadCount(std::max(m_slots, poolThreadLimit));
    m_pool.setObjectName(QStringLiteral("FolderScanQueue"));
}

FolderScanQueue::~FolderScanQueue() {
    m_pool.waitForDone();
}

FolderScanQueue& FolderScanQueue::shared() {
    static auto* queue = new FolderScanQueue;
    return *queue;
}

void FolderScanQueue::request(const QString& path, Scanner scanner, Completion done) {
    std::lock_guard lock(m_lock);
    const auto found = m_paths.find(path);
    if (found != m_paths.end()) {
        PathState& state = found->second;
        // Not started yet: this request rides along with the listing that waits for a slot.
        (state.queued ? state.running : state.waiting).push_back(std::move(done));
        state.scanner = std::move(scanner);
        return;
    }
    PathState& state = m_paths[path];
    state.running.push_back(std::move(done));
    state.scanner = std::move(scanner);
    state.queued = true;
    m_queue.push_back(path);
    startWaitingLocked();
}

void FolderScanQueue::startWaitingLocked() {
    while (m_slotsTaken < m_slots && !m_queue.empty()) {
        const QString path = m_queue.front();
        m_queue.pop_front();
        PathState& state = m_paths.at(path);
        state.queued = false;
        state.holdsSlot = true;
        state.started = Clock::now();
        ++m_slotsTaken;
        m_pool.start([this, path, scanner = std::exchange(state.scanner, {})] { finished(path, scanner(path)); });
    }
    if (!m_queue.empty()) armStallCheckLocked();
}

void FolderScanQueue::armStallCheckLocked() {
    if (m_stallCheckArmed) return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    // The listing that started first is the first that can overrun the bound.
    Clock::time_point earliest = Clock::time_point::max();
    for (const auto& [path, state] : m_paths)
        if (state.holdsSlot) earliest = std::min(earliest, state.started);
    if (earliest == Clock::time_point::max()) return;
    const auto wait = std::max(std::chrono::milliseconds(1),
                               std::chrono::ceil<std::chrono::milliseconds>(earliest + m_stallBound - Clock::now()));
    m_stallCheckArmed = true;
    const std::weak_ptr<int> alive = m_alive;
    QMetaObject::invokeMethod(
        application,
        [this, alive, wait] {
            QTimer::singleShot(wait, QCoreApplication::instance(), [this, alive] {
                if (alive.lock()) checkStalls();
            });
        },
        Qt::QueuedConnection);
}

void FolderScanQueue::checkStalls() {
    std::lock_guard lock(m_lock);
    m_stallCheckArmed = false;
    const Clock::time_point now = Clock::now();
    for (auto& [path, state] : m_paths)
        if (state.holdsSlot && now - state.started >= m_stallBound) {
            state.holdsSlot = false;
            --m_slotsTaken;
        }
    startWaitingLocked();
}

void FolderScanQueue::finished(const QString& path, const FolderScanResult& result) {
    std::vector<Completion> served;
    {
        std::lock_guard lock(m_lock);
        const auto found = m_paths.find(path);
        if (found == m_paths.end()) return;
        PathState& state = found->second;
        if (state.holdsSlot) --m_slotsTaken;
        state.holdsSlot = false;
        served = std::exchange(state.running, {});
        if (state.waiting.empty()) {
            m_paths.erase(found);
        } else {
            state.running = std::exchange(state.waiting, {});
            state.queued = true;
            m_queue.push_back(path);
        }
        startWaitingLocked();
    }
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    for (Completion& done : served)
        QMetaObject::invokeMethod(
            application, [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
}

} // namespace quayline
